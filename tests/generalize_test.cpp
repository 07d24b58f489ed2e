// What only a logger of the test's own can show. dll_test.cpp has the main roads.

#include "sysprep/generalize.h"

#include "sysprep/module_loggers.h"
#include "sysprep/shared_path.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_log.h"
#include "tests/support/scratch.h"

const std::shared_ptr<CLog> g_SysprepLogger = std::make_shared<RecordingLog>();
const std::shared_ptr<CLog> g_SdkLogger = std::make_shared<RecordingLog>();

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class GeneralizeTest : public ScratchTest {
protected:
    RecordingLog& m_log = static_cast<RecordingLog&>(*g_SysprepLogger);
    RecordingLog& m_sdkLog = static_cast<RecordingLog&>(*g_SdkLogger);
};

TEST_F(GeneralizeTest, SharedPathIsSoughtUntilFoundAndThenKept) {
    for (const wchar_t* value : {static_cast<const wchar_t*>(nullptr), L""}) {
        SetVariable(L"ProgramData", value);
        EXPECT_THAT(GetSharedPath, testing::ThrowsMessage<std::runtime_error>(
                                       testing::StrEq("GetSharedPath failed.")));
    }
    for (const wchar_t* value : {LR"(%TEMP%/missing\)", L"changed"}) {
        SetVariable(L"ProgramData", value);
        EXPECT_EQ(GetSharedPath(), LR"(%TEMP%/missing\)");
    }
    EXPECT_THAT(m_sdkLog.lines,
                ElementsAre(L"2 GetSharedPath failed.", L"2 GetSharedPath failed."));
}

TEST_F(GeneralizeTest, AnyLineThatThrowsEndsTheRunBeforeItsRemoval) {
    const size_t filesLeftWhenLineThrows[] = {3, 3, 3, 3, 3, 2, 1};
    for (size_t line = 0; line < std::size(filesLeftWhenLineThrows); ++line) {
        for (const char* file : {"did", "A/1.store", "A/2.store2"}) {
            WriteBytes(m_sdk / file);
        }
        m_log.lines.clear();
        m_log.onWrite = [&](const wchar_t*) {
            if (m_log.lines.size() == line) {
                throw 42;  // of any type
            }
        };
        EXPECT_EQ(RunGeneralize(), 574U) << line;
        EXPECT_EQ(FilesBelow(m_sdk).size(), filesLeftWhenLineThrows[line]) << line;
    }
}

TEST_F(GeneralizeTest, PathNotFoundIsNotBelievedWhileTheProcessHeapIsFull) {
    // From the given call on, Win32 answers as it does when it cannot allocate.
    int callsLeft = 0;
    const auto orFail = [&](auto function, auto failure) {
        return [&callsLeft, function, failure](auto... arguments) {
            return --callsLeft >= 0 ? function(arguments...) : Fail(ERROR_PATH_NOT_FOUND, failure);
        };
    };
    FAKE(CreateFileW, orFail(REAL(CreateFileW), INVALID_HANDLE_VALUE));
    FAKE(DeleteFileW, orFail(REAL(DeleteFileW), FALSE));
    FAKE(FindFirstFileExW, orFail(REAL(FindFirstFileExW), INVALID_HANDLE_VALUE));
    FAKE(GetFileAttributesW, orFail(REAL(GetFileAttributesW), INVALID_FILE_ATTRIBUTES));
    FAKE(HeapAlloc, [](auto...) { return nullptr; });

    for (int calls = 0; calls <= 8; ++calls) {
        for (const char* file : {"did", "A/1.store", "A/2.store2"}) {
            WriteBytes(m_sdk / file);
        }
        callsLeft = calls;
        EXPECT_EQ(Generalize(), calls < 8 ? 574U : 0U) << calls;
    }
}

TEST_F(GeneralizeTest, StoresMayComeAndGoDuringARunAndBetweenRuns) {
    WriteBytes(m_sdk / "A/1.store");
    m_log.onWrite = [&](std::wstring_view message) {
        if (message.ends_with(L"1.store")) {
            std::filesystem::rename(m_sdk / "A/1.store", m_sdk / "A/late.store2");
        }
    };
    EXPECT_EQ(Generalize(), 0U);
    EXPECT_THAT(FilesBelow(m_sdk), IsEmpty());

    WriteBytes(m_sdk / "B/new.store");
    EXPECT_EQ(Generalize(), 0U);
    EXPECT_THAT(FilesBelow(m_sdk), IsEmpty());
}

TEST_F(GeneralizeTest, FolderThatBecomesALinkOrGoesAfterTheListingIsSkipped) {
    for (const char* file : {"A/1.store", "B/2.store", "C/3.store", "D/4.store"}) {
        WriteBytes(m_sdk / file);
    }
    m_log.onWrite = [&](std::wstring_view message) {
        if (message.ends_with(L"1.store")) {
            std::filesystem::rename(m_sdk / "B", m_scratch / "outside");
            LinkFolder(m_sdk / "B", m_scratch / "outside");
            std::filesystem::remove_all(m_sdk / "C");
        } else if (message.ends_with(L"4.store")) {
            EXPECT_FALSE(MoveFileW((m_sdk / "D").c_str(), L"moved"));
        }
    };
    EXPECT_EQ(Generalize(), 0U);
    EXPECT_THAT(FilesBelow(m_scratch / "outside"), ElementsAre(L"2.store"));
    EXPECT_THAT(FilesBelow(m_sdk / "D"), IsEmpty());
}

}  // namespace
