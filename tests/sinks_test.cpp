#include "logging/sinks.h"

#include <windows.h>

#include <clocale>
#include <thread>

#include <boost/log/core.hpp>

#include "logging/log_boost.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using enum ELOG_LEVEL;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

constexpr size_t MiB = size_t{1024} * 1024;

class SinksTest : public ScratchTest {
protected:
    SinksTest() {
        m_log.SetLevel(TRACE);
        // The expected names hold today's date, so the day must not change under a test.
        while (GetLocalTime(&m_now), m_now.wHour == 23 && m_now.wMinute == 59) {
            Sleep(1000);
        }
    }

    std::wstring TodaysFile(const wchar_t* number) const {
        const int date = m_now.wYear * 10000 + m_now.wMonth * 100 + m_now.wDay;
        return L"EW_" + std::to_wstring(date) + L'_' + number + L".log";
    }

    // Ends the sinks as an unload does, and reads one of today's collected files.
    std::vector<std::string> CollectedLines(const fs::path& logs,
                                            const wchar_t* number = L"00000") const {
        EndSinks();
        return LogLines(ReadBytes(logs / "Log" / TodaysFile(number)));
    }
    static void EndSinks() { boost::log::core::get()->remove_all_sinks(); }

    SYSTEMTIME m_now{};
    CLogBoost m_log{"Sysprep"};
};

TEST_F(SinksTest, EveryRecordReachesEachSinkOnceUnderOneNumber) {
    for (const int kind : {1, 0, 7, 0, 1, 7}) {
        AddLogSink(LogSinkKind{kind});
    }
    EXPECT_THAT(NamesIn(m_logs), ElementsAre(L"Log"));

    CLogBoost other("Sdk");
    other.SetLevel(INFO);
    const std::string console = ConsoleOutputOf([&] {
        m_log.Log(TRACE, "first");
        other.Log(TRACE, "dropped");
        other.Log(ERROR, "two\nlines\n");
        m_log.Log(INFO, "");
    });
    const auto expected = ElementsAre("L:000001 [Sysprep] 5> first", "L:000002 [   Sdk] 2> two",
                                      "lines", "L:000003 [Sysprep] 4> ");
    EXPECT_THAT(LogLines(console), expected);
    EXPECT_THAT(CollectedLines(m_logs), expected);
    EXPECT_THAT(NamesIn(m_logs), ElementsAre(L"Log"));
}

TEST_F(SinksTest, FileIsUtf8UnderAnyProfileName) {
    const fs::path profile = m_scratch / L"用户 Пётр 100%N";
    SetVariable(L"USERPROFILE", profile.c_str());
    AddLogSink(LogSinkKind::File);
    CLogBoost("Caf\xE9").Write(INFO, L"中文 😀");
    EXPECT_THAT(CollectedLines(profile / ".Emberwell"), ElementsAre("L:000001 [  Café] 4> 中文 😀"));
}

TEST_F(SinksTest, WithoutAProfileTheLogLiesInTheCurrentFolderOfTheSetUp) {
    SetVariable(L"USERPROFILE", nullptr);
    AddLogSink(LogSinkKind::File);
    fs::current_path("Log");
    m_log.Log(INFO, "here");
    EXPECT_THAT(CollectedLines(m_scratch), ElementsAre("L:000001 [Sysprep] 4> here"));
}

TEST_F(SinksTest, KilledRunsLogIsKept) {
    WriteBytes(m_logs / TodaysFile(L"00000"), "last words\r\n");
    AddLogSink(LogSinkKind::File);
    m_log.Log(INFO, "next run");
    EXPECT_THAT(CollectedLines(m_logs),
                ElementsAre("last words", "L:000001 [Sysprep] 4> next run"));
}

TEST_F(SinksTest, LineThatWouldReach50MiBStartsTheNextFile) {
    constexpr size_t header = 51;  // up to and including "> "
    AddLogSink(LogSinkKind::File);
    for (int i = 0; i < 49; ++i) {
        m_log.Write(INFO, std::wstring(MiB - header - 1, L'x').c_str());
    }
    m_log.Write(INFO, std::wstring(MiB - 2 * header - 2, L'x').c_str());
    m_log.Write(INFO, L"");  // one short of the limit, before its line feed
    EXPECT_THAT(NamesIn(m_logs / "Log"), IsEmpty());

    m_log.Write(INFO, L"");
    EXPECT_THAT(NamesIn(m_logs), ElementsAre(TodaysFile(L"00001"), L"Log"));
    EXPECT_EQ(fs::file_size(m_logs / "Log" / TodaysFile(L"00000")), 52428800U + 51);  // 51 CRs
}

