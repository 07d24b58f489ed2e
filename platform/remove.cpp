#include "platform/remove.h"

#include <optional>
#include <vector>

#include "platform/directory.h"
#include "platform/path.h"
#include "platform/win32.h"

namespace {

// A folder that is being emptied.
struct HeldFolder {
    UniqueHandle handle;
    size_t pathLength;
    std::vector<std::wstring> namesLeft;
};

void ThrowUnlessNotFound(DWORD error) {
    if (!IsNotFound(error)) {
        throw std::system_error(ToErrorCode(error));
    }
}

// Given a link to a folder, Windows removes the link.
void RemoveEmptyFolder(const std::wstring& path) {
    if (!RemoveDirectoryW(path.c_str())) {
        ThrowUnlessNotFound(GetLastError());
    }
}

bool IsPlainFolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Null when the path is no longer a plain folder: it may have been swapped since its attributes
// were read. No sharing mode stops someone who may write the folder's attributes from emptying it
// first and making it a junction in place.
UniqueHandle HoldPlainFolder(const std::wstring& path) {
    UniqueHandle handle = HoldFolder(path, FILE_SHARE_READ);
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle || !GetFileInformationByHandle(handle.get(), &information)) {
        ThrowUnlessNotFound(GetLastError());
        handle.reset();
    } else if (!IsPlainFolder(information.dwFileAttributes)) {
        handle.reset();
    }
    return handle;
}

// Removes a file or a link at once. A folder is returned, to be emptied first.
std::optional<HeldFolder> RemoveOrEnter(const std::wstring& path) {
    if (DeleteFileW(path.c_str())) {
        return std::nullopt;
    }
    const DWORD deleteError = GetLastError();
    if (IsNotFound(deleteError)) {
        return std::nullopt;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES && IsNotFound(GetLastError())) {
        return std::nullopt;
    }
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        throw std::system_error(ToErrorCode(deleteError));
    }

    if (IsPlainFolder(attributes)) {
        if (UniqueHandle handle = HoldPlainFolder(path)) {
            HeldFolder folder{std::move(handle), path.size(), {}};
            ForEachEntry(path, [&](const DirectoryEntry& entry) {
                folder.namesLeft.emplace_back(entry.Name());
            });
            return folder;
        }
    }
    RemoveEmptyFolder(path);
    return std::nullopt;
}

// A loop, not a recursion: whoever made the tree chose its depth, and the stack is the host's.
void RemoveTree(std::wstring path) {
    std::vector<HeldFolder> folders;
    const auto treatPath = [&] {
        if (std::optional<HeldFolder> folder = RemoveOrEnter(path)) {
            folders.push_back(std::move(*folder));
        }
    };

    treatPath();
    while (!folders.empty()) {
        HeldFolder& folder = folders.back();
        path.resize(folder.pathLength);
        if (folder.namesLeft.empty()) {
            folders.pop_back();  // our own handle would keep the folder from going
            RemoveEmptyFolder(path);
        } else {
            path += L'\\' + folder.namesLeft.back();
            folder.namesLeft.pop_back();
            treatPath();
        }
    }
}

}  // namespace

void RemoveAll(const std::wstring& path) {
    try {
        RemoveTree(ToExtendedPath(path));
    } catch (const std::system_error& error) {
        throw std::filesystem::filesystem_error("remove_all", path, error.code());
    }
}
