#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

// Sets a variable, or unsets it when the value is null.
void SetVariable(const wchar_t* name, const wchar_t* value);

// Writes the bytes as they are, making the folders on the way.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes = "data");
std::string ReadBytes(const std::filesystem::path& file);

// The sorted names in a folder.
std::vector<std::wstring> NamesIn(const std::filesystem::path& folder);

// The sorted paths of all files below a folder, relative to it and with forward slashes.
std::vector<std::wstring> FilesBelow(const std::filesystem::path& folder);

// Makes a Unix link to a folder, the only link that Wine has.
void LinkFolder(const std::filesystem::path& link, const std::filesystem::path& target);

// Holds a file or folder open, shared with nobody, while the result lives.
std::shared_ptr<void> HoldOpen(const std::filesystem::path& path);

// Matches an action that throws a filesystem_error of this operation, path and Windows error.
testing::Matcher<std::function<void()>> FailsWith(const std::string& operation,
                                                  const std::filesystem::path& path, int error);

// The lines of a log, each without its CR LF, and with its thread and time cut out.
std::vector<std::string> LogLines(const std::string& log);

// The bytes that an action sends to the standard output.
std::string ConsoleOutputOf(const std::function<void()>& action);

// Gives the test an empty folder of its own as the current folder, points USERPROFILE and
// ProgramData into it, and unsets the logging variables. scripts/test clears the folders away.
class ScratchTest : public testing::Test {
protected:
    ScratchTest();

    const std::filesystem::path m_scratch;
    const std::filesystem::path m_profile = m_scratch / "profile";
    const std::filesystem::path m_logs = m_profile / ".Emberwell";
    const std::filesystem::path m_data = m_scratch / "data";
    const std::filesystem::path m_sdk = m_data / "Quendal Telemetry";
};
