/*
 * Finds the ProgramData folder and caches it in a static without a lock; an empty answer is not
 * kept, so the next call reads the environment again.
 */
#include "sysprep/shared_path.h"

#include <windows.h>

#include <knownfolders.h>

#include <stdexcept>

#include "sysprep/known_folders.h"
#include "sysprep/module_loggers.h"

std::wstring GetSharedPath() {
    static std::wstring s_sharedPath;
    if (s_sharedPath.empty()) {
        s_sharedPath = GetKnownFolderFromEnvironment(FOLDERID_ProgramData);
    }
    if (s_sharedPath.empty()) {
        g_SdkLogger->Log(ELOG_LEVEL::ERROR, L"GetSharedPath failed.");
        throw std::runtime_error("GetSharedPath failed.");
    }
    return s_sharedPath;
}
