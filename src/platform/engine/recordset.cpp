/*
 * Opens a text as a recordset over a table, a view or a query, and moves a cursor through it. A
 * table, and a query that internal::planKeyset can plan, become a keyset: a Keyset of row ids
 * shared with clones, whose rows are read by rowid when needed or taken from values read ahead
 * with the keys. A view, or a query the keyset form refuses, is read whole into a Rows snapshot.
 * Every move goes through moveTo and setPosition, and sync first lines the position up with the
 * shared keys once another recordset has changed their version. Edits gather pending field values,
 * and update, writeEdit and deleteRow write them to the plan's table.
 */
#include "recordset.h"
#include "database.h"
#include "engineinternal.h"
#include "recordsetimpl.h"
#include "sqltokens.h"
#include "statement.h"
#include "turkish.h"

#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// Rows larger than this together are fetched one by one instead.
constexpr qsizetype kPrefetchBudget = 4 * 1024 * 1024;

} // namespace

// A field gets a table column only in keyset mode and only when its origin table matches
// plan.table; otherwise its column stays empty, which setField then refuses and rowCheck skips.
// loadKeys passes first = 1 to pass over the rowid column.
void Recordset::Impl::readColumns(Statement &st, int first)
{
    fields.clear();
    columns.clear();
    for (int i = first; i < st.columnCount(); ++i) {
        fields << st.columnName(i);
        const bool own = keyset && turkish::equal(st.tableName(i), plan.table);
        columns << (own ? st.originName(i) : QString());
    }
}

// Builds a new Keyset rather than changing the shared one, so clones that still hold the previous
// Keyset keep their keys.
void Recordset::Impl::loadKeys(bool readFields)
{
    auto fresh = std::make_shared<Keyset>();
    // Stamped before reading, so currentRow uses the read-ahead values only while writeGeneration
    // still equals this stamp.
    fresh->valuesGeneration = internal::writeGeneration();
    std::unique_ptr<Statement> lent = db->lend(plan.keysSql);
    Statement &st = *lent;
    st.bindAll(parameters);
    if (readFields)
        readColumns(st, 1);
    // Column 0 is the rowid and any further columns are the row's fields; the plain table form
    // selects only rowid, so its width is 0 and it reads nothing ahead.
    const int width = st.columnCount() - 1;
    fresh->width = size_t(std::max(width, 0));
    bool prefetch = width > 0;
    qsizetype bytes = 0;
    while (st.step()) {
        fresh->keys.push_back(st.int64(0));
        if (!prefetch)
            continue;
        for (int i = 1; i <= width; ++i) {
            QByteArray stored;
            QVariant v = st.value(i, &stored);
            // Keyed by the flattened index in values, that is row * width + field.
            if (!stored.isEmpty())
                fresh->bytes.insert(fresh->values.size(), std::move(stored));
            if (v.typeId() == QMetaType::QString)
                bytes += v.toString().size() * 2;
            fresh->values.push_back(std::move(v));
        }
        bytes += 16 * width;
        if (bytes > kPrefetchBudget) {
            // Past the budget the read-ahead is dropped and only keys are gathered; currentRow
            // then reads each row with rowSql.
            prefetch = false;
            fresh->values.clear();
            fresh->values.shrink_to_fit();
            fresh->bytes.clear();
        }
    }
    db->giveBack(plan.keysSql, std::move(lent));
    if (width <= 0) // a whole table, read in no order
        std::sort(fresh->keys.begin(), fresh->keys.end());
    if (!prefetch) {
        fresh->values.clear();
        fresh->bytes.clear();
    }
    // keysVersion follows the new Keyset's version, so sync sees nothing to catch up.
    keys = std::move(fresh);
    keysVersion = keys->version;
}

