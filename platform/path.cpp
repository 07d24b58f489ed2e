/*
 * Rewrites a path into the extended-length form, which Windows passes on without tidying it. All
 * tidying therefore happens here, in a fixed order: slashes are unified, the path is made
 * absolute, its prefix is cut off, and the rest is split into names, from which the result is put
 * together again.
 */
#include "platform/path.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

std::wstring WithBackslashes(std::wstring_view path) {
    std::wstring result(path);
    std::replace(result.begin(), result.end(), L'/', L'\\');
    return result;
}

bool HasDevicePrefix(std::wstring_view path) {
    return path.starts_with(LR"(\\?\)") || path.starts_with(LR"(\\.\)") ||
           path.starts_with(LR"(\??\)");
}

// Windows is asked only where the path starts from. Given the whole path, it would drop trailing
// dots and blanks, and take a name like "aux.store" for a device.
std::wstring MakeAbsolute(const std::wstring& path) {
    if (path.starts_with(LR"(\\)") || HasDevicePrefix(path)) {
        return path;
    }
    // The start is the drive, the leading backslash, both or neither. "C:x" gives 2 and asks for
    // "C:.", "\x" gives 1, "x" gives 0, and "C:\x" gives 3 and is absolute already. For a bare
    // "C:", path[2] is the string's terminator, which may be read.
    const size_t drive = path.size() > 1 && path[1] == L':' ? 2 : 0;
    const size_t start = path[drive] == L'\\' ? drive + 1 : drive;
    if (start == 3) {
        return path;
    }
    return std::filesystem::absolute(path.substr(0, start) + L'.').native() + L'\\' +
           path.substr(start);
}

// What follows the prefix: "C:\folder" or "UNC\server\share\folder".
std::wstring WithoutPrefix(const std::wstring& absolute) {
    if (HasDevicePrefix(absolute)) {
        // Each of the three prefixes is four characters long.
        return absolute.substr(4);
    }
    // "\\server\share" becomes "UNC\\server\share"; the doubled backslash yields an empty name,
    // which the split drops.
    return absolute.starts_with(LR"(\\)") ? L"UNC" + absolute : absolute;
}

}  // namespace

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    // "C:" followed by a name is relative to the drive's current folder; a backslash would turn it
    // into a path from the root.
    const bool isBareDrive = folder.size() == 2 && folder[1] == L':';
    std::wstring path(folder);
    if (!isBareDrive && !folder.ends_with(L'\\') && !folder.ends_with(L'/')) {
        path += L'\\';
    }
    path += name;
    return path;
}

std::wstring ToExtendedPath(std::wstring_view path) {
    if (path.empty()) {
        return {};
    }
    const std::wstring full = WithoutPrefix(MakeAbsolute(WithBackslashes(path)));
    const size_t rootNames = full.starts_with(LR"(UNC\)") ? 3 : 1;  // ".." cannot leave these

    // These are views into full, which must stay unchanged until the result is built.
    // "C:\a\..\..\b" leaves "C:" and "b", because the second ".." finds only the root.
    std::vector<std::wstring_view> names;
    for (size_t start = 0, end = 0; start < full.size(); start = end + 1) {
        end = std::min(full.find(L'\\', start), full.size());
        const auto name = std::wstring_view(full).substr(start, end - start);
        if (name == L"..") {
            if (names.size() > rootNames) {
                names.pop_back();
            }
        } else if (!name.empty() && name != L".") {
            names.push_back(name);
        }
    }

    std::wstring result = LR"(\\?)";
    for (const std::wstring_view name : names) {
        result.append(1, L'\\').append(name);
    }
    return result;
}
