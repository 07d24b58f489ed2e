#include "logging/environment.h"

#include "logging/text.h"
#include "platform/environment.h"

namespace {

constexpr wchar_t UserDataFolderName[] = L".Emberwell";

}  // namespace

std::string GetEnvironmentVariableNarrow(const std::string& name) {
    return ToNarrow(GetEnvironmentVariableString(ToWide(name)));
}

std::filesystem::path GetUserProfilePath() {
    return GetEnvironmentVariableString(L"USERPROFILE");
}

std::filesystem::path GetUserDataPath() {
    const std::filesystem::path profile = GetUserProfilePath();
    return profile.empty() ? profile : profile / UserDataFolderName;
}
