/*
 * Wraps SQLite's default VFS in a layer that is registered as the new default, so connections
 * opened afterwards get files whose writes and truncations first check tables shared by the whole
 * process and guarded by one mutex. RefusedWrites, NoJournal and FullDisk each add their entry in
 * the constructor and remove or reset it in the destructor, so a fault lasts exactly as long as
 * its object. Each wrapped file is a File header followed, in the same SQLite allocation, by the
 * underlying VFS's file, and every call is forwarded to that file unless a refusal applies. The
 * free functions instead alter the database on disk directly, through SQLite, Qt file calls or
 * rename.
 */
#include "faultfile.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace fault {

namespace {

// A layer over the default VFS whose files ask, on every write, whether their path is
// refused just now.
struct Refusal {
    std::string path; // absolute; its journal shares the prefix
    // Result code handed back for each refused write or truncation.
    int code;
    // Refusals made through this entry so far, read by refusals().
    int count = 0;
};

std::mutex g_lock;
// Keyed by id so several RefusedWrites can live at once, even on one path; refusedCode uses the
// first matching entry in key order.
std::map<int, Refusal> g_refusals;
std::map<int, std::string> g_noJournal; // absolute paths of files whose journal fails
// One counter for both maps, so ids never repeat.
int g_nextId = 1;
// -1 turns the room check in refusedGrowth off.
qint64 g_room = -1; // for the temporary files, while a FullDisk lives
// Growth of all open temporary files, counted even while no FullDisk lives, so a later FullDisk
// also counts files that were already open.
qint64 g_roomTaken = 0;
int g_roomRefusals = 0;
// Stays null until install() runs, and doubles as its done flag.
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;

// SQLite allocates szOsFile bytes per open file. File takes the front of that block and the real
// VFS's file takes the rest; path is built by placement new in xOpen and destroyed by hand in
// xClose, because SQLite owns only the raw memory.
struct File {
    sqlite3_file base;
    std::string path;
    bool temp;          // opened without a name
    sqlite3_int64 size; // for a temporary file: how far its writes reached
    // this + 1 is the first byte past the header, where xOpen had the real VFS build its file.
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

File *self(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f);
}

// Matches by prefix, so an entry for /d/a.qel also catches /d/a.qel-journal. Temporary files have
// an empty path and never match.
int refusedCode(File *f)
{
    const std::lock_guard lock(g_lock);
    for (auto &[id, r] : g_refusals) {
        if (!f->path.empty() && f->path.compare(0, r.path.size(), r.path) == 0) {
            ++r.count;
            return r.code;
        }
    }
    return SQLITE_OK;
}

// A temporary file that grows past the room left on the disk is refused.
int refusedGrowth(File *f, sqlite3_int64 end)
{
    const std::lock_guard lock(g_lock);
    // Only writes past the furthest end reached so far count. With size 4096, a write of 1024 at
    // offset 2048 ends at 3072 and passes untouched, while a write at 4096 ends at 5120 and adds
    // 1024.
    if (!f->temp || end <= f->size)
        return SQLITE_OK;
    // With room 1048576 and 1048000 already taken, growing by 1024 gives 1049024, which is over
    // the room, so the write is refused and neither total moves.
    if (g_room >= 0 && g_roomTaken + (end - f->size) > g_room) {
        ++g_roomRefusals;
        return SQLITE_FULL;
    }
    g_roomTaken += end - f->size;
    f->size = end;
    return SQLITE_OK;
}

int xClose(sqlite3_file *f)
{
    File *file = self(f);
    {
        const std::lock_guard lock(g_lock);
        // Releases what this file counted. Named files keep size 0, so closing them changes
        // nothing.
        g_roomTaken -= file->size;
    }
    // A null pMethods means the real open built nothing, so there is nothing to close.
    const int rc = file->real()->pMethods ? file->real()->pMethods->xClose(file->real()) : SQLITE_OK;
    file->path.~basic_string();
    return rc;
}
int xRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 off)
{
    return self(f)->real()->pMethods->xRead(self(f)->real(), buf, n, off);
}
int xWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 off)
{
    // A refused write returns before the real file is touched, so the bytes on disk stay as they
    // were.
    if (const int rc = refusedCode(self(f)))
        return rc;
    if (const int rc = refusedGrowth(self(f), off + n))
        return rc;
    return self(f)->real()->pMethods->xWrite(self(f)->real(), buf, n, off);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    if (const int rc = refusedCode(self(f)))
        return rc;
    const int rc = self(f)->real()->pMethods->xTruncate(self(f)->real(), size);
    const std::lock_guard lock(g_lock);
    // Only a successful shrink of a temporary file gives room back; a truncation that lengthens
    // the file adds nothing.
    if (rc == SQLITE_OK && self(f)->temp && size < self(f)->size) {
        g_roomTaken -= self(f)->size - size;
        self(f)->size = size;
    }
    return rc;
}
// Sync, locking and the shared-memory and fetch calls below pass straight through; only writes and
// truncations are refused.
int xSync(sqlite3_file *f, int flags)
{
    return self(f)->real()->pMethods->xSync(self(f)->real(), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return self(f)->real()->pMethods->xFileSize(self(f)->real(), size);
}
int xLock(sqlite3_file *f, int level)
{
    return self(f)->real()->pMethods->xLock(self(f)->real(), level);
}
int xUnlock(sqlite3_file *f, int level)
{
    return self(f)->real()->pMethods->xUnlock(self(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return self(f)->real()->pMethods->xCheckReservedLock(self(f)->real(), out);
}
int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return self(f)->real()->pMethods->xFileControl(self(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file *f)
{
    return self(f)->real()->pMethods->xSectorSize(self(f)->real());
}
int xDeviceCharacteristics(sqlite3_file *f)
{
    return self(f)->real()->pMethods->xDeviceCharacteristics(self(f)->real());
}
int xShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **p)
{
    return self(f)->real()->pMethods->xShmMap(self(f)->real(), region, size, extend, p);
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return self(f)->real()->pMethods->xShmLock(self(f)->real(), offset, n, flags);
}
void xShmBarrier(sqlite3_file *f)
{
    self(f)->real()->pMethods->xShmBarrier(self(f)->real());
}
int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return self(f)->real()->pMethods->xShmUnmap(self(f)->real(), deleteFlag);
}
int xFetch(sqlite3_file *f, sqlite3_int64 off, int n, void **p)
{
    return self(f)->real()->pMethods->xFetch(self(f)->real(), off, n, p);
}
int xUnfetch(sqlite3_file *f, sqlite3_int64 off, void *p)
{
    return self(f)->real()->pMethods->xUnfetch(self(f)->real(), off, p);
}

// Version 3, so SQLite may also call the shared-memory and fetch members, each of which forwards.
const sqlite3_io_methods g_methods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    File *file = self(f);
    // Cleared first, so an open refused here leaves SQLite nothing to close through this layer.
    file->base.pMethods = nullptr;
    // Only main journals that have a name are refused, with SQLITE_CANTOPEN and without asking the
    // real VFS.
    if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL)) {
        const std::lock_guard lock(g_lock);
        for (const auto &[id, path] : g_noJournal) {
            if (std::string(name).compare(0, path.size(), path) == 0)
                return SQLITE_CANTOPEN;
        }
    }
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    // Wraps the file whenever the real one has methods, even if rc reports a failure, so that any
    // close goes through xClose, which needs path constructed.
    if (file->real()->pMethods) {
        new (&file->path) std::string(name ? name : "");
        // The engine opens its temporary files without a name.
        file->temp = !name;
        file->size = 0;
        file->base.pMethods = &g_methods;
    }
    return rc;
}

} // namespace

