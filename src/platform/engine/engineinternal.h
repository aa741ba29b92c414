#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace db {

class Database;
class Recordset;

namespace internal {

// The table that keeps each stored query's text as it was written.
inline const QString QueriesTable = QStringLiteral("_queries");

// Wraps SQLite's allocator so that ThreadMemoryBudget can bound a thread; called before
// the engine's first use in the process, later it keeps the allocator it has.
void installAllocator();

// A VFS of one connection's own over the default one: what the connection's temporary files
// (sorts, temporary tables and indexes, materialised views, sub-journals) hold together
// stays within a bound, and a write past it fails as on a full disk. Outlives the
// connection opened through it by vfsName().
class TempFileBound {
public:
    explicit TempFileBound(qint64 bytes);
    ~TempFileBound();
    TempFileBound(const TempFileBound &) = delete;
    TempFileBound &operator=(const TempFileBound &) = delete;
    const char *vfsName() const;
    // Whether a write was refused for the bound since the last call.
    bool takeRefusal();

    struct Vfs;

private:
    std::unique_ptr<Vfs> m_vfs;
    std::string m_name;
};

// Bumped by every write through any connection of this process; recordsets drop
// their cached row when it moves.
quint64 writeGeneration();

// The rows recordsets hold as read, watched for the writes this process makes to them
// through any of its connections: a hook on every connection sees each written row as it
// was and as it becomes. Used by one thread.
void watchOwnWrites(sqlite3 *db);

struct WatchedRows; // of one table of one file
WatchedRows &watchedRows(sqlite3 *db, const QString &table);

// The table column behind each field of a recordset, by index; -1 for an expression.
using FieldColumns = std::vector<int>;

// One row as a recordset read it, with the writes this process made to it since.
class RowWatch {
public:
    // A write of this process to the row: digests of the watched fields before and after,
    // empty where there was no row.
    struct Write {
        QByteArray before, after;
    };
    // The row as a write of the watch's own left it, by field.
    struct Written {
        bool seen = false;
        bool gone = false;
        QVariantList values;
        QHash<int, QByteArray> bytes; // texts that are not UTF-8, as stored
    };
    // While it lives, the watch's own write goes to *written instead of its writes.
    class OwnWrite {
    public:
        OwnWrite(RowWatch *watch, Written *written)
            : m_watch(watch)
        {
            if (m_watch)
                m_watch->m_own = written;
        }
        ~OwnWrite()
        {
            if (m_watch)
                m_watch->m_own = nullptr;
        }
        OwnWrite(const OwnWrite &) = delete;
        OwnWrite &operator=(const OwnWrite &) = delete;

    private:
        RowWatch *m_watch;
    };

    RowWatch(WatchedRows &rows, qint64 rowid, std::shared_ptr<const FieldColumns> columns);
    ~RowWatch();
    RowWatch(const RowWatch &) = delete;
    RowWatch &operator=(const RowWatch &) = delete;

    const std::vector<Write> &writes() const { return m_writes; }
    void forgetWrites() { m_writes.clear(); }
    // The digest of the watched fields of a row as read.
    QByteArray digest(const QVariantList &values, const QHash<int, QByteArray> &bytes) const;

    // For the hook.
    RowWatch *next() const { return m_next; }
    void seeWrite(sqlite3 *db, bool before, bool after);

private:
    WatchedRows &m_rows;
    qint64 m_rowid;
    std::shared_ptr<const FieldColumns> m_columns;
    RowWatch *m_next = nullptr;
    RowWatch *m_previous = nullptr;
    std::vector<Write> m_writes;
    Written *m_own = nullptr;
};

enum class ObjectType { None, Table, View }; // declared ahead in database.h

// How an updatable SELECT reads its keys and one row.
struct KeysetPlan {
    QString table;   // schema spelling
    QString keysSql; // first column: the row id
    QString rowSql;  // ?1: the row id
};
using Plan = std::optional<KeysetPlan>; // none: the text is read as a snapshot

// A SELECT on exactly one table, without grouping, DISTINCT, aggregates, joins or
// compound parts, gets a keyset; anything else is read into memory.
Plan planKeyset(const Database &db, const QString &translated, bool parameters);

std::unique_ptr<Recordset> makeRecordset(std::shared_ptr<Database> db, const QString &source,
                                         const QVariantList &parameters = {});

} // namespace internal
} // namespace db
