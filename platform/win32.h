#pragma once

// Shared by the sources of platform/, and not for use outside it.

#include <windows.h>

#include <memory>
#include <system_error>

// Null where the call that made the handle failed.
using UniqueHandle = std::unique_ptr<void, BOOL (*)(HANDLE)>;

inline UniqueHandle Own(HANDLE handle, BOOL (*close)(HANDLE) = CloseHandle) {
    return {handle != INVALID_HANDLE_VALUE ? handle : nullptr, close};
}

inline bool IsNotFound(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_BAD_NETPATH || error == ERROR_INVALID_NAME;
}

inline std::error_code ToErrorCode(DWORD error) {
    return {static_cast<int>(error), std::system_category()};
}