void Recordset::Impl::load()
{
    const QString trimmed = source.trimmed();
    // A SELECT text is no name; only other texts are looked at closer.
    const bool select = trimmed.startsWith(u"SELECT"_s, Qt::CaseInsensitive) && trimmed.size() > 6
                        && trimmed.at(6).isSpace();
    const sql::Tokens t = select ? sql::Tokens() : sql::tokenize(trimmed);
    const size_t first = sql::nextSignificant(t, 0);
    // Exactly one significant token that is a word or a bracketed name, such as Songs or [My
    // Table].
    const bool single = first < t.size() && sql::nextSignificant(t, first + 1) >= t.size()
                        && (t[first].kind == sql::Token::Word || t[first].kind == sql::Token::Bracketed);
    if (single && !t[first].is("SELECT"_L1)) {
        // A bare name has no placeholders; the error carries the number of values given.
        if (!parameters.isEmpty())
            throw Error::make(InvalidArgument, QString::number(parameters.size()));
        const QString name = db->canonicalName(t[first].name());
        switch (db->objectType(name)) {
        case internal::ObjectType::None:
            throw Error::make(ObjectNotFound, t[first].name());
        case internal::ObjectType::Table: {
            keyset = true;
            plan.table = name;
            // Without an order the engine may read the row ids from the smallest index
            // instead of every page of the table; they are put in order here.
            plan.keysSql = u"SELECT rowid FROM "_s + sql::quoteIdentifier(name);
            plan.rowSql = u"SELECT * FROM "_s + sql::quoteIdentifier(name) + u" WHERE rowid = ?1"_s;
            // Prepared only so that readColumns can name the fields; loadKeys then gathers the row
            // ids.
            Statement st(*db, plan.rowSql);
            readColumns(st);
            loadKeys();
            return;
        }
        case internal::ObjectType::View: {
            // A view is read whole into a snapshot; with keyset false, checkUpdatable refuses
            // every edit on it.
            Statement st(*db, u"SELECT * FROM "_s + sql::quoteIdentifier(name));
            readColumns(st);
            auto all = std::make_shared<Rows>();
            while (st.step()) {
                QVariantList r;
                for (int i = 0; i < st.columnCount(); ++i)
                    r << st.value(i);
                all->push_back(std::move(r));
            }
            rows = std::move(all);
            return;
        }
        }
    }

    const QString translated = db->translate(source);
    if (!select) {
        // Any other text must translate to a SELECT, WITH or VALUES statement.
        const QString keyword = sql::firstKeyword(sql::tokenize(translated));
        if (keyword != u"SELECT"_s && keyword != u"WITH"_s && keyword != u"VALUES"_s)
            throw Error::make(InvalidOperation, source);
    }
    internal::Plan p;
    // Plans are kept per translated text and per whether placeholders are bound.
    if (!db->knownPlan(translated, !parameters.isEmpty(), &p)) {
        // A text that writes (WITH ... DELETE) is refused before any of it runs; a
        // remembered plan was checked when it was made.
        if (!Statement(*db, translated).readOnly())
            throw Error::make(InvalidOperation, source);
        p = internal::planKeyset(*db, translated, !parameters.isEmpty());
        db->keepPlan(translated, !parameters.isEmpty(), p);
    }
    if (p) {
        try {
            // A keyset that fails while its keys load leaves plan as assigned, but keyset false
            // sends the text to the snapshot read below.
            keyset = true;
            plan = *p;
            loadKeys(true);
            return;
        } catch (const Error &) {
            // An unusual statement the keyset form does not take (or a faulty one, whose
            // own error comes next): read it whole.
            keyset = false;
        }
    }
    // Snapshot form: every row is copied now, so later writes to the file do not show in it.
    Statement st(*db, translated);
    st.bindAll(parameters);
    readColumns(st);
    auto all = std::make_shared<Rows>();
    while (st.step()) {
        QVariantList r;
        for (int i = 0; i < st.columnCount(); ++i)
            r << st.value(i);
        all->push_back(std::move(r));
    }
    rows = std::move(all);
}

void Recordset::Impl::standOnFirst()
{
    // Clears edit state, the row as read and the one-row cache; an empty recordset stands at Eof
    // with pos 0.
    mode = EditMode::None;
    pending.clear();
    read = Read();
    rowGeneration = ~quint64(0);
    if (count() == 0) {
        state = State::Eof;
        pos = 0;
    } else {
        state = State::OnRecord;
        pos = 0;
        key = keyset ? keys->keys[0] : 0;
    }
}

