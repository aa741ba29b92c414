// The rows recordsets hold as read, and the writes this process makes to them.
#include "engineinternal.h"
#include "statement.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QtEndian>

#define SQLITE_ENABLE_PREUPDATE_HOOK
#include <sqlite3.h>

#include <map>
#include <utility>

namespace db::internal {

struct WatchedRows {
    QHash<qint64, RowWatch *> first; // each row's watches, chained
};

namespace {

// By file and table. Never destroyed: a recordset kept to the end of the program leaves
// its watch after the statics are gone.
std::map<std::pair<QByteArray, QByteArray>, WatchedRows> &tables()
{
    static auto *all = new std::map<std::pair<QByteArray, QByteArray>, WatchedRows>;
    return *all;
}

const char *fileOf(sqlite3 *db)
{
    const char *file = sqlite3_db_filename(db, "main");
    return file ? file : "";
}

// A bulk write goes to one table: its rows are found again without a lookup by name.
WatchedRows &rowsOf(const char *file, const char *table)
{
    static std::pair<QByteArray, QByteArray> lastName;
    static WatchedRows *last = nullptr;
    if (!last || lastName.first != file || lastName.second != table) {
        lastName = {QByteArray(file), QByteArray(table)};
        last = &tables()[lastName];
    }
    return *last;
}

// A value as the engine stores it: its type, then its bytes.
class Digest {
public:
    Digest() { m_hash.addData(QByteArrayView("R", 1)); }
    void add(char type, QByteArrayView bytes = {})
    {
        char head[9] = {type};
        qToLittleEndian<qint64>(bytes.size(), head + 1);
        m_hash.addData(QByteArrayView(head, sizeof head));
        m_hash.addData(bytes);
    }
    void addInteger(qint64 v)
    {
        char bytes[8];
        qToLittleEndian(v, bytes);
        add('I', QByteArrayView(bytes, 8));
    }
    void addFloat(double v)
    {
        char bytes[8];
        qToLittleEndian(v, bytes);
        add('F', QByteArrayView(bytes, 8));
    }
    void add(sqlite3_value *v)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            addInteger(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            addFloat(sqlite3_value_double(v));
            break;
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
            add('T', QByteArrayView(text, text ? sqlite3_value_bytes(v) : 0));
            break;
        }
        case SQLITE_BLOB:
            add('B', QByteArrayView(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
            break;
        default:
            add('N');
        }
    }
    void add(const QVariant &v, const QByteArray *stored)
    {
        if (!v.isValid() || v.isNull())
            return add('N');
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Bool:
            return addInteger(v.toLongLong());
        case QMetaType::Double:
            return addFloat(v.toDouble());
        case QMetaType::QByteArray:
            return add('B', v.toByteArray());
        default:
            return add('T', stored ? *stored : v.toString().toUtf8());
        }
    }
    QByteArray result() const { return m_hash.result(); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

using ValueOf = int (*)(sqlite3 *, int, sqlite3_value **);

QByteArray rowDigest(sqlite3 *db, ValueOf valueOf, const FieldColumns &columns)
{
    Digest d;
    for (const int column : columns) {
        if (column < 0)
            continue;
        sqlite3_value *v = nullptr;
        if (valueOf(db, column, &v) == SQLITE_OK && v)
            d.add(v);
        else
            d.add('X'); // a column the row has not: never what was read
    }
    return d.result();
}

// Before each row a statement adds, changes or deletes, triggers' own rows included.
void onWrite(void *, sqlite3 *db, int op, const char *database, const char *table, sqlite3_int64 oldKey,
             sqlite3_int64 newKey)
{
    if (qstrcmp(database, "main") != 0)
        return;
    WatchedRows &rows = rowsOf(fileOf(db), table);
    if (rows.first.isEmpty())
        return;
    const bool moved = op == SQLITE_UPDATE && oldKey != newKey;
    if (op != SQLITE_INSERT) {
        for (RowWatch *w = rows.first.value(oldKey); w; w = w->next())
            w->seeWrite(db, true, op == SQLITE_UPDATE && !moved);
    }
    if (op == SQLITE_INSERT || moved) {
        for (RowWatch *w = rows.first.value(newKey); w; w = w->next())
            w->seeWrite(db, false, true);
    }
}

} // namespace

void watchOwnWrites(sqlite3 *db)
{
    sqlite3_preupdate_hook(db, onWrite, nullptr);
}

WatchedRows &watchedRows(sqlite3 *db, const QString &table)
{
    return rowsOf(fileOf(db), table.toUtf8().constData());
}

RowWatch::RowWatch(WatchedRows &rows, qint64 rowid, std::shared_ptr<const FieldColumns> columns)
    : m_rows(rows)
    , m_rowid(rowid)
    , m_columns(std::move(columns))
{
    RowWatch *&first = m_rows.first[m_rowid];
    m_next = first;
    if (m_next)
        m_next->m_previous = this;
    first = this;
}

RowWatch::~RowWatch()
{
    if (m_next)
        m_next->m_previous = m_previous;
    if (m_previous)
        m_previous->m_next = m_next;
    else if (m_next)
        m_rows.first[m_rowid] = m_next;
    else
        m_rows.first.remove(m_rowid);
}

void RowWatch::seeWrite(sqlite3 *db, bool before, bool after)
{
    if (m_own) {
        m_own->gone = !after;
        if (!after)
            return;
        m_own->values.clear();
        m_own->bytes.clear();
        QByteArray stored;
        for (const int column : *m_columns) {
            sqlite3_value *v = nullptr;
            if (column >= 0 && sqlite3_preupdate_new(db, column, &v) == SQLITE_OK && v) {
                m_own->values << Statement::toVariant(v, &stored);
                if (!stored.isEmpty())
                    m_own->bytes.insert(int(m_own->values.size() - 1), stored);
            } else {
                m_own->values << QVariant();
            }
        }
        m_own->seen = true;
        return;
    }
    m_writes.push_back({before ? rowDigest(db, sqlite3_preupdate_old, *m_columns) : QByteArray(),
                        after ? rowDigest(db, sqlite3_preupdate_new, *m_columns) : QByteArray()});
}

QByteArray RowWatch::digest(const QVariantList &values, const QHash<int, QByteArray> &bytes) const
{
    Digest d;
    for (qsizetype i = 0; i < qsizetype(m_columns->size()); ++i) {
        if (m_columns->at(size_t(i)) < 0)
            continue;
        const auto stored = bytes.constFind(int(i));
        d.add(values.value(i), stored == bytes.cend() ? nullptr : &*stored);
    }
    return d.result();
}

} // namespace db::internal