void install()
{
    const std::lock_guard lock(g_lock);
    // Later calls do nothing, so g_real keeps the VFS that was the default at the first call.
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    // Header plus the real file, matching the layout real() relies on.
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.zName = "qel-fault";
    g_vfs.xOpen = xOpen;
    // The second argument makes the layer the default for connections opened from now on;
    // connections that are already open keep their VFS.
    sqlite3_vfs_register(&g_vfs, 1);
}

RefusedWrites::RefusedWrites(const QString &path, int sqliteCode)
{
    install();
    const std::lock_guard lock(g_lock);
    m_id = g_nextId++;
    // Absolute, so the prefix compares against the full names SQLite hands to xOpen.
    g_refusals[m_id] = Refusal{QFileInfo(path).absoluteFilePath().toStdString(), sqliteCode};
}

RefusedWrites::~RefusedWrites()
{
    const std::lock_guard lock(g_lock);
    g_refusals.erase(m_id);
}

int RefusedWrites::refusals() const
{
    const std::lock_guard lock(g_lock);
    // The entry exists for as long as the object does.
    return g_refusals.at(m_id).count;
}

NoJournal::NoJournal(const QString &path)
{
    install();
    const std::lock_guard lock(g_lock);
    m_id = g_nextId++;
    g_noJournal[m_id] = QFileInfo(path).absoluteFilePath().toStdString();
}