// Another recordset sharing the keyset may have added or deleted rows.
void Recordset::Impl::sync()
{
    // Example: keys [10, 20, 30] standing on 20 at pos 1; a clone deletes 20, giving [10, 30]; 20
    // is not found, so the state becomes Deleted with pos 1, where 30 now stands.
    if (!keyset || keysVersion == keys->version)
        return;
    keysVersion = keys->version;
    const auto &k = keys->keys;
    if (state == State::Eof) {
        pos = int(k.size());
    } else if (state == State::OnRecord) {
        const auto it = std::find(k.begin(), k.end(), key);
        if (it != k.end()) {
            pos = int(it - k.begin());
        } else {
            state = State::Deleted;
            read = Read();
            // Clamped so that pos never passes the new end when rows at the tail went away.
            pos = std::min(pos, int(k.size()));
        }
    } else if (state == State::Deleted) {
        pos = std::min(pos, int(k.size()));
    }
}

void Recordset::Impl::requireCurrent()
{
    sync();
    if (state != State::OnRecord)
        throw Error::make(NoCurrentRecord);
}

int Recordset::Impl::fieldIndex(const QString &name) const
{
    // Exact match first, then turkish::equal as a fallback; an unknown name throws ItemNotFound.
    for (int i = 0; i < fields.size(); ++i) { // most callers spell it as the schema does
        if (fields[i] == name)
            return i;
    }
    for (int i = 0; i < fields.size(); ++i) {
        if (turkish::equal(fields[i], name))
            return i;
    }
    throw Error::make(ItemNotFound, name);
}

// Takes the row from one of three places, in order: the snapshot, the read-ahead values, or the
// one-row cache; failing all three, it runs rowSql.
const QVariant *Recordset::Impl::currentRow(bool fresh) const
{
    if (!keyset)
        return (*rows)[size_t(pos)].constData();
    const quint64 generation = internal::writeGeneration();
    // Read-ahead values count only if no write has happened since the keys were read, this
    // position was read ahead, and the key at pos is still the current key.
    if (!fresh && keys->valuesGeneration == generation && size_t(pos) * keys->width < keys->values.size()
        && keys->keys[size_t(pos)] == key) {
        const size_t first = size_t(pos) * keys->width;
        const QVariant *values = keys->values.data() + first;
        if (!read.valid) {
            StoredBytes bytes;
            // Stored bytes are found at their flattened index first + i and handed to takeRead by
            // field index i.
            for (size_t i = 0; i < keys->width && !keys->bytes.isEmpty(); ++i) {
                const auto stored = keys->bytes.constFind(first + i);
                if (stored != keys->bytes.cend())
                    bytes.insert(int(i), *stored);
            }
            takeRead(values, bytes);
        }
        return values;
    }
    // The cached row counts only for the same key and the same writeGeneration; a row found
    // missing keeps throwing RecordDeleted without another query until a write happens.
    if (!fresh && rowKey == key && rowGeneration == generation) {
        if (rowMissing)
            throw Error::make(RecordDeleted);
        takeRead(row.constData(), rowBytes);
        return row.constData();
    }
    if (!rowStatement)
        rowStatement = std::make_unique<Statement>(*db, plan.rowSql);
    Statement &st = *rowStatement;
    st.bind(1, key);
    row.clear();
    rowBytes.clear();
    bool found = false;
    try {
        found = st.step();
        if (found) {
            QByteArray stored;
            for (int i = 0; i < st.columnCount(); ++i) {
                row << st.value(i, &stored);
                if (!stored.isEmpty())
                    rowBytes.insert(i, stored);
            }
        }
    } catch (...) {
        // On a failed step the statement is reset and the cache marked out of date before the
        // error goes on.
        st.reset();
        rowGeneration = ~quint64(0);
        throw;
    }
    st.reset();
    rowKey = key;
    rowGeneration = generation;
    rowMissing = !found;
    if (rowMissing)
        throw Error::make(RecordDeleted);
    takeRead(row.constData(), rowBytes);
    return row.constData();
}

