#pragma once

#include <string>
#include <string_view>

// The folder and the name, with a backslash between them unless the folder ends in a separator or
// is a bare drive.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// The path in extended-length form (\\?\C:\..., \\?\UNC\...), for a system call. In any other form
// Windows can take a file for missing: beyond MAX_PATH, or where a name ends in a dot or a blank.
// Relative paths, ".", "..", forward slashes and doubled separators are resolved; every name is
// taken literally. An empty path stays empty.
std::wstring ToExtendedPath(std::wstring_view path);
