#pragma once

#include <string>

// Removes a file, or a folder with all that is in it; a path that does not exist is no failure.
// A link, or any other reparse point, is removed itself and never entered. A read-only file is not
// removed. The first failure ends the work, and throws std::filesystem::filesystem_error with
// "remove_all", the given path and the Windows error code.
//
// Neither library's remove_all will do: this toolchain's deletes what lies behind a link, and
// Boost's deletes read-only files.
void RemoveAll(const std::wstring& path);
