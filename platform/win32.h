#pragma once

// Shared by the sources of platform/, and not for use outside it.

#include <windows.h>

#include <memory>
#include <string>
#include <system_error>

// Null where the call that made the handle failed.
using UniqueHandle = std::unique_ptr<void, BOOL (*)(HANDLE)>;

inline UniqueHandle Own(HANDLE handle, BOOL (*close)(HANDLE) = CloseHandle) {
    return {handle != INVALID_HANDLE_VALUE ? handle : nullptr, close};
}

// Opens a folder itself, not what it may point to. While the handle lives, and delete access is not
// shared, nobody can rename or delete the folder to put a link in its place. That takes an access
// beyond the attributes, hence FILE_LIST_DIRECTORY.
inline UniqueHandle HoldFolder(const std::wstring& extendedPath, DWORD sharing) {
    return Own(CreateFileW(extendedPath.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                           sharing, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// Win32 copies a path to the process heap in order to convert it. This asks for two of the longest.
inline bool HeapHasRoomForPaths() {
    void* const block = HeapAlloc(GetProcessHeap(), 0, sizeof(wchar_t) * 2 * 32768);
    return block != nullptr && HeapFree(GetProcessHeap(), 0, block);
}

// "Path not found" is also the answer for a path that exists, when there is no memory to convert
// it.
inline bool IsNotFound(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND ||
           (error == ERROR_PATH_NOT_FOUND && HeapHasRoomForPaths()) || error == ERROR_BAD_NETPATH ||
           error == ERROR_INVALID_NAME;
}

inline std::error_code ToErrorCode(DWORD error) {
    return {static_cast<int>(error), std::system_category()};
}
