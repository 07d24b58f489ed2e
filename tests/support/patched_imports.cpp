#include "tests/support/patched_imports.h"

#include <evntprov.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <span>
#include <stdexcept>

namespace {

template <class Pointer>
Pointer ExportOf(const wchar_t* module, const char* name) {
    return std::bit_cast<Pointer>(GetProcAddress(GetModuleHandleW(module), name));
}

// The library's import of this function, made writable. Null if it has none.
void** FindImport(HMODULE library, const wchar_t* module, const char* name) {
    auto* const base = reinterpret_cast<char*>(library);
    const auto* const headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const auto [offset, size] = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    DWORD protection = 0;
    VirtualProtect(base + offset, size, PAGE_READWRITE, &protection);
    const std::span imports(reinterpret_cast<void**>(base + offset), size / sizeof(void*));
    const auto found = std::ranges::find(imports, ExportOf<void*>(module, name));
    return found != imports.end() ? &*found : nullptr;
}

bool g_providerEnabled = false;

ULONG WINAPI RegisterAndEnable(LPCGUID provider, PENABLECALLBACK callback, void* context,
                               REGHANDLE* handle) {
    constexpr UCHAR everyLevel = 5;
    callback(provider, TRUE, everyLevel, 0, 0, nullptr, context);
    g_providerEnabled = true;
    return EventRegister(provider, callback, context, handle);
}

// Wine calls this once the imports are bound, and before the static initialisers run.
void CALLBACK OnLoad(ULONG, const void*, void* file) {
    if (const HMODULE library = GetModuleHandleW(static_cast<wchar_t*>(file))) {
        if (void** const import = FindImport(library, L"advapi32", "EventRegister")) {
            *import = reinterpret_cast<void*>(RegisterAndEnable);
        }
    }
}

}  // namespace

HMODULE LoadTraced(const wchar_t* file) {
    g_providerEnabled = false;
    void* cookie = nullptr;
    ExportOf<LONG (*)(ULONG, decltype(&OnLoad), const void*, void**)>(
        L"ntdll", "LdrRegisterDllNotification")(0, OnLoad, file, &cookie);
    const HMODULE library = LoadLibraryW(file);
    ExportOf<LONG (*)(void*)>(L"ntdll", "LdrUnregisterDllNotification")(cookie);
    if (!g_providerEnabled) {
        throw std::logic_error("the library registered no ETW provider");
    }
    return library;
}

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
    const auto replace = [&](const char* name, auto* replacement) {
        void** const import = FindImport(library, L"msvcrt", name);
        if (import == nullptr) {
            throw std::logic_error("the library does not import msvcrt's allocator");
        }
        m_imports.emplace_back(import,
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
