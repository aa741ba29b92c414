// A record is written or deleted only while the file's row still holds it as it was read.
#include "database.h"
#include "recordsetimpl.h"
#include "sqltokens.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace db {

void Recordset::Impl::takeRead(const QVariant *values, const StoredBytes &bytes) const
{
    if (read.valid)
        return;
    read.values = QVariantList(values, values + fields.size());
    read.bytes = bytes;
    // A file this connection cannot write is not written by this process either.
    if (!db->isReadOnly()) {
        if (!fieldColumns) {
            const QStringList order = db->columnOrder(plan.table);
            internal::FieldColumns indexes;
            for (const QString &column : std::as_const(columns))
                indexes.push_back(column.isEmpty() ? -1 : int(order.indexOf(column)));
            fieldColumns = std::make_shared<const internal::FieldColumns>(std::move(indexes));
            watched = &internal::watchedRows(db->handle(), plan.table);
        }
        read.watch = std::make_shared<internal::RowWatch>(*watched, key, fieldColumns);
    }
    read.valid = true;
}

const Recordset::Impl::Read &Recordset::Impl::asRead()
{
    if (read.valid && read.watch && !read.watch->writes().empty())
        followOwnWrites();
    if (!read.valid)
        currentRow();
    return read;
}

// This process's own writes to the row since it was read (the credits pass, a save through
// another recordset) carry the row as read along, each only where it found the row as read:
// the file's row is then taken as read if it holds exactly what the last of them left. A
// write that found another program's song, or no row, leaves the row as read, which the
// file then no longer holds.
void Recordset::Impl::followOwnWrites()
{
    const std::shared_ptr<internal::RowWatch> watch = read.watch;
    QByteArray expected = watch->digest(read.values, read.bytes);
    for (const internal::RowWatch::Write &w : watch->writes()) {
        if (w.before.isEmpty() || w.before != expected) {
            watch->forgetWrites();
            return;
        }
        expected = w.after;
    }
    if (expected.isEmpty())
        throw Error::make(RecordDeleted); // by this program
    Read kept = std::move(read);
    read = Read();
    try {
        currentRow(true);
    } catch (const Error &e) {
        read = std::move(kept);
        if (e.number() != RecordDeleted)
            throw; // judged again on the next try
        watch->forgetWrites();
        return;
    }
    if (watch->digest(read.values, read.bytes) != expected) {
        read = std::move(kept);
        watch->forgetWrites();
    }
}

// A write of the recordset's own: the row as read becomes the row as written.
void Recordset::Impl::takeOwnWrite(const internal::RowWatch::Written &written)
{
    if (!written.seen || written.gone)
        return; // the row as read stays, which the file no longer holds
    for (qsizetype i = 0; i < read.values.size() && i < written.values.size(); ++i) {
        if (columns.value(i).isEmpty())
            continue;
        read.values[i] = written.values.at(i);
        read.bytes.remove(int(i));
        if (const auto stored = written.bytes.constFind(int(i)); stored != written.bytes.cend())
            read.bytes.insert(int(i), *stored);
    }
}

// "column IS value AND ..." over the row as read, compared exactly (case, type and bytes):
// a file copied over the open one may have put another song under the same row id.
QString Recordset::Impl::rowCheck(QVariantList &values, QSet<qsizetype> &storedTexts) const
{
    QStringList checks;
    for (qsizetype i = 0; i < read.values.size(); ++i) {
        if (columns.at(i).isEmpty())
            continue;
        const auto stored = read.bytes.constFind(int(i));
        if (stored != read.bytes.cend()) {
            storedTexts.insert(values.size());
            values << *stored;
        } else {
            values << read.values.at(i);
        }
        checks << sql::quoteIdentifier(columns.at(i)) + u" IS ?"_s + QString::number(values.size())
                      + u" COLLATE BINARY"_s;
    }
    return checks.join(u" AND "_s);
}

namespace {

// Binds the values of a row write; the stored bytes of a text go as text.
void bindRowWrite(Statement &st, const QVariantList &values, const QSet<qsizetype> &storedTexts)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (storedTexts.contains(i))
            st.bindText(int(i + 1), values.at(i).toByteArray());
        else
            st.bind(int(i + 1), values.at(i));
    }
}

} // namespace

void Recordset::Impl::failedRowWrite() const
{
    Statement there(*db, u"SELECT 1 FROM "_s + sql::quoteIdentifier(plan.table) + u" WHERE rowid = ?1"_s);
    there.bind(1, key);
    if (!there.step())
        throw Error::make(RecordDeleted);
    throw Error::make(WriteConflict, db->name());
}

void Recordset::Impl::writeEdit()
{
    asRead();
    QStringList sets;
    QVariantList values;
    for (const auto &[index, value] : pending) {
        values << value;
        sets << sql::quoteIdentifier(columns.at(index)) + u" = ?"_s + QString::number(values.size());
    }
    values << key;
    const QString keyMark = u'?' + QString::number(values.size());
    QSet<qsizetype> storedTexts;
    const QString checks = rowCheck(values, storedTexts);
    Statement st(*db, u"UPDATE "_s + sql::quoteIdentifier(plan.table) + u" SET "_s + sets.join(u", "_s)
                          + u" WHERE rowid = "_s + keyMark + (checks.isEmpty() ? QString() : u" AND "_s + checks));
    bindRowWrite(st, values, storedTexts);
    internal::RowWatch::Written written;
    {
        const internal::RowWatch::OwnWrite own(read.watch.get(), &written);
        st.step();
    }
    if (sqlite3_changes(db->handle()) == 0)
        failedRowWrite();
    db->noteWrite();
    takeOwnWrite(written);
}

void Recordset::Impl::deleteRow()
{
    asRead();
    QVariantList values{key};
    QSet<qsizetype> storedTexts;
    const QString checks = rowCheck(values, storedTexts);
    Statement st(*db, u"DELETE FROM "_s + sql::quoteIdentifier(plan.table) + u" WHERE rowid = ?1"_s
                          + (checks.isEmpty() ? QString() : u" AND "_s + checks));
    bindRowWrite(st, values, storedTexts);
    st.step();
    if (sqlite3_changes(db->handle()) == 0)
        failedRowWrite();
    db->noteWrite();
}

} // namespace db