// Example with n = 3: target -1 gives Bof with pos -1, and target 5 gives Eof with pos 3.
void Recordset::Impl::setPosition(int target)
{
    mode = EditMode::None;
    pending.clear();
    read = Read();
    rowGeneration = ~quint64(0);
    const int n = count();
    if (target < 0) {
        state = State::Bof;
        pos = -1;
    } else if (target >= n) {
        state = State::Eof;
        pos = n;
    } else {
        state = State::OnRecord;
        pos = target;
        key = keyset ? keys->keys[size_t(target)] : 0;
    }
}

// Every part of the cursor is saved first; if reading the new row fails with any error but
// RecordDeleted, all of it comes back and afterMove is not called.
void Recordset::Impl::moveTo(int target)
{
    if (listener)
        listener->beforeMove();
    sync();
    const State fromState = state;
    const int fromPos = pos;
    const qint64 fromKey = key;
    const EditMode fromMode = mode;
    auto fromPending = pending;
    const Read fromRead = read;
    setPosition(target);
    // The row is read before the move is told: one the file will not give now (a lock, a
    // read error) leaves the record where it was. A row gone elsewhere shows empty.
    if (keyset && state == State::OnRecord) {
        try {
            asRead();
        } catch (const Error &e) {
            if (e.number() != RecordDeleted) {
                state = fromState;
                pos = fromPos;
                key = fromKey;
                mode = fromMode;
                pending = std::move(fromPending);
                read = fromRead;
                throw;
            }
        }
    }
    if (listener)
        listener->afterMove();
}

void Recordset::Impl::checkUpdatable() const
{
    // A snapshot names its source in the error; a keyset names the database.
    if (!keyset || db->isReadOnly())
        throw Error::make(ReadOnlyDatabase, keyset ? db->name() : source);
}

namespace internal {

std::unique_ptr<Recordset> makeRecordset(std::shared_ptr<Database> db, const QString &source,
                                         const QVariantList &parameters)
{
    auto d = std::make_unique<Recordset::Impl>();
    d->db = std::move(db);
    d->source = source;
    d->parameters = parameters;
    // load has to fill fields and keys or rows before standOnFirst counts them.
    d->load();
    d->standOnFirst();
    return std::make_unique<Recordset>(std::move(d));
}

} // namespace internal

Recordset::Recordset(std::unique_ptr<Impl> impl)
    : d(std::move(impl))
{
}

Recordset::~Recordset() = default;

bool Recordset::eof() const
{
    d->sync();
    // An empty recordset is both at Eof and at Bof.
    return d->count() == 0 || d->state == Impl::State::Eof;
}

bool Recordset::bof() const
{
    d->sync();
    return d->count() == 0 || d->state == Impl::State::Bof;
}

void Recordset::moveFirst()
{
    if (d->count() == 0)
        throw Error::make(NoCurrentRecord);
    d->moveTo(0);
}

void Recordset::moveLast()
{
    if (d->count() == 0)
        throw Error::make(NoCurrentRecord);
    d->moveTo(d->count() - 1);
}

void Recordset::moveNext()
{
    if (eof())
        throw Error::make(NoCurrentRecord);
    // After a delete the record that followed already stands at the position.
    d->moveTo(d->state == Impl::State::Deleted ? d->pos : d->pos + 1);
}

void Recordset::movePrevious()
{
    if (bof())
        throw Error::make(NoCurrentRecord);
    // From Eof, pos equals count, so this reaches the last record.
    d->moveTo(d->pos - 1);
}

int Recordset::recordCount() const
{
    return d->count();
}

int Recordset::absolutePosition() const
{
    d->sync();
    return d->state == Impl::State::OnRecord ? d->pos : -1;
}

void Recordset::setAbsolutePosition(int pos)
{
    if (pos < 0 || pos >= d->count())
        throw Error::make(InvalidArgument, QString::number(pos));
    d->moveTo(pos);
}

QStringList Recordset::fieldNames() const
{
    return d->fields;
}

bool Recordset::hasField(const QString &name) const
{
    return std::any_of(d->fields.cbegin(), d->fields.cend(), [&](const QString &f) { return turkish::equal(f, name); });
}

QVariant Recordset::field(const QString &name) const
{
    const int i = d->fieldIndex(name);
    // Pending values win; an unset field of a new record reads as an empty value and needs no
    // current record.
    if (d->mode != EditMode::None) {
        for (const auto &[index, value] : d->pending) {
            if (index == i)
                return value;
        }
        if (d->mode == EditMode::AddNew)
            return {};
    }
    d->requireCurrent();
    return d->currentRow()[i];
}

