#include "engineinternal.h"

#include <sqlite3.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace db::internal {

namespace {

// What the engine writes for itself alone while a statement runs: sorts, temporary tables
// and indexes, materialised views, sub-journals. It opens most of them without a name.
constexpr int kTempFlags = SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL
                           | SQLITE_OPEN_TRANSIENT_DB;

} // namespace

// What one connection's temporary files hold together, beside the VFS they are opened through.
struct TempFileBound::Vfs : sqlite3_vfs {
    sqlite3_vfs *under = nullptr; // the default VFS when the bound was made
    qint64 limit = 0;
    std::atomic<qint64> held{0};
    std::atomic_bool refused{false};

    bool take(qint64 bytes)
    {
        qint64 now = held.load();
        do {
            if (now + bytes > limit) {
                refused = true;
                return false;
            }
        } while (!held.compare_exchange_weak(now, now + bytes));
        return true;
    }
    void giveBack(qint64 bytes) { held -= bytes; }
};

namespace {

using Vfs = TempFileBound::Vfs;

// A temporary file: its connection's VFS and how far its writes and truncations reached,
// then the default VFS's own file. Any other file is the default VFS's file alone.
struct TempFile {
    sqlite3_file base;
    Vfs *vfs;
    sqlite3_int64 size;
};
constexpr int kHeader = int((sizeof(TempFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t)
                            * alignof(std::max_align_t));

TempFile *self(sqlite3_file *f)
{
    return reinterpret_cast<TempFile *>(f);
}

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + kHeader);
}

const sqlite3_io_methods *methods(sqlite3_file *f)
{
    return real(f)->pMethods;
}

int xClose(sqlite3_file *f)
{
    const int rc = methods(f)->xClose(real(f));
    self(f)->vfs->giveBack(self(f)->size);
    self(f)->size = 0;
    return rc;
}

int xRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 off)
{
    return methods(f)->xRead(real(f), buf, n, off);
}

// A file that grows takes its growth from the budget first: past the budget the write
// fails as on a full disk.
int xWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 off)
{
    TempFile *t = self(f);
    const sqlite3_int64 end = off + n;
    const qint64 growth = end > t->size ? end - t->size : 0;
    if (growth > 0 && !t->vfs->take(growth))
        return SQLITE_FULL;
    const int rc = methods(f)->xWrite(real(f), buf, n, off);
    if (rc != SQLITE_OK)
        t->vfs->giveBack(growth);
    else if (growth > 0)
        t->size = end;
    return rc;
}

int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    TempFile *t = self(f);
    const qint64 growth = size > t->size ? size - t->size : 0;
    if (growth > 0 && !t->vfs->take(growth))
        return SQLITE_FULL;
    const int rc = methods(f)->xTruncate(real(f), size);
    if (rc != SQLITE_OK) {
        t->vfs->giveBack(growth);
        return rc;
    }
    if (size < t->size)
        t->vfs->giveBack(t->size - size);
    t->size = size;
    return rc;
}

int xSync(sqlite3_file *f, int flags)
{
    return methods(f)->xSync(real(f), flags);
}

int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return methods(f)->xFileSize(real(f), size);
}

int xLock(sqlite3_file *f, int level)
{
    return methods(f)->xLock(real(f), level);
}

int xUnlock(sqlite3_file *f, int level)
{
    return methods(f)->xUnlock(real(f), level);
}

int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return methods(f)->xCheckReservedLock(real(f), out);
}

int xFileControl(sqlite3_file *f, int op, void *arg)
{
    // A size hint would let the file grow past the budget without a write; it is only a hint.
    if (op == SQLITE_FCNTL_SIZE_HINT)
        return SQLITE_OK;
    return methods(f)->xFileControl(real(f), op, arg);
}

int xSectorSize(sqlite3_file *f)
{
    return methods(f)->xSectorSize(real(f));
}

int xDeviceCharacteristics(sqlite3_file *f)
{
    return methods(f)->xDeviceCharacteristics(real(f));
}

