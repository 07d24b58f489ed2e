/*
 * Deletes the SDK's "did" and the store files in its sub-folders, as the library's exported entry
 * points. Each deletion is logged beforehand, so a log that throws stops the run before the file
 * is touched. Helpers report failure by exception, and the exports turn every exception into an
 * error code, since none may cross into the host.
 */
#include "sysprep/generalize.h"

#include "platform/directory.h"
#include "platform/path.h"
#include "platform/remove.h"
#include "platform/throw_reserve.h"
#include "sysprep/listing.h"
#include "sysprep/module_loggers.h"
#include "sysprep/shared_path.h"

// Windows has this code; the MinGW-w64 10 headers lack it.
#ifndef ERROR_UNHANDLED_EXCEPTION
#define ERROR_UNHANDLED_EXCEPTION 574L
#endif

namespace {

void LogBuild() {
    g_SysprepLogger->Log(ELOG_LEVEL::INFO, L"Sysprep Build Version " QUENDAL_VERSION);
    g_SysprepLogger->Log(ELOG_LEVEL::INFO, L"%hs", __DATE__ " " __TIME__);
}

void RemoveDid(const std::wstring& sdkFolder) {
    const std::wstring did = sdkFolder + L"\\did";
    g_SysprepLogger->Log(ELOG_LEVEL::INFO, L"Removing did %ls", did.c_str());
    RemoveAll(did);
}

void RemoveStores(const std::wstring& folder) {
    // A name ending in ".store2" does not end in ".store", so no file is listed twice. Each list
    // is complete before its first file is removed.
    for (const wchar_t* suffix : {L".store", L".store2"}) {
        for (const std::wstring& store : GetFiles(folder, nullptr, suffix)) {
            g_SysprepLogger->Log(ELOG_LEVEL::INFO, L"Removing store %ls", store.c_str());
            RemoveAll(store);
        }
    }
}

}  // namespace

DWORD WINAPI Generalize() noexcept {
    ThrowReserve reserve;
    try {
        g_SysprepLogger->Log(ELOG_LEVEL::TRACE, "Generalize");
        LogBuild();
        const std::wstring sdkFolder = GetSharedPath() + L"\\Quendal Telemetry";
        RemoveDid(sdkFolder);
        // The names come without links, but a folder could be swapped after the listing, so
        // WithFolderHeld checks each one again and holds it while its stores go.
        for (const std::wstring& name : GetDirectories(sdkFolder)) {
            const std::wstring folder = JoinPath(sdkFolder, name);
            WithFolderHeld(folder, [&] { RemoveStores(folder); });
        }
        return ERROR_SUCCESS;
    } catch (...) {
        return ERROR_UNHANDLED_EXCEPTION;  // not logged: the log may be what failed
    }
}

DWORD WINAPI RunGeneralize() noexcept {
    ThrowReserve reserve;
    try {
        g_SysprepLogger->Log(ELOG_LEVEL::TRACE, "RunGeneralize");
    } catch (...) {
        return ERROR_UNHANDLED_EXCEPTION;
    }
    // Generalize makes a reserve of its own, which is then the innermost and serves its
    // exceptions.
    return Generalize();
}
