#include "logging/environment.h"

#include "platform/environment.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch.h"

namespace {

using EnvironmentTest = ScratchTest;

TEST_F(EnvironmentTest, ValueIsNarrowedCodeUnitForByte) {
    const std::pair<const wchar_t*, std::string> cases[] = {
        {nullptr, ""}, {L"", ""}, {L"x", "x"}, {L"caf\xE9 %PATH%", "caf\xE9 %PATH%"}};
    for (const auto& [value, expected] : cases) {
        SetVariable(L"SAMPLE", value);
        EXPECT_EQ(GetEnvironmentVariableNarrow("SAMPLE"), expected);
    }
    SetVariable(L"SAMPLE", L"\x100");
    EXPECT_THROW(GetEnvironmentVariableNarrow("SAMPLE"), std::length_error);
}

TEST_F(EnvironmentTest, ValueThatChangesBetweenReadsIsNeitherPaddedNorCut) {
    const struct {
        std::vector<const wchar_t*> valueAtEachRead;
        std::wstring expected;
    } cases[] = {
        {{L"a long value", L"short"}, L"short"},
        {{L"abc", L"abcd", L"abcd"}, L"abcd"},
        {{L"ab", L"longer", L"longer still", L"last"}, L"last"},
        {{L"vanishes", nullptr}, L""},
    };
    for (const auto& sample : cases) {
        size_t reads = 0;
        FAKE(GetEnvironmentVariableW, [&](LPCWSTR name, LPWSTR buffer, DWORD size) {
            SetVariable(name, sample.valueAtEachRead.at(reads++));
            return REAL(GetEnvironmentVariableW)(name, buffer, size);
        });
        EXPECT_EQ(GetEnvironmentVariableString(L"SAMPLE"), sample.expected);
    }
}

TEST_F(EnvironmentTest, UserDataFolderFollowsTheProfile) {
    const std::pair<const wchar_t*, std::wstring> cases[] = {
        {LR"(C:\Users\user1)", LR"(C:\Users\user1\.Emberwell)"},
        {LR"(C:\Users\user1\)", LR"(C:\Users\user1\.Emberwell)"},
        {LR"(C:\Users\用户)", LR"(C:\Users\用户\.Emberwell)"},
        {L"", L""},
        {nullptr, L""},
    };
    for (const auto& [profile, expected] : cases) {
        SetVariable(L"USERPROFILE", profile);
        EXPECT_EQ(GetUserDataPath().native(), expected);
    }
}

}  // namespace