// The first version: no shared memory, which temporary files never use, and no mapping,
// through which a file could grow unseen.
const sqlite3_io_methods g_tempMethods = {
    1,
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
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

sqlite3_vfs *under(sqlite3_vfs *vfs)
{
    return static_cast<Vfs *>(vfs)->under;
}

int xOpen(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    sqlite3_vfs *base = under(vfs);
    if (name && !(flags & kTempFlags))
        return base->xOpen(base, name, f, flags, outFlags);
    TempFile *t = self(f);
    t->base.pMethods = nullptr;
    t->vfs = static_cast<Vfs *>(vfs);
    t->size = 0;
    const int rc = base->xOpen(base, name, real(f), flags, outFlags);
    if (rc != SQLITE_OK) {
        if (real(f)->pMethods)
            real(f)->pMethods->xClose(real(f));
        return rc;
    }
    t->base.pMethods = &g_tempMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs *vfs, const char *name, int syncDir)
{
    return under(vfs)->xDelete(under(vfs), name, syncDir);
}

int xAccess(sqlite3_vfs *vfs, const char *name, int flags, int *out)
{
    return under(vfs)->xAccess(under(vfs), name, flags, out);
}

int xFullPathname(sqlite3_vfs *vfs, const char *name, int n, char *out)
{
    return under(vfs)->xFullPathname(under(vfs), name, n, out);
}

void *xDlOpen(sqlite3_vfs *vfs, const char *name)
{
    return under(vfs)->xDlOpen(under(vfs), name);
}

void xDlError(sqlite3_vfs *vfs, int n, char *out)
{
    under(vfs)->xDlError(under(vfs), n, out);
}

void (*xDlSym(sqlite3_vfs *vfs, void *lib, const char *symbol))()
{
    return under(vfs)->xDlSym(under(vfs), lib, symbol);
}

void xDlClose(sqlite3_vfs *vfs, void *lib)
{
    under(vfs)->xDlClose(under(vfs), lib);
}

int xRandomness(sqlite3_vfs *vfs, int n, char *out)
{
    return under(vfs)->xRandomness(under(vfs), n, out);
}

int xSleep(sqlite3_vfs *vfs, int microseconds)
{
    return under(vfs)->xSleep(under(vfs), microseconds);
}

int xCurrentTime(sqlite3_vfs *vfs, double *out)
{
    return under(vfs)->xCurrentTime(under(vfs), out);
}

int xGetLastError(sqlite3_vfs *vfs, int n, char *out)
{
    return under(vfs)->xGetLastError ? under(vfs)->xGetLastError(under(vfs), n, out) : 0;
}

int xCurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *out)
{
    sqlite3_vfs *base = under(vfs);
    if (base->iVersion >= 2 && base->xCurrentTimeInt64)
        return base->xCurrentTimeInt64(base, out);
    double days = 0;
    const int rc = base->xCurrentTime(base, &days);
    *out = sqlite3_int64(days * 86400000.0);
    return rc;
}

std::atomic_int g_serial{0};

} // namespace

TempFileBound::TempFileBound(qint64 bytes)
    : m_vfs(std::make_unique<Vfs>())
    , m_name("qel-temp-" + std::to_string(++g_serial))
{
    sqlite3_initialize();
    Vfs &v = *m_vfs;
    v.under = sqlite3_vfs_find(nullptr);
    v.limit = bytes;
    v.iVersion = 2;
    v.szOsFile = kHeader + v.under->szOsFile;
    v.mxPathname = v.under->mxPathname;
    v.zName = m_name.c_str();
    v.xOpen = xOpen;
    v.xDelete = xDelete;
    v.xAccess = xAccess;
    v.xFullPathname = xFullPathname;
    v.xDlOpen = xDlOpen;
    v.xDlError = xDlError;
    v.xDlSym = xDlSym;
    v.xDlClose = xDlClose;
    v.xRandomness = xRandomness;
    v.xSleep = xSleep;
    v.xCurrentTime = xCurrentTime;
    v.xGetLastError = xGetLastError;
    v.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&v, 0);
}

TempFileBound::~TempFileBound()
{
    sqlite3_vfs_unregister(m_vfs.get());
}

const char *TempFileBound::vfsName() const
{
    return m_name.c_str();
}

bool TempFileBound::takeRefusal()
{
    return m_vfs->refused.exchange(false);
}

} // namespace db::internal