bool Recordset::updatable() const
{
    return d->keyset && !d->db->isReadOnly();
}

Recordset::EditMode Recordset::editMode() const
{
    return d->mode;
}

void Recordset::edit()
{
    d->checkUpdatable();
    d->requireCurrent();
    d->asRead(); // a row deleted before it was read cannot be edited
    d->mode = EditMode::Edit;
    d->pending.clear();
}

void Recordset::addNew()
{
    d->checkUpdatable();
    d->mode = EditMode::AddNew;
    d->pending.clear();
}

void Recordset::setField(const QString &name, const QVariant &value)
{
    const int i = d->fieldIndex(name);
    if (d->mode == EditMode::None)
        throw Error::make(InvalidOperation, u"Edit ya da AddNew olmadan alan değeri"_s);
    // Fields that come from expressions or other tables have no column and cannot be set.
    if (d->columns.value(i).isEmpty())
        throw Error::make(InvalidOperation, name);
    // Setting the same field twice replaces the earlier pending value.
    for (auto &[index, v] : d->pending) {
        if (index == i) {
            v = value;
            return;
        }
    }
    d->pending.emplace_back(i, value);
}

void Recordset::update()
{
    if (d->mode == EditMode::None)
        throw Error::make(InvalidOperation, u"Edit ya da AddNew olmadan Update"_s);
    d->checkUpdatable();
    Database &db = *d->db;
    const QString table = sql::quoteIdentifier(d->plan.table);
    if (d->mode == EditMode::Edit) {
        d->requireCurrent();
        // Edit with nothing pending writes nothing.
        if (!d->pending.empty())
            d->writeEdit();
    } else {
        QStringList names, marks;
        // Example: pending [(2, x), (0, y)] gives "INSERT INTO t (col2, col0) VALUES (?1, ?2)";
        // with nothing pending the row takes DEFAULT VALUES.
        for (size_t k = 0; k < d->pending.size(); ++k) {
            names << sql::quoteIdentifier(d->columns.at(d->pending[k].first));
            marks << u'?' + QString::number(k + 1);
        }
        QString text = u"INSERT INTO "_s + table + u" DEFAULT VALUES"_s;
        if (!names.isEmpty())
            text = u"INSERT INTO "_s + table + u" ("_s + names.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s)
                   + u')';
        Statement st(db, text);
        for (size_t k = 0; k < d->pending.size(); ++k)
            st.bind(int(k + 1), d->pending[k].second);
        st.step();
        db.noteWrite();
        // sync comes first so this recordset's own position is current before the shared keys
        // change; the new rowid goes at the end and the version bump makes clones catch up.
        d->sync();
        d->keys->keys.push_back(sqlite3_last_insert_rowid(db.handle()));
        ++d->keys->version;
        d->keysVersion = d->keys->version;
        // A recordset standing at Eof moves to the new count, so it stays past the last record.
        if (d->state == Impl::State::Eof)
            d->pos = d->count();
    }
    d->mode = EditMode::None;
    d->pending.clear();
}

void Recordset::cancelUpdate()
{
    d->mode = EditMode::None;
    d->pending.clear();
}

QVariant Recordset::fieldAsRead(const QString &name) const
{
    const int i = d->fieldIndex(name);
    d->requireCurrent();
    // The value as first read after the move, carried forward by this process's own writes; an
    // index past the stored values gives an empty value.
    return d->asRead().values.value(i);
}

void Recordset::readAgain()
{
    d->requireCurrent();
    d->mode = EditMode::None;
    d->pending.clear();
    d->read = Impl::Read();
    d->rowGeneration = ~quint64(0);
    if (d->keyset) {
        // The rows read ahead may be older than the file: from now on each is read anew.
        d->keys->valuesGeneration = ~quint64(0);
        d->currentRow(true);
    }
}

