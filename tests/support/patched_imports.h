// Stand-ins for a DLL that is already built, put into its import table.

#pragma once

#include <windows.h>

#include <utility>
#include <vector>

// LoadLibraryW, as if a tracing session wanted every line of the library's ETW providers.
HMODULE LoadTraced(const wchar_t* file);

// While one lives, a loaded library's malloc, calloc and realloc succeed so many times and then
// fail, whatever it frees. That reaches below operator new, to the runtime's own allocations.
class HeapBudget {
public:
    HeapBudget(HMODULE library, size_t allocations);
    ~HeapBudget();
    HeapBudget(const HeapBudget&) = delete;
    HeapBudget& operator=(const HeapBudget&) = delete;

    bool RanOut() const { return m_ranOut; }

private:
    template <auto Function, class... Arguments>
    static void* Allocate(Arguments... arguments);

    static inline HeapBudget* s_current = nullptr;

    size_t m_left;
    bool m_ranOut = false;
    std::vector<std::pair<void**, void*>> m_imports;  // each with the address that it held
};