TEST_F(SinksTest, NumbersRunOnAndOnlyTheOldestLogGivesWayAt500MiB) {
    const fs::path oldest = m_logs / "Log" / "EW_20230101_00007.log";
    const fs::path large = m_logs / "Log" / "EW_20230102_00003.log";
    const fs::path foreign = m_logs / "Log" / "notes.txt";
    auto time = fs::file_time_type::clock::now() - std::chrono::hours(72);
    for (const fs::path& file : {foreign, oldest, large}) {
        WriteBytes(file, "x");
        if (file == large) {
            fs::resize_file(large, 524288000 - 53);  // leaves room for one empty message
        }
        fs::last_write_time(file, time += std::chrono::hours(1));
    }
    AddLogSink(LogSinkKind::File);
    m_log.Log(INFO, "");
    EndSinks();
    EXPECT_THAT(NamesIn(m_logs / "Log"),
                ElementsAre(L"EW_20230102_00003.log", TodaysFile(L"00008"), L"notes.txt"));
}

TEST_F(SinksTest, FailedSetUpAddsNoSinkAndIsTriedAgain) {
    WriteBytes(m_logs / "Log");
    EXPECT_THROW(AddLogSink(LogSinkKind::File), std::runtime_error);
    fs::remove(m_logs / "Log");
    AddLogSink(LogSinkKind::File);
    m_log.Log(INFO, "once");
    EXPECT_THAT(CollectedLines(m_logs), ElementsAre("L:000001 [Sysprep] 4> once"));
    EXPECT_THAT(NamesIn(m_logs), ElementsAre(L"Log"));
}

TEST_F(SinksTest, WriteErrorsReachTheCallerAndTheLoggerStaysUsable) {
    AddLogSink(LogSinkKind::File);
    fs::create_directory(m_logs / TodaysFile(L"00000"));
    EXPECT_THAT([&] { m_log.Log(INFO, "lost"); },
                ThrowsMessage<std::exception>(HasSubstr("Failed to open file for writing")));
    EXPECT_THAT([&] { m_log.Write(INFO, L"half \xDE00 a pair"); },
                ThrowsMessage<std::exception>(HasSubstr("Could not convert character encoding")));
    m_log.Log(INFO, "kept");
    EXPECT_THAT(CollectedLines(m_logs, L"00001"), ElementsAre("L:000003 [Sysprep] 4> kept"));
}

TEST_F(SinksTest, CharacterThatTheConsoleCannotShowCostsOnlyItself) {
    AddLogSink(LogSinkKind::Console);
    const std::string console = ConsoleOutputOf([&] {
        m_log.Write(INFO, L"a中b😀c\xD83D-\xFFFF-\xE9文");
        m_log.Write(INFO, L"later");
    });
    EXPECT_THAT(LogLines(console),
                ElementsAre("L:000001 [Sysprep] 4> a?b?c?-?-\xE9?", "L:000002 [Sysprep] 4> later"));
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    EXPECT_EQ(std::locale(), std::locale::classic());
}

TEST_F(SinksTest, ThreadsKeepTheirOwnLevelsAndWholeLines) {
    AddLogSink(LogSinkKind::File);
    {
        const auto write = [&](uint8_t level) {
            for (int i = 0; i < 200; ++i) {
                m_log.Log(ELOG_LEVEL{level}, L"level %d", level);
            }
        };
        const std::jthread first(write, 2);
        const std::jthread second(write, 4);
    }
    const std::vector<std::string> lines = CollectedLines(m_logs);
    EXPECT_EQ(lines.size(), 400U);
    EXPECT_THAT(lines, testing::Each(testing::AnyOf(testing::EndsWith(" [Sysprep] 2> level 2"),
                                                    testing::EndsWith(" [Sysprep] 4> level 4"))));
}

}  // namespace
