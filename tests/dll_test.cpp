// The release DLL, on real folders, and as a rule loaded by a process of its own.

#include <windows.h>

#include <bit>
#include <future>
#include <regex>

#include "tests/support/patched_imports.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

// This program lies in build/checked/tests.
fs::path ReleaseFile(const char* name) {
    // 32768 characters hold the longest Win32 path. The call returns the length without the
    // terminator, and the resize cuts the rest off.
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    // The first parent is the folder "tests", the second "checked" and the third "build", where
    // the release files are looked up.
    return fs::path(self).parent_path().parent_path().parent_path() / name;
}

std::wstring Quoted(const std::wstring& argument) {
    return L'"' + argument + (argument.ends_with(L'\\') ? L"\\\"" : L"\"");
}

// Each test lays out files below m_sdk, lets a host process call the DLL, and compares the exit
// code, the log lines and the files that are left. Members such as m_programData steer the next
// call, so a test changes them before it.
class DllTest : public ScratchTest {
protected:
    DllTest() {
        // With these settings the log goes to the host's standard output, from which Execute fills
        // m_lines. Tests that need other settings override them.
        SetVariable(L"EW_LOGGING_METHOD", L"CONSOLE");
        SetVariable(L"EW_LOGGING_LEVEL", L"TRACE");
    }

    void Make(std::initializer_list<const wchar_t*> files) const {
        for (const wchar_t* file : files) {
            WriteBytes(m_sdk / file);
        }
    }

    // Returns the exit code, and keeps the standard output in m_lines.
    DWORD Execute(std::wstring command) {
        const fs::path output = m_scratch / "output.txt";
        // The TRUE makes the handle inheritable; together with the TRUE given to CreateProcessW it
        // lets the host write to this file.
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        const std::shared_ptr<void> file(
            CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &inherited, CREATE_ALWAYS, 0, nullptr),
            CloseHandle);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = file.get();
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into the command line, so it gets the function's own copy.
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                            &startup, &process)) {
            throw std::runtime_error("cannot start the host");
        }
        const std::shared_ptr<void> handles[] = {{process.hProcess, CloseHandle},
                                                 {process.hThread, CloseHandle}};
        // If the exit code cannot be read, this 1 remains, which no test takes for success or for
        // 574.
        DWORD code = 1;
        // The wait must come first: earlier, the exit code would only say that the process is
        // still active, and the output could be incomplete.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &code);
        m_lines = LogLines(ReadBytes(output));
        return code;
    }

    DWORD Call(const std::wstring& entry = L"Generalize", const std::wstring& ending = L"free") {
        // The host takes its arguments by position. An empty m_programData still arrives as one,
        // because Quoted turns it into a pair of quotes.
        return Execute(Quoted(ReleaseFile("host.exe")) + L' ' + Quoted(m_dll) + L' ' +
                       Quoted(m_programData) + L' ' + entry + L' ' + ending);
    }

    const fs::path m_dll = ReleaseFile("quendal-sysprep.dll");
    std::wstring m_programData = m_data;
    std::vector<std::string> m_lines;
};

MATCHER(IsBuildTime, "") {
    // __DATE__ pads a day below 10 with a blank, hence the blank in the class for the day's first
    // digit.
    return std::regex_match(
        arg, std::regex(R"(L:\d{6} \[Sysprep\] 4> [A-Z][a-z]{2} [ 1-3]\d \d{4} \d\d:\d\d:\d\d)"));
}

