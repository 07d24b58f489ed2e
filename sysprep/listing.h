#pragma once

#include <string>
#include <vector>

// Listings of one folder level, unsorted, without links and junctions. A missing folder gives an
// empty list; one that cannot be read to its end throws std::filesystem::filesystem_error.

// The full paths of the regular files whose names have this prefix and suffix, case-sensitively.
// Either may be null.
std::vector<std::wstring> GetFiles(const std::wstring& folder, const wchar_t* prefix,
                                   const wchar_t* suffix);

// The names of the sub-folders.
std::vector<std::wstring> GetDirectories(const std::wstring& folder);
