#include "database.h"
#include "engineinternal.h"

#include <sqlite3.h>

#include <mutex>

namespace db {

namespace {

// SQLite's own allocator, wrapped so that a thread can be given a budget for what the
// engine holds for it. Memory freed by another thread than the one that took it counts
// for the thread that frees it; only a thread with a budget looks at its count.
sqlite3_mem_methods g_system{};
thread_local qint64 t_budget = -1;
thread_local qint64 t_held = 0;
thread_local bool t_refused = false;

bool pastBudget(qint64 more)
{
    if (t_budget < 0 || t_held + more <= t_budget)
        return false;
    t_refused = true;
    return true;
}

void *budgetedMalloc(int n)
{
    if (pastBudget(n))
        return nullptr;
    void *p = g_system.xMalloc(n);
    if (p)
        t_held += g_system.xSize(p);
    return p;
}

void budgetedFree(void *p)
{
    if (p)
        t_held -= g_system.xSize(p);
    g_system.xFree(p);
}

void *budgetedRealloc(void *p, int n)
{
    const int before = p ? g_system.xSize(p) : 0;
    if (pastBudget(n - before))
        return nullptr;
    void *q = g_system.xRealloc(p, n);
    if (q)
        t_held += g_system.xSize(q) - before;
    return q;
}

} // namespace

namespace internal {

void installAllocator()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_mem_methods methods{};
        if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &methods) != SQLITE_OK || !methods.xMalloc)
            return;
        g_system = methods;
        methods.xMalloc = budgetedMalloc;
        methods.xFree = budgetedFree;
        methods.xRealloc = budgetedRealloc;
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK)
            g_system = {};
    });
}

} // namespace internal

ThreadMemoryBudget::ThreadMemoryBudget(qint64 bytes)
    : m_before(t_budget)
    , m_exceededBefore(t_refused)
{
    t_refused = false;
    t_budget = t_held + bytes;
}

ThreadMemoryBudget::~ThreadMemoryBudget()
{
    t_budget = m_before;
    t_refused = m_exceededBefore;
}

bool ThreadMemoryBudget::exceeded() const
{
    return t_refused;
}

} // namespace db