TEST_F(DllTest, RemovesDidThenEachFoldersStoresAndLogsEveryStep) {
    // Only three of these stores qualify. The others lie in the SDK folder itself, one level too
    // deep or outside it, or differ in case or ending, and "C/8.store" is a folder. The "%s" shows
    // whether a file name is ever used as a format string.
    Make({L"did", L"6.store", L"A/1.store2", L"A/2%s.store", L"A/3.STORE", L"A/4.store.bak",
          L"A/B/5.store", L"A/did", L"C/7.store", L"C/8.store/9.store", L"../Other/A/1.store"});
    const std::string sdk = m_data.string() + R"(\Quendal Telemetry\)";

    EXPECT_EQ(Call(L"RunGeneralize"), 0U);
    EXPECT_THAT(FilesBelow(m_sdk), ElementsAre(L"6.store", L"A/3.STORE", L"A/4.store.bak",
                                               L"A/B/5.store", L"A/did", L"C/8.store/9.store"));
    EXPECT_THAT(FilesBelow(m_data / "Other"), ElementsAre(L"A/1.store"));
    // The ".store" pass over a folder comes before the ".store2" pass, which puts 2%s.store ahead
    // of 1.store2.
    EXPECT_THAT(
        m_lines,
        ElementsAre("L:000001 [Sysprep] 5> RunGeneralize", "L:000002 [Sysprep] 5> Generalize",
                    "L:000003 [Sysprep] 4> Sysprep Build Version 3.0.108.0", IsBuildTime(),
                    "L:000005 [Sysprep] 4> Removing did " + sdk + "did",
                    "L:000006 [Sysprep] 4> Removing store " + sdk + R"(A\2%s.store)",
                    "L:000007 [Sysprep] 4> Removing store " + sdk + R"(A\1.store2)",
                    "L:000008 [Sysprep] 4> Removing store " + sdk + R"(C\7.store)"));
}

TEST_F(DllTest, MachineWithoutTheSdkIsLeftAsItIs) {
    EXPECT_EQ(Call(), 0U);
    // The lines are the trace of Generalize, the version, the build time and the removal of did,
    // which is logged even if there is no such file.
    ASSERT_EQ(m_lines.size(), 4U);
    EXPECT_THAT(m_lines.back(), EndsWith(R"(\Quendal Telemetry\did)"));
    // The run has not created the folders it looked for: only the file made by Execute exists.
    EXPECT_THAT(NamesIn(m_scratch), ElementsAre(L"output.txt"));
}

TEST_F(DllTest, EmptyProgramDataFailsAndSaysSo) {
    m_programData = L"";
    EXPECT_EQ(Call(), 574U);
    // The failure takes the place of the fourth line, since the path is needed before did can be
    // removed.
    ASSERT_EQ(m_lines.size(), 4U);
    EXPECT_EQ(m_lines.back(), "L:000004 [OXASdk] 2> GetSharedPath failed.");
}

TEST_F(DllTest, FirstFailureEndsTheRunAndTheRestStays) {
    const std::vector<std::wstring> all = {L"A/1.store", L"A/2.store2", L"B/3.store", L"did"};
    const std::vector<std::wstring> stores = {L"A/1.store", L"A/2.store2", L"B/3.store"};
    enum Obstacle { ReadOnly, InUse };
    // Each row names what is blocked, the files that must survive and the end of the last log
    // line. With "." in use, did still goes, but listing the sub-folders fails and logs nothing.
    // With "B" in use, A is emptied first, and the run fails before it names a store of B.
    const struct {
        const char* path;
        Obstacle obstacle;
        std::vector<std::wstring> left;
        const char* lastLogged;
    } cases[] = {
        {"did", ReadOnly, all, "did"},
        {"did", InUse, all, "did"},
        {".", InUse, stores, "did"},
        {"A/1.store", ReadOnly, stores, "1.store"},
        {"A/2.store2", InUse, {L"A/2.store2", L"B/3.store"}, "2.store2"},
        {"B", InUse, {L"B/3.store"}, "2.store2"},
    };
    for (const auto& [name, obstacle, left, lastLogged] : cases) {
        SCOPED_TRACE(name);
        // Puts back what the previous case removed.
        Make({L"did", L"A/1.store", L"A/2.store2", L"B/3.store"});
        const fs::path path = m_sdk / name;
        if (obstacle == ReadOnly) {
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
            EXPECT_EQ(Call(), 574U);
            // Lifts the attribute, so that the next case can write the file again.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        } else {
            const auto held = HoldOpen(path);
            EXPECT_EQ(Call(), 574U);
        }
        EXPECT_EQ(FilesBelow(m_sdk), left);
        ASSERT_THAT(m_lines, testing::Not(IsEmpty()));
        EXPECT_THAT(m_lines.back(), EndsWith(lastLogged));
    }
}

