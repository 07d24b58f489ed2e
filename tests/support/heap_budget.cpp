#include "tests/support/heap_budget.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <stdexcept>

namespace {

// The library's import address table, made writable.
std::span<void*> ImportsOf(HMODULE library) {
    auto* const base = reinterpret_cast<char*>(library);
    const auto* const headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto [offset, size] = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    DWORD protection = 0;
    VirtualProtect(base + offset, size, PAGE_READWRITE, &protection);
    return {reinterpret_cast<void**>(base + offset), size / sizeof(void*)};
}

}  // namespace

template <auto Function, class... Arguments>
void* HeapBudget::Allocate(Arguments... arguments) {
    if (s_current->m_left == 0) {
        s_current->m_ranOut = true;
        return nullptr;
    }
    --s_current->m_left;
    return Function(arguments...);
}

HeapBudget::HeapBudget(HMODULE library, size_t allocations) : m_left(allocations) {
    s_current = this;
    const std::span<void*> imports = ImportsOf(library);
    const auto replace = [&](const char* name, auto* replacement) {
        const auto import =
            std::find(imports.begin(), imports.end(),
                      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"msvcrt"), name)));
        if (import == imports.end()) {
            throw std::logic_error("the library does not import msvcrt's allocator");
        }
        m_imports.emplace_back(&*import,
                               std::exchange(*import, reinterpret_cast<void*>(replacement)));
    };
    replace("malloc", &Allocate<std::malloc, size_t>);
    replace("calloc", &Allocate<std::calloc, size_t, size_t>);
    replace("realloc", &Allocate<std::realloc, void*, size_t>);
}

HeapBudget::~HeapBudget() {
    for (const auto& [import, original] : m_imports) {
        *import = original;
    }
}
