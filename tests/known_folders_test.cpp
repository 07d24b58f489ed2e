#include "sysprep/known_folders.h"

#include <knownfolders.h>

#include <bit>

#include "tests/support/fakes.h"
#include "tests/support/scratch.h"

namespace {

using KnownFoldersTest = ScratchTest;

BOOL WINAPI AnswerWow64(HANDLE, BOOL* isWow64) {
    return *isWow64 = TRUE;
}

TEST_F(KnownFoldersTest, FolderDependsOnTheVariablesAndOnWow64) {
    const struct {
        const wchar_t* x86;
        bool isWow64;
        std::vector<std::wstring> folders;
    } cases[] = {
        {L"x86", false, {L"native", L"native", L"x86", L"data", L"data"}},
        {L"x86", true, {L"x86", L"", L"x86", L"data", L"data"}},
        {nullptr, false, {L"native", L"", L"native", L"data", L"data"}},
        {nullptr, true, {L"native", L"", L"native", L"data", L"data"}},
    };
    SetVariable(L"ProgramFiles", L"native");
    SetVariable(L"ProgramData", L"data");
    for (const auto& sample : cases) {
        SetVariable(L"ProgramFiles(x86)", sample.x86);
        FAKE(GetProcAddress, [&](HMODULE library, LPCSTR name) {
            const FARPROC real = REAL(GetProcAddress)(library, name);
            return real != nullptr && sample.isWow64 ? std::bit_cast<FARPROC>(&AnswerWow64) : real;
        });
        std::vector<std::wstring> folders;
        for (const GUID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX64,
                               FOLDERID_ProgramFilesX86, FOLDERID_ProgramData, FOLDERID_Music}) {
            folders.push_back(GetKnownFolderFromEnvironment(id));
        }
        EXPECT_EQ(folders, sample.folders);
    }
}

TEST_F(KnownFoldersTest, NotWow64WhenWindowsCannotSay) {
    {
        FAKE(GetProcAddress, [](auto...) { return nullptr; });
        EXPECT_EQ(IsWow64(), FALSE);
    }
    FAKE(GetModuleHandleW, [](auto...) { return nullptr; });
    FAKE(GetProcAddress, [](auto...) { return std::bit_cast<FARPROC>(&AnswerWow64); });
    EXPECT_EQ(IsWow64(), FALSE);
}

}  // namespace