void Recordset::deleteRecord()
{
    d->checkUpdatable();
    d->requireCurrent();
    d->mode = EditMode::None;
    d->pending.clear();
    // deleteRow throws on a conflict or a vanished row before the keys change; after erasing, pos
    // indexes the row that followed.
    d->deleteRow();
    auto &k = d->keys->keys;
    k.erase(k.begin() + d->pos);
    ++d->keys->version;
    d->keysVersion = d->keys->version;
    d->state = Impl::State::Deleted;
    d->read = Impl::Read();
}

// Shares keys and rows but not the cursor, the caches, the row as read or the listener; the copy
// starts on the first record.
std::unique_ptr<Recordset> Recordset::clone() const
{
    auto c = std::make_unique<Impl>();
    c->db = d->db;
    c->source = d->source;
    c->parameters = d->parameters;
    c->keyset = d->keyset;
    c->plan = d->plan;
    c->keys = d->keys;
    c->rows = d->rows;
    c->fields = d->fields;
    c->columns = d->columns;
    if (c->keyset)
        c->keysVersion = c->keys->version;
    c->standOnFirst();
    return std::make_unique<Recordset>(std::move(c));
}

void Recordset::findFirst(const QString &criterion)
{
    if (!d->keyset)
        throw Error::make(NotSupported, u"FindFirst"_s);
    QString condition;
    try {
        condition = d->db->translate(criterion);
    } catch (const Error &e) {
        // Reading the file's names may fail too (a lock, a read error): not the criterion's fault.
        if (e.number() != TextAfterStatement)
            throw;
        throw Error::make(ExpressionSyntaxError, e.description());
    }
    QSet<qint64> hits;
    {
        Statement st(*d->db,
                     u"SELECT rowid FROM "_s + sql::quoteIdentifier(d->plan.table) + u" WHERE ("_s + condition + u')',
                     ExpressionSyntaxError);
        while (st.step())
            hits.insert(st.value(0).toLongLong());
    }
    d->sync();
    const auto &k = d->keys->keys;
    // The first hit in recordset order is chosen; with no hit the position stays and only noMatch
    // is set.
    for (size_t i = 0; i < k.size(); ++i) {
        if (hits.contains(k[i])) {
            d->noMatch = false;
            d->moveTo(int(i));
            return;
        }
    }
    d->noMatch = true;
}

bool Recordset::noMatch() const
{
    return d->noMatch;
}

Bookmark Recordset::bookmark() const
{
    d->requireCurrent();
    // A keyset bookmark is the rowid, so it outlives inserts and deletes; a snapshot bookmark is
    // the position.
    return d->keyset ? d->key : Bookmark(d->pos);
}

void Recordset::setBookmark(Bookmark b)
{
    d->sync();
    int target = -1;
    if (d->keyset) {
        const auto &k = d->keys->keys;
        const auto it = std::find(k.begin(), k.end(), b);
        if (it != k.end())
            target = int(it - k.begin());
    } else if (b >= 0 && b < d->count()) {
        target = int(b);
    }
    if (target < 0)
        throw Error::make(InvalidArgument, QString::number(b));
    d->moveTo(target);
}

void Recordset::requery()
{
    if (d->listener)
        d->listener->beforeMove();
    // Both are rebuilt on the next use; fieldColumns follows the table's column order.
    d->rowStatement.reset();
    d->fieldColumns.reset();
    if (d->keyset) {
        // The same plan is run again; fields and columns stay as they are.
        d->loadKeys();
    } else {
        // A snapshot is read again from its source.
        Impl fresh;
        fresh.db = d->db;
        fresh.source = d->source;
        fresh.parameters = d->parameters;
        // A fresh load may now choose the keyset form, or give up on it, so every part is copied
        // back.
        fresh.load();
        d->keyset = fresh.keyset;
        d->plan = fresh.plan;
        d->keys = fresh.keys;
        d->rows = fresh.rows;
        d->fields = fresh.fields;
        d->columns = fresh.columns;
        if (d->keyset)
            d->keysVersion = d->keys->version;
    }
    d->standOnFirst();
    d->noMatch = false;
    if (d->listener)
        d->listener->afterMove();
}

void Recordset::setMoveListener(MoveListener *l)
{
    d->listener = l;
}

const std::shared_ptr<Database> &Recordset::database() const
{
    return d->db;
}

const QString &Recordset::source() const
{
    return d->source;
}

} // namespace db
