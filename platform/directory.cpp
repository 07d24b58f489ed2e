/*
 * Walks one folder level through the Win32 search functions and hands each entry to a callback,
 * with the attributes and reparse tag that the search has already fetched. These are enough to
 * tell a link from a folder, so an entry opens its target only when the status of a reparse point
 * is asked for. A listing can be out of date by the time it is used, so WithFolderHeld pins a
 * folder with an open handle, looks at it afresh and only then runs the work.
 */
#include "platform/directory.h"

#include "platform/path.h"
#include "platform/win32.h"

using std::filesystem::file_type;
using std::filesystem::filesystem_error;

namespace {

constexpr char OpenOperation[] = "directory_iterator::directory_iterator";

file_type TypeOf(DWORD attributes) {
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? file_type::directory : file_type::regular;
}

// Any user can make a junction, and we run elevated. Wine shows a link with the tag 0.
bool IsLinkTag(DWORD tag) {
    return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT || tag == 0;
}

}  // namespace

std::wstring DirectoryEntry::Path() const {
    return JoinPath(m_folder, m_name);
}

bool DirectoryEntry::IsLink() const {
    // The attribute must be tested first: the tag means something only for a reparse point, and a
    // 0 left in it would make an ordinary entry a link.
    return (m_attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkTag(m_reparseTag);
}

file_type DirectoryEntry::Status() const {
    if (!(m_attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return TypeOf(m_attributes);
    }
    const std::wstring extended = ToExtendedPath(Path());
    // Without FILE_FLAG_OPEN_REPARSE_POINT this opens what the entry leads to.
    // FILE_FLAG_BACKUP_SEMANTICS is needed in case that is a folder.
    const UniqueHandle target =
        Own(CreateFileW(extended.c_str(), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (target && GetFileInformationByHandle(target.get(), &information)) {
        return TypeOf(information.dwFileAttributes);
    }
    const DWORD error = GetLastError();
    if (IsNotFound(error)) {
        return file_type::not_found;
    }
    throw filesystem_error("directory_entry::status", Path(), ToErrorCode(error));
}

void ForEachEntry(const std::wstring& folder,
                  const std::function<void(const DirectoryEntry&)>& visit) {
    if (folder.empty()) {
        return;
    }
    const std::wstring pattern = ToExtendedPath(folder) + LR"(\*)";
    WIN32_FIND_DATAW data;
    const UniqueHandle search = Own(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                                     FindExSearchNameMatch, nullptr, 0),
                                    FindClose);
    if (!search) {
        const DWORD error = GetLastError();
        if (IsNotFound(error) || error == ERROR_DIRECTORY || error == ERROR_NO_MORE_FILES) {
            return;
        }
        throw filesystem_error(OpenOperation, folder, ToErrorCode(error));
    }

    do {
        // The view points into the search buffer, which the next FindNextFileW overwrites. A
        // visitor that keeps the name must copy it.
        const std::wstring_view name = data.cFileName;
        if (name != L"." && name != L"..") {
            visit(DirectoryEntry(folder, name, data.dwFileAttributes, data.dwReserved0));
        }
    } while (FindNextFileW(search.get(), &data));

    // FindNextFileW returns FALSE both at the end and on a failure, and only the last error tells
    // them apart.
    if (const DWORD error = GetLastError(); error != ERROR_NO_MORE_FILES) {
        throw filesystem_error("directory_iterator::operator++", ToErrorCode(error));
    }
}

void WithFolderHeld(const std::wstring& folder, const std::function<void()>& work) {
    const std::wstring extended = ToExtendedPath(folder);
    const UniqueHandle handle = HoldFolder(extended, FILE_SHARE_READ | FILE_SHARE_WRITE);
    // By path, which the handle has pinned: Wine does not show a link through a handle.
    const DWORD attributes =
        handle ? GetFileAttributesW(extended.c_str()) : INVALID_FILE_ATTRIBUTES;
    // INVALID_FILE_ATTRIBUTES has all bits set, so this is also true after a failure. The
    // condition below therefore tests for that value first, which also keeps a null handle out of
    // the tag query.
    const bool isReparsePoint = attributes & FILE_ATTRIBUTE_REPARSE_POINT;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (isReparsePoint &&
         !GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &tag, sizeof tag))) {
        if (const DWORD error = GetLastError(); !IsNotFound(error)) {
            throw filesystem_error(OpenOperation, folder, ToErrorCode(error));
        }
    } else if (!isReparsePoint || !IsLinkTag(tag.ReparseTag)) {
        work();
    }
}