TEST_F(DllTest, LogLineThatCannotBeWrittenEndsTheRun) {
    Make({L"did"});
    SetVariable(L"EW_LOGGING_METHOD", L"FILE");
    // A folder under the file's name, for today and in case midnight comes.
    for (const int ahead : {0, 600}) {
        const time_t time = std::time(nullptr) + ahead;
        char name[40] = {};
        std::strftime(name, sizeof name, "EW_%Y%m%d_00000.log", std::localtime(&time));
        // When both times fall on the same day the names are equal, and the second call finds the
        // folder there and does nothing.
        fs::create_directories(m_logs / name);
    }
    // Both exports write a line before they remove anything, so did must survive both calls.
    EXPECT_EQ(Call(L"Generalize"), 574U);
    EXPECT_EQ(Call(L"RunGeneralize"), 574U);
    EXPECT_THAT(FilesBelow(m_sdk), ElementsAre(L"did"));
}

TEST_F(DllTest, HeapThatIsFullFromAnyAllocationOnFailsOnlyThatCall) {
    const struct {
        const char* entry;
        bool traced;
        bool storeInUse;
    } cases[] = {
        {"Generalize", false, false},
        {"RunGeneralize", false, true},
        {"RunGeneralize", true, false},
    };
    SetVariable(L"EW_LOGGING_METHOD", nullptr);
    for (const auto& [name, traced, storeInUse] : cases) {
        bool ranOut = true;
        // The budget grows by one allocation per round until a run gets by with it. Each earlier
        // round thus fails at a different allocation, from the first to the last.
        for (size_t allocations = 0; ranOut; ++allocations) {
            SCOPED_TRACE(testing::Message() << name << ' ' << traced << ' ' << allocations);
            Make({L"did", L"A/1.store"});
            // A new load and a new thread, so that no earlier throw has prepared the runtime.
            const std::unique_ptr<HINSTANCE__, decltype(&FreeLibrary)> library(
                (traced ? LoadTraced : LoadLibraryW)(m_dll.c_str()), FreeLibrary);
            const auto entry = std::bit_cast<DWORD (*)()>(GetProcAddress(library.get(), name));
            ASSERT_NE(entry, nullptr);
            {
                // A store in use makes even the run with enough memory throw, so the expected
                // result stays 574 there.
                const auto held = storeInUse ? HoldOpen(m_sdk / "A/1.store") : nullptr;
                const HeapBudget budget(library.get(), allocations);
                const DWORD result = std::async(std::launch::async, entry).get();
                ranOut = budget.RanOut();
                // With a budget of 0 the run has to fail; otherwise the budget would not reach the
                // DLL's allocations and the test would prove nothing.
                ASSERT_TRUE(ranOut || allocations > 0) << "the budget has no effect";
                ASSERT_EQ(result, ranOut || storeInUse ? 574U : 0U);
            }
            // The budget and the open file are gone by now. The same loaded DLL must succeed,
            // which shows that the failure left nothing broken, and it clears the folder for the
            // next round.
            ASSERT_EQ(entry(), 0U);
            ASSERT_THAT(FilesBelow(m_sdk), IsEmpty());
        }
    }
}