NoJournal::~NoJournal()
{
    const std::lock_guard lock(g_lock);
    g_noJournal.erase(m_id);
}

FullDisk::FullDisk(qint64 room)
{
    install();
    const std::lock_guard lock(g_lock);
    // One setting for the whole process: if two FullDisk objects overlap, the later room wins and
    // either destructor lifts the limit. g_roomTaken is not reset.
    g_room = room;
    g_roomRefusals = 0;
}

FullDisk::~FullDisk()
{
    const std::lock_guard lock(g_lock);
    g_room = -1;
}

int FullDisk::refusals() const
{
    const std::lock_guard lock(g_lock);
    return g_roomRefusals;
}

bool leaveJournal(const QString &path, const QString &copy)
{
    sqlite3 *c = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &c) != SQLITE_OK)
        return false;
    // More pages than the cache holds, so that the change reaches the file before its end.
    const char *change = "CREATE TABLE dolgu (x); "
                         "INSERT INTO dolgu WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                         "WHERE i < 200) SELECT zeroblob(4000) FROM c; "
                         "PRAGMA cache_size = 1; BEGIN; UPDATE dolgu SET x = zeroblob(4001)";
    // Copies while the transaction is still open: 200 rows of about 4000 bytes with a one-page
    // cache force changed pages into the database file, and their originals sit in the journal.
    const bool ok = sqlite3_exec(c, change, nullptr, nullptr, nullptr) == SQLITE_OK && QFile::copy(path, copy)
                    && QFile::copy(path + QStringLiteral("-journal"), copy + QStringLiteral("-journal"));
    // Rolling back restores the original; only the copy keeps the half-made change.
    sqlite3_exec(c, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(c);
    // Only the database copy is made read-only; its journal copy keeps the permissions it was
    // copied with.
    return ok && QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
}

bool overwriteInPlace(const QString &path, const QString &from)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    QFile f(path);
    // No Truncate flag: the same file is opened for writing, then cut to the new length.
    return f.open(QIODevice::ReadWrite) && f.write(bytes) == bytes.size() && f.resize(bytes.size());
}

bool replace(const QString &path, const QString &from)
{
    const QString fresh = path + QStringLiteral(".yeni");
    // A leftover from an earlier run is removed, since QFile::copy does not overwrite an existing
    // file.
    QFile::remove(fresh);
    return QFile::copy(from, fresh)
           && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0;
}

bool truncate(const QString &path, qint64 bytes)
{
    return QFile::resize(path, bytes);
}

bool damageTable(const QString &path, const QString &table)
{
    sqlite3 *c = nullptr;
    sqlite3_stmt *st = nullptr;
    qint64 page = 0, size = 0;
    if (sqlite3_open(path.toUtf8().constData(), &c) == SQLITE_OK
        && sqlite3_prepare_v2(c,
                              "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                              "WHERE name = ?1",
                              -1, &st, nullptr)
               == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            page = sqlite3_column_int64(st, 0);
            size = sqlite3_column_int64(st, 1);
        }
    }
    // Both calls accept null, so they are safe on every early failure above.
    sqlite3_finalize(st);
    sqlite3_close(c);
    QFile f(path);
    // Pages are numbered from 1: root page 3 with 4096-byte pages starts at offset 8192. A result
    // of 0 (no such table) or 1 (the header page) is refused.
    return page > 1 && size > 0 && f.open(QIODevice::ReadWrite) && f.seek((page - 1) * size)
           && f.write(QByteArray(int(size), 'Z')) == size;
}

} // namespace fault
