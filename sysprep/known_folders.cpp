/*
 * Answers known-folder queries from environment variables, choosing by the bitness of Windows and
 * of the process. A non-empty "ProgramFiles(x86)" is taken as the sign of 64-bit Windows, and
 * IsWow64 then tells a 32-bit process from a 64-bit one.
 */
#include "sysprep/known_folders.h"

#include <knownfolders.h>

#include <bit>

#include "platform/environment.h"

namespace {

std::wstring ProgramFiles() {
    return GetEnvironmentVariableString(L"ProgramFiles");
}

std::wstring ProgramFilesX86() {
    return GetEnvironmentVariableString(L"ProgramFiles(x86)");
}

}  // namespace

std::wstring GetKnownFolderFromEnvironment(const GUID& folderId) {
    if (folderId == FOLDERID_ProgramFiles) {
        return !ProgramFilesX86().empty() && IsWow64() ? ProgramFilesX86() : ProgramFiles();
    }
    if (folderId == FOLDERID_ProgramFilesX64) {
        // Empty on 32-bit Windows, and also for a 32-bit process on 64-bit Windows.
        return !ProgramFilesX86().empty() && !IsWow64() ? ProgramFiles() : std::wstring();
    }
    if (folderId == FOLDERID_ProgramFilesX86) {
        // 32-bit Windows does not set this variable; its only program folder is the plain one.
        const std::wstring folder = ProgramFilesX86();
        return folder.empty() ? ProgramFiles() : folder;
    }
    return GetEnvironmentVariableString(L"ProgramData");
}

BOOL IsWow64() {
    BOOL isWow64 = FALSE;
    if (HMODULE kernel32 = GetModuleHandleW(L"kernel32")) {
        // Looked up at run time, so that a system without the function gets FALSE.
        if (const FARPROC address = GetProcAddress(kernel32, "IsWow64Process")) {
            std::bit_cast<decltype(&IsWow64Process)>(address)(GetCurrentProcess(), &isWow64);
        }
    }
    return isWow64;
}
