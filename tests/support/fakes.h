#pragma once

#include <windows.h>

#include <evntprov.h>

#include <functional>
#include <type_traits>
#include <utility>

#include <boost/config/helper_macros.hpp>

// Win32 calls are faked at link time, so the product needs no seam:
//
//     FAKE(Sleep, [&](DWORD time) { slept += time; });  // until the end of the scope
//
// REAL(Sleep) is the system's own function.
#define FAKE(name, ...)                                              \
    const Fake<&__wrap___imp_##name> BOOST_JOIN(fake, __COUNTER__) { \
        __VA_ARGS__                                                  \
    }
#define REAL(name) __real___imp_##name

#define FAKEABLE(name)                                                                             \
    extern "C" {                                                                                   \
    extern decltype(&(name)) __real___imp_##name;                                                  \
    [[gnu::used]] inline constinit decltype(&(name)) __wrap___imp_##name = [](auto... arguments) { \
        return __real___imp_##name(arguments...);                                                  \
    };                                                                                             \
    }

// tests/CMakeLists.txt reads this list.
FAKEABLE(CreateFileW)
FAKEABLE(DeleteFileW)
FAKEABLE(EventProviderEnabled)
FAKEABLE(EventRegister)
FAKEABLE(EventUnregister)
FAKEABLE(EventWriteString)
FAKEABLE(FindClose)
FAKEABLE(FindFirstFileExW)
FAKEABLE(FindNextFileW)
FAKEABLE(GetEnvironmentVariableW)
FAKEABLE(GetFileAttributesW)
FAKEABLE(GetFileInformationByHandle)
FAKEABLE(GetFileInformationByHandleEx)
FAKEABLE(GetModuleHandleW)
FAKEABLE(GetProcAddress)
FAKEABLE(HeapAlloc)
FAKEABLE(OutputDebugStringW)
FAKEABLE(RemoveDirectoryW)
FAKEABLE(Sleep)

// What a Win32 function does when it fails.
template <class Result>
Result Fail(DWORD error, Result result) {
    SetLastError(error);
    return result;
}

template <auto* Slot, class = std::remove_pointer_t<decltype(Slot)>>
class Fake;

template <auto* Slot, class Result, class... Arguments>
class Fake<Slot, Result (*)(Arguments...)> {
public:
    explicit Fake(std::function<Result(Arguments...)> handler) : m_handler(std::move(handler)) {
        *Slot = [](Arguments... arguments) { return s_current->m_handler(arguments...); };
    }
    ~Fake() {
        *Slot = m_outerFunction;
        s_current = m_outer;
    }
    Fake(const Fake&) = delete;
    Fake& operator=(const Fake&) = delete;

private:
    static inline const Fake* s_current = nullptr;

    std::function<Result(Arguments...)> m_handler;
    Result (*m_outerFunction)(Arguments...) = *Slot;
    const Fake* m_outer = std::exchange(s_current, this);
};
