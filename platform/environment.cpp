#include "platform/environment.h"

#include <windows.h>

std::wstring GetEnvironmentVariableString(const std::wstring& name) {
    // Windows answers with the length if the value fits, and otherwise with the size that it
    // needs, terminator included. Another thread may change the value between any two calls.
    DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    while (size > 1) {
        std::wstring value(size - 1, L'\0');
        const DWORD answer = GetEnvironmentVariableW(name.c_str(), value.data(), size);
        if (answer < size) {
            value.resize(answer);
            return value;
        }
        size = answer;
    }
    return {};
}
