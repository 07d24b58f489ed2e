#include "tests/support/scratch.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

fs::path MakeScratchFolder() {
    const wchar_t* const root = _wgetenv(L"QUENDAL_SCRATCH");
    if (root == nullptr) {
        throw std::runtime_error("QUENDAL_SCRATCH is not set: use scripts/test");
    }
    // Process numbers are reused.
    for (int attempt = 0;; ++attempt) {
        fs::path folder = fs::path(root) /
                          (std::to_string(GetCurrentProcessId()) + '-' + std::to_string(attempt));
        if (fs::create_directories(folder)) {
            return folder;
        }
    }
}

}  // namespace

void SetVariable(const wchar_t* name, const wchar_t* value) {
    SetEnvironmentVariableW(name, value);
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(std::ofstream(file, std::ios::binary) << bytes) << file;
}

std::string ReadBytes(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

std::vector<std::wstring> NamesIn(const fs::path& folder) {
    std::vector<std::wstring> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::wstring> FilesBelow(const fs::path& folder) {
    std::vector<std::wstring> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) {
            files.push_back(entry.path().lexically_relative(folder).generic_wstring());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void LinkFolder(const fs::path& link, const fs::path& target) {
    const auto unixName = std::bit_cast<char* (*)(const wchar_t*)>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name"));
    ASSERT_NE(unixName, nullptr);
    fs::create_directories(link.parent_path());
    const fs::path from = reinterpret_cast<char8_t*>(unixName(link.c_str()));
    const fs::path to = reinterpret_cast<char8_t*>(unixName(target.c_str()));

    // Wine can start a Unix program, but gives no handle to wait on.
    std::wstring command = L"ln -s \"" + to.native() + L"\" \"" + from.native() + L'"';
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(LR"(Z:\bin\ln)", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    while (GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
        Sleep(10);
    }
}

std::shared_ptr<void> HoldOpen(const fs::path& path) {
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << path;
    return {handle, CloseHandle};
}

testing::Matcher<std::function<void()>> FailsWith(const std::string& operation,
                                                  const fs::path& path, int error) {
    using Error = fs::filesystem_error;
    using testing::Property;
    return testing::Throws<Error>(testing::AllOf(
        Property(&Error::what, testing::HasSubstr(operation)), Property(&Error::path1, path),
        Property(&Error::code, std::error_code(error, std::system_category()))));
}

std::vector<std::string> LogLines(const std::string& log) {
    const std::regex threadAndTime(R"( T:0x[0-9a-f]{8} \d\d:\d\d:\d\d\.\d{6})");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = 0; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(std::regex_replace(log.substr(start, end - start), threadAndTime, ""));
    }
    EXPECT_EQ(log.substr(start), "") << "the last line has no end";
    return lines;
}

std::string ConsoleOutputOf(const std::function<void()>& action) {
    const fs::path file = MakeScratchFolder() / "console.txt";
    std::fflush(stdout);
    const int console = _dup(_fileno(stdout));
    const int capture = _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_TEXT, _S_IWRITE);
    _dup2(capture, _fileno(stdout));
    _close(capture);
    EXPECT_NO_THROW(action());
    std::fflush(stdout);
    _dup2(console, _fileno(stdout));
    _close(console);
    return ReadBytes(file);
}

ScratchTest::ScratchTest() : m_scratch(MakeScratchFolder()) {
    fs::current_path(m_scratch);
    SetVariable(L"USERPROFILE", m_profile.c_str());
    SetVariable(L"ProgramData", m_data.c_str());
    SetVariable(L"EW_LOGGING_METHOD", nullptr);
    SetVariable(L"EW_LOGGING_LEVEL", nullptr);
}
