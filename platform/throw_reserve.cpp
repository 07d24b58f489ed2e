/*
 * Serves the C++ runtime's requests for exception memory and per-thread exception state from a
 * ThrowReserve, if the calling thread has one. Living reserves form a global list, newest first,
 * which the constructor and destructor maintain. The __wrap functions search it by thread ID and
 * fall back on the runtime's own __real functions when there is no reserve, or when it has no slot
 * to give.
 */
#include "platform/throw_reserve.h"

#include <utility>

namespace {

// A list under a Win32 lock, because thread_local and std::mutex both allocate here.
SRWLOCK g_lock = SRWLOCK_INIT;
ThrowReserve* g_newest = nullptr;

}  // namespace

ThrowReserve::ThrowReserve() noexcept {
    AcquireSRWLockExclusive(&g_lock);
    m_older = std::exchange(g_newest, this);
    ReleaseSRWLockExclusive(&g_lock);
}

ThrowReserve::~ThrowReserve() {
    AcquireSRWLockExclusive(&g_lock);
    // Reserves of other threads may have been added since, so this one can be anywhere in the
    // list. The loop has no test for the end, because a living reserve is always listed.
    ThrowReserve** link = &g_newest;
    while (*link != this) {
        link = &(*link)->m_older;
    }
    *link = m_older;
    ReleaseSRWLockExclusive(&g_lock);
}

ThrowReserve* ThrowReserve::OfThisThread() noexcept {
    // The lock protects the walk, not the result. That stays valid afterwards because it belongs
    // to the calling thread, provided that a reserve is destroyed on the thread that made it.
    AcquireSRWLockShared(&g_lock);
    ThrowReserve* reserve = g_newest;
    while (reserve != nullptr && reserve->m_thread != GetCurrentThreadId()) {
        reserve = reserve->m_older;
    }
    ReleaseSRWLockShared(&g_lock);
    return reserve;
}

void* ThrowReserve::Allocate(size_t size) noexcept {
    for (Slot& slot : m_slots) {
        if (!slot.isTaken && size <= sizeof slot.exception) {
            // Assigning the whole slot clears what an earlier exception left in the header, which
            // the runtime finds directly before the address returned here.
            slot = {.header = {}, .exception = {}, .isTaken = true};
            return slot.exception;
        }
    }
    return nullptr;
}

bool ThrowReserve::Free(void* exception) noexcept {
    for (Slot& slot : m_slots) {
        if (slot.exception == exception) {
            slot.isTaken = false;
            return true;
        }
    }
    return false;
}

// The names are the linker's: see --wrap in CMakeLists.txt.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {

void* __real___cxa_allocate_exception(size_t size) noexcept;
void __real___cxa_free_exception(void* exception) noexcept;
void* __real___cxa_get_globals() noexcept;

void* __wrap___cxa_allocate_exception(size_t size) noexcept {
    ThrowReserve* const reserve = ThrowReserve::OfThisThread();
    void* const exception = reserve != nullptr ? reserve->Allocate(size) : nullptr;
    return exception != nullptr ? exception : __real___cxa_allocate_exception(size);
}

void __wrap___cxa_free_exception(void* exception) noexcept {
    ThrowReserve* const reserve = ThrowReserve::OfThisThread();
    if (reserve == nullptr || !reserve->Free(exception)) {
        __real___cxa_free_exception(exception);
    }
}

void* __wrap___cxa_get_globals() noexcept {
    ThrowReserve* const reserve = ThrowReserve::OfThisThread();
    return reserve != nullptr ? reserve->ThreadState() : __real___cxa_get_globals();
}

// Both getters must lead to the same state, or the runtime would miss in one what it recorded
// through the other.
void* __wrap___cxa_get_globals_fast() noexcept {
    return __wrap___cxa_get_globals();
}
}
// NOLINTEND(bugprone-reserved-identifier)