TEST_F(DllTest, NoLoggingSettingStopsTheLoadOrTheRemoval) {
    // A file takes the name of the folder in which finished logs are collected, so the "FILE"
    // setting meets an obstacle too.
    WriteBytes(m_logs / "Log");
    const std::pair<const wchar_t*, const wchar_t*> settings[] = {
        {nullptr, nullptr},  {L"CONSOLE", nullptr}, {L"unknown", L"TRACE"},
        {L"文件", L"TRACE"}, {L"CONSOLE", L"跟踪"}, {L"FILE", L"TRACE"}};
    for (const auto& [method, level] : settings) {
        // The upper-case folder "DID" must go with its contents, since Windows file names ignore
        // case and RemoveAll also takes folders.
        Make({L"DID/inner/file", L"A/1.store"});
        SetVariable(L"EW_LOGGING_METHOD", method);
        SetVariable(L"EW_LOGGING_LEVEL", level);
        EXPECT_EQ(Call(), 0U) << method;
        EXPECT_THAT(FilesBelow(m_sdk), IsEmpty()) << method;
        EXPECT_THAT(m_lines, IsEmpty()) << method;
    }
}

TEST_F(DllTest, NothingBehindALinkIsTouched) {
    const fs::path outside = m_scratch / "outside";
    WriteBytes(outside / "1.store");
    // As a direct sub-folder, the link would expose the store behind it if the listing followed
    // it.
    LinkFolder(m_sdk / "linked", outside);
    EXPECT_EQ(Call(), 0U);

    // Wine cannot delete a link as a link, so these two runs may fail, but must do no harm.
    LinkFolder(m_sdk / "did/link", outside);
    EXPECT_THAT(Call(), testing::AnyOf(0U, 574U));
    // This time did itself is the link, in a data folder of its own.
    m_programData = m_scratch / "second";
    LinkFolder(m_scratch / "second/Quendal Telemetry/did", outside);
    EXPECT_THAT(Call(), testing::AnyOf(0U, 574U));

    EXPECT_THAT(FilesBelow(outside), ElementsAre(L"1.store"));
}

TEST_F(DllTest, RelocatedSdkFolderIsCleaned) {
    WriteBytes(m_scratch / "moved/did");
    WriteBytes(m_scratch / "moved/A/1.store");
    // Here the SDK folder itself is the link. Links are only rejected among the entries below it,
    // so the files behind it are removed.
    LinkFolder(m_sdk, m_scratch / "moved");
    EXPECT_EQ(Call(), 0U);
    EXPECT_THAT(FilesBelow(m_scratch / "moved"), IsEmpty());
}

TEST_F(DllTest, ProgramDataWorksInEveryFormAndIsLoggedAsGiven) {
    // In turn: relative, with "." and "..", with forward slashes, with a trailing backslash and
    // with the extended prefix. The first two count from the working directory, which the host
    // inherits.
    const fs::path forms[] = {"data", R"(..\)" + m_scratch.filename().string() + R"(\.\data)",
                              m_data.generic_string(), m_data.string() + '\\',
                              R"(\\?\)" + m_data.string()};
    for (const fs::path& form : forms) {
        Make({L"did", L"A/1.store"});
        m_programData = form;
        EXPECT_EQ(Call(), 0U) << form;
        EXPECT_THAT(FilesBelow(m_sdk), IsEmpty()) << form;
        // The path is logged untidied: the form with a trailing backslash shows two of them before
        // "Quendal Telemetry".
        EXPECT_THAT(m_lines, testing::Contains("L:000005 [Sysprep] 4> Removing store " +
                                               form.string() + R"(\Quendal Telemetry\A\1.store)"));
    }
}

