#include "logging/log.h"

#include <gmock/gmock.h>

#include "logging/log_null.h"
#include "tests/support/allocations.h"
#include "tests/support/recording_log.h"

namespace {

using enum ELOG_LEVEL;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint8_t Bytes[] = {0x0A, 0xFF, 0x00};

TEST(LogTest, MessagePassesUnlessItsLevelIsAboveTheThreshold) {
    const struct {
        ELOG_LEVEL threshold;
        ELOG_LEVEL message;
        bool passes;
    } cases[] = {
        {NONE, CRITICAL, false}, {NONE, NONE, true},  {WARN, ERROR, true},
        {WARN, WARN, true},      {WARN, INFO, false}, {ELOG_LEVEL{255}, TRACE, true},
    };
    for (const auto& [threshold, message, passes] : cases) {
        RecordingLog log(threshold);
        log.Log(message, "narrow");
        log.Log(message, L"wide");
        log.LogBuffer(message, L"buffer", Bytes, 1);
        EXPECT_EQ(log.lines.size(), passes ? 3U : 0U)
            << static_cast<int>(message) << " at " << static_cast<int>(threshold);
    }
}

TEST(LogTest, NarrowTextIsWidenedAndWideTextIsFormatted) {
    RecordingLog log;
    log.Log(ERROR, "100%d \x80\xFF");
    log.Log(INFO, L"%ls %hs %d%%", L"\x4E2D", "narrow", 7);
    EXPECT_THAT(log.lines, ElementsAre(L"2 100%d \x80\xFF", L"4 \x4E2D narrow 7%"));
}

TEST(LogTest, FormattedTextIsCutAt3070Characters) {
    for (const size_t length : {3070U, 3071U, 9000U}) {
        RecordingLog log;
        log.Log(INFO, L"%ls", std::wstring(length, L'x').c_str());
        EXPECT_THAT(log.lines, ElementsAre(L"4 " + std::wstring(3070, L'x'))) << length;
    }
}

TEST(LogTest, DroppedAndFormattedMessagesNeedNoMemory) {
    RecordingLog log(INFO);
    log.onWrite = [](const wchar_t*) { RestoreMemory(); };
    const ExhaustedMemory exhausted;
    log.Log(TRACE, "too long for a string's own buffer");
    log.LogBuffer(TRACE, L"too long for a string's own buffer", Bytes, 3);
    log.Log(INFO, L"too long for a string's own %hs", "buffer");
    EXPECT_THAT(log.lines, ElementsAre(L"4 too long for a string's own buffer"));
}

TEST(LogTest, BufferIsOneLineOfHexadecimalBehindItsPrefix) {
    const std::wstring longPrefix(150, L'p');
    RecordingLog log;
    log.LogBuffer(WARN, L"key:", Bytes, 3);
    log.LogBuffer(WARN, nullptr, Bytes + 2, 1);
    log.LogBuffer(WARN, longPrefix.c_str(), Bytes, 1);
    log.LogBuffer(WARN, L"first\nsecond", Bytes, 3);
    log.LogBuffer(WARN, L"\n", Bytes, 3);
    log.LogBuffer(WARN, L"no data", nullptr, 3);
    log.LogBuffer(WARN, L"no size", Bytes, 0);
    EXPECT_THAT(log.lines, ElementsAre(L"3 key: 0A FF 00", L"3  00", L"3 " + longPrefix + L" 0A",
                                       L"3 first", L"3 "));
}

TEST(LogTest, NullLoggerDoesNoWorkAtAnyLevel) {
    struct Spy : CLogNull {
        void Write(ELOG_LEVEL, const wchar_t* message) override { lines.emplace_back(message); }
        std::vector<std::wstring> lines;
    } log;
    log.SetLevel(TRACE);
    log.Log(ERROR, L"%d", 1);
    log.LogBuffer(ERROR, L"prefix", Bytes, 3);
    EXPECT_THAT(log.lines, IsEmpty());
}

}  // namespace
