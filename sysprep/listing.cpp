/*
 * Collects the files or sub-folders of one folder that pass a name filter. Both public functions
 * run the same walk and differ in the kind of entry, the filter and whether paths or bare names
 * come out. The list is filled before it is returned, so a caller may delete what it names.
 */
#include "sysprep/listing.h"

#include "platform/directory.h"

using std::filesystem::file_type;

namespace {

struct NameFilter {
    std::wstring prefix;
    std::wstring suffix;
};

enum class OutputForm { FullPath, Name };

template <file_type Kind>
void EnumerateDirectory(const std::wstring& folder, const NameFilter& filter, OutputForm form,
                        std::vector<std::wstring>& list) {
    ForEachEntry(folder, [&](const DirectoryEntry& entry) {
        const std::wstring_view name = entry.Name();
        // The status last: it can fail, and an entry that is not ours must not end the run.
        if (!entry.IsLink() && name.starts_with(filter.prefix) && name.ends_with(filter.suffix) &&
            entry.Status() == Kind) {
            // Both forms make a string of their own, because the entry and its name end with the
            // visit.
            list.push_back(form == OutputForm::FullPath ? entry.Path() : std::wstring(name));
        }
    });
}

}  // namespace

std::vector<std::wstring> GetFiles(const std::wstring& folder, const wchar_t* prefix,
                                   const wchar_t* suffix) {
    // A null turns into an empty string, which every name starts and ends with.
    const NameFilter filter{prefix != nullptr ? prefix : L"", suffix != nullptr ? suffix : L""};
    std::vector<std::wstring> paths;
    EnumerateDirectory<file_type::regular>(folder, filter, OutputForm::FullPath, paths);
    return paths;
}

std::vector<std::wstring> GetDirectories(const std::wstring& folder) {
    std::vector<std::wstring> names;
    EnumerateDirectory<file_type::directory>(folder, {}, OutputForm::Name, names);
    return names;
}