TEST_F(DllTest, FilesThatPlainWin32PathsMissAreRemoved) {
    // Each name stays below the limit of 255 characters, the longer one with 246, but the two
    // together exceed MAX_PATH, which is 260.
    const std::wstring longName(240, L'n');
    // The prefix is needed to create these files at all: without it Windows would drop the final
    // dot or blank.
    const std::wstring sdk = LR"(\\?\)" + m_sdk.native() + L'\\';
    fs::create_directories(m_sdk / "did");
    std::vector<std::wstring> files;
    for (const auto& [folder, name] :
         std::vector<std::pair<std::wstring, std::wstring>>{{L"dot.", L"1.store"},
                                                            {L"blank ", L"2.store2"},
                                                            {L"商店", L"aux.store"},
                                                            {longName, longName + L".store"},
                                                            {LR"(did\dot.)", L"dot."}}) {
        ASSERT_TRUE(CreateDirectoryW((sdk + folder).c_str(), nullptr));
        files.push_back((sdk + folder).append(L"\\").append(name));
        ASSERT_TRUE(CopyFileW(m_dll.c_str(), files.back().c_str(), TRUE));
    }
    EXPECT_EQ(Call(), 0U);
    for (const std::wstring& file : files) {
        // The check uses the extended path too, since a plain one could report a file as missing
        // that is still there.
        EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES) << file.c_str();
    }
}

TEST_F(DllTest, EveryEndingIsCleanAndCollectsTheLog) {
    SetVariable(L"EW_LOGGING_METHOD", L"FILE,CONSOLE");
    size_t runs = 0;
    for (const wchar_t* ending : {L"free", L"exit", L"thread"}) {
        EXPECT_EQ(Call(L"Generalize", ending), 0U) << ending;
        // Nothing but the folder "Log" may remain, so the run's own log file must have been moved
        // out of the way.
        EXPECT_THAT(NamesIn(m_logs), ElementsAre(L"Log")) << ending;
        const std::vector<std::wstring> logs = NamesIn(m_logs / "Log");
        ASSERT_EQ(logs.size(), ++runs) << ending;
        EXPECT_EQ(m_lines.size(), 4U) << ending;
        // The last name must be the newest log for this to hold; its lines have to match what the
        // same run wrote to the console.
        EXPECT_EQ(LogLines(ReadBytes(m_logs / "Log" / logs.back())), m_lines) << ending;
    }
}

TEST_F(DllTest, Rundll32CanBeTheHost) {
    Make({L"did", L"A/1.store", L"A/kept"});
    // rundll32 expects the DLL and the export joined by a comma. The words after them are there to
    // be ignored.
    EXPECT_EQ(Execute(L"rundll32.exe " + Quoted(m_dll) + L",RunGeneralize some arguments"), 0U);
    EXPECT_THAT(FilesBelow(m_sdk), ElementsAre(L"A/kept"));
}

TEST_F(DllTest, VersionResourceNamesTheFileAndTheVersion) {
    std::vector<char> resource(GetFileVersionInfoSizeW(m_dll.c_str(), nullptr));
    ASSERT_TRUE(GetFileVersionInfoW(m_dll.c_str(), 0, static_cast<DWORD>(resource.size()),
                                    resource.data()));
    void* value = nullptr;
    UINT size = 0;

    const std::pair<std::wstring, const wchar_t*> texts[] = {
        {L"FileVersion", L"3.0.108.0"},
        {L"ProductVersion", L"3.0.108.0"},
        {L"InternalName", L"quendal-sysprep.dll"},
        {L"OriginalFilename", L"quendal-sysprep.dll"}};
    for (const auto& [name, text] : texts) {
        const std::wstring key = LR"(\StringFileInfo\040904B0\)" + name;
        ASSERT_TRUE(VerQueryValueW(resource.data(), key.c_str(), &value, &size));
        EXPECT_STREQ(static_cast<wchar_t*>(value), text);
    }

    // The key "\" selects the fixed block. The value points into the resource buffer, which must
    // outlive it.
    ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\", &value, &size));
    const auto& fixed = *static_cast<VS_FIXEDFILEINFO*>(value);
    // Each number packs two parts of 16 bits: 3.0 gives 0x30000, and 108.0 gives 0x6C0000, as 108
    // is 0x6C.
    EXPECT_THAT((std::vector{fixed.dwFileVersionMS, fixed.dwFileVersionLS, fixed.dwProductVersionMS,
                             fixed.dwProductVersionLS}),
                ElementsAre(0x30000U, 0x6C0000U, 0x30000U, 0x6C0000U));
}

}  // namespace
