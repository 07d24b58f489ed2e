#pragma once

#include <windows.h>

#include <cstddef>

// While one lives, its thread can throw and catch with the heap full. Make it outside any try block
// and handler, and let no exception outlive it.
//
// Left to itself, this toolchain's runtime takes heap for every exception, and more for a thread's
// first one, and crashes or hangs when there is none. The reserve supplies both from the stack,
// where neither another thread nor the run itself can use it up, and where nothing can leak.
class ThrowReserve {
public:
    ThrowReserve() noexcept;
    ~ThrowReserve();
    ThrowReserve(const ThrowReserve&) = delete;
    ThrowReserve& operator=(const ThrowReserve&) = delete;

    // The rest serves the runtime, whose calls the linker sends to throw_reserve.cpp.

    static ThrowReserve* OfThisThread() noexcept;  // the innermost, or null
    void* Allocate(size_t size) noexcept;          // null when there is no room
    bool Free(void* exception) noexcept;           // false when it is not from here
    void* ThreadState() noexcept { return &m_threadState; }

private:
    // Both layouts are fixed by the Itanium C++ ABI.
    struct Slot {
        alignas(16) std::byte header[256];  // the runtime uses the last 160, and expects zeros
        std::byte exception[256];
        bool isTaken;
    };
    struct {
        void* caught;
        unsigned uncaught;
    } m_threadState{};

    // Three are needed at once when a handler runs out of memory while it builds a new exception.
    Slot m_slots[4]{};
    const DWORD m_thread = GetCurrentThreadId();
    ThrowReserve* m_older = nullptr;
};
