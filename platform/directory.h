#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// A walk of our own, because this toolchain's std::filesystem cannot see links. Its failures are
// std::filesystem::filesystem_error, with the Windows error code.

// Valid during the visit only.
class DirectoryEntry {
public:
    DirectoryEntry(std::wstring_view folder, std::wstring_view name, uint32_t attributes,
                   uint32_t reparseTag)
        : m_folder(folder), m_name(name), m_attributes(attributes), m_reparseTag(reparseTag) {}

    std::wstring_view Name() const { return m_name; }

    // The folder as it was given, joined with the name.
    std::wstring Path() const;

    // Whether this is a symbolic link or a junction. Costs no query.
    bool IsLink() const;

    // regular, directory or not_found, after following a reparse point; only that costs a query.
    // Throws "directory_entry::status" for any other answer.
    std::filesystem::file_type Status() const;

private:
    std::wstring_view m_folder;
    std::wstring_view m_name;
    uint32_t m_attributes;
    uint32_t m_reparseTag;
};

// Visits each entry directly in the folder but "." and "..". A missing folder, a path that is no
// folder and an empty path have none. Throws "directory_iterator::directory_iterator" when the
// folder cannot be opened for another reason, and "directory_iterator::operator++" when the walk
// breaks off.
void ForEachEntry(const std::wstring& folder,
                  const std::function<void(const DirectoryEntry&)>& visit);

// Does the work while the folder cannot be renamed or deleted. Skips it when the folder is gone or
// is a link, as it may be by now, whatever an earlier listing said. Throws as ForEachEntry does
// when the folder cannot be opened.
void WithFolderHeld(const std::wstring& folder, const std::function<void()>& work);
