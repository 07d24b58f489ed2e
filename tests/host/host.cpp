// Stands in for Sysprep: loads the DLL, calls one export, and exits with its result.
//
//     host DLL DATA_FOLDER EXPORT ENDING
//
// DATA_FOLDER becomes ProgramData, so the machine's own is never used. ENDING is one of:
//     free    unload the library, then exit
//     exit    exit with the library loaded
//     thread  call on a second thread, which ends only after the library is unloaded

#include <windows.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

namespace {

[[noreturn]] void Die(const char* reason) {
    std::fprintf(stderr, "host: %s\n", reason);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    std::abort();
}

// The loader swallows a crash during an unload.
LONG WINAPI DieOnCrash(EXCEPTION_POINTERS* exception) {
    const bool isError = exception->ExceptionRecord->ExceptionCode >= 0xC0000000;
    if (isError) {
        Die("crashed");
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        Die("usage: host DLL DATA_FOLDER EXPORT free|exit|thread");
    }
    const std::wstring_view ending = argv[4];
    AddVectoredExceptionHandler(1, DieOnCrash);
    if (!SetEnvironmentVariableW(L"ProgramData", argv[2])) {
        Die("cannot set ProgramData");
    }

    HMODULE library = LoadLibraryW(argv[1]);
    if (library == nullptr) {
        Die("cannot load the library");
    }
    const auto entry = std::bit_cast<DWORD (*)()>(
        GetProcAddress(library, std::filesystem::path(argv[3]).string().c_str()));
    if (entry == nullptr) {
        Die("no such export");
    }
    const auto unload = [&] {
        if (!FreeLibrary(library) || GetModuleHandleW(argv[1]) != nullptr) {
            Die("the library stays loaded");
        }
        try {
            throw std::exception();  // would call any exception handler that the library left
                                     // behind
        } catch (const std::exception&) {
        }
    };

    DWORD result = 0;
    if (ending == L"thread") {
        std::promise<DWORD> called;
        std::promise<void> unloaded;
        const std::jthread caller([&] {
            called.set_value(entry());
            unloaded.get_future().wait();
        });
        result = called.get_future().get();
        unload();
        unloaded.set_value();
    } else {
        result = entry();
        if (ending == L"free") {
            unload();
        }
    }
    std::fprintf(stderr, "Result: %lu\n", result);
    return static_cast<int>(result);
}
