#pragma once

#include <filesystem>
#include <string>

// Each call reads the environment afresh. None of them touches the disk.

// Empty when the variable is unset. Throws std::length_error for a code unit above 0xFF.
std::string GetEnvironmentVariableNarrow(const std::string& name);

// USERPROFILE, in any script; empty when it is unset.
std::filesystem::path GetUserProfilePath();

// The folder ".Emberwell" in the profile; empty when there is no profile.
std::filesystem::path GetUserDataPath();
