#include "logging/log_etw.h"

#include <gmock/gmock.h>

#include "tests/support/allocations.h"
#include "tests/support/fakes.h"
#include "tests/support/guid_text.h"

namespace {

using enum ELOG_LEVEL;
using testing::ElementsAre;
using testing::IsEmpty;

// Plays ETW and its tracing session, and keeps all that the logger does in one list.
class EtwTest : public testing::Test {
protected:
    static constexpr REGHANDLE Handle = 0x1234567890;

    void Notify(ULONG isEnabled, UCHAR level) const {
        m_callback(nullptr, isEnabled, level, 0, 0, nullptr, m_context);
    }
    std::vector<std::wstring> TakeCalls() { return std::exchange(m_calls, {}); }

    UCHAR m_runningSessionLevel = 0;
    ULONG m_registerResult = ERROR_SUCCESS;
    ULONG m_writeResult = ERROR_SUCCESS;
    bool m_stillWanted = true;

    std::wstring m_provider;
    PENABLECALLBACK m_callback = nullptr;
    void* m_context = nullptr;
    std::vector<std::wstring> m_calls;

    FAKE(EventRegister,
         [this](LPCGUID id, PENABLECALLBACK callback, void* context, REGHANDLE* handle) {
             m_provider = GuidText(*id);
             m_callback = callback;
             m_context = context;
             *handle = Handle;
             if (m_runningSessionLevel != 0) {
                 Notify(1, m_runningSessionLevel);
             }
             return m_registerResult;
         });
    FAKE(EventWriteString, [this](REGHANDLE handle, UCHAR level, ULONGLONG keyword, PCWSTR text) {
        EXPECT_EQ(handle, Handle);
        EXPECT_EQ(keyword, 0U);
        m_calls.push_back(L"event " + std::to_wstring(level) + L' ' + text);
        return m_writeResult;
    });
    FAKE(EventProviderEnabled, [this](REGHANDLE handle, UCHAR level, ULONGLONG keyword) {
        return m_stillWanted && handle == Handle && level == 2 && keyword == 0;
    });
    FAKE(EventUnregister, [this](REGHANDLE handle) {
        m_calls.emplace_back(handle == Handle ? L"unregister" : L"unregister another");
        return 0UL;
    });
    FAKE(OutputDebugStringW, [this](LPCWSTR text) {
        RestoreMemory();
        m_calls.emplace_back(text);
    });
    FAKE(Sleep, [this](DWORD time) { m_calls.push_back(L"sleep " + std::to_wstring(time)); });
};

TEST_F(EtwTest, EachChannelRegistersItsOwnProvider) {
    const std::pair<int, std::wstring> cases[] = {
        {0, L"{8278A894-5875-4907-B3ED-FB3AC5F6FF6C}"},
        {1, L"{2EA5F16B-E281-4179-868B-77F8884A93F8}"},
        {2, L"{056CBF29-8E67-4AF4-8833-D85B142274D4}"},
    };
    for (const auto& [channel, provider] : cases) {
        const CLogEtw log(LogChannel{channel});
        EXPECT_EQ(m_provider, provider);
    }
}

TEST_F(EtwTest, UnknownChannelIsRefused) {
    for (const int channel : {3, -1, 0x100}) {
        EXPECT_THAT([&] { const CLogEtw log(LogChannel{channel}); },
                    testing::ThrowsMessage<std::logic_error>(
                        testing::StrEq("Unknown logger type specified")));
    }
    EXPECT_EQ(m_provider, L"");
}

TEST_F(EtwTest, OnlyTheLastCallbackSetsTheLevel) {
    CLogEtw log(LogChannel::Sdk);
    const auto events = [&] {
        log.Log(CRITICAL, "a");
        log.Log(INFO, L"b");
        log.Log(TRACE, "c");
        return TakeCalls();
    };
    log.SetLevel(TRACE);
    EXPECT_THAT(events(), IsEmpty());
    Notify(1, 4);
    m_callback(nullptr, 0, 0, 0, 0, nullptr, nullptr);  // no context: ignored
    EXPECT_THAT(events(), ElementsAre(L"event 1 a", L"event 4 b"));
    Notify(0, 5);  // disable
    EXPECT_THAT(events(), IsEmpty());
    Notify(2, 255);  // capture state
    EXPECT_THAT(events(), ElementsAre(L"event 1 a", L"event 4 b", L"event 5 c"));
    Notify(1, 0);
    EXPECT_THAT(events(), IsEmpty());
}

TEST_F(EtwTest, RunningSessionSeesTheLoggerComeAndGo) {
    m_runningSessionLevel = 5;
    { const CLogEtw log(LogChannel::Sdk); }
    EXPECT_THAT(m_calls,
                ElementsAre(L"event 5 >>> __cdecl CLogEtw::CLogEtw(enum LogChannel)",
                            L"event 5 >>> __cdecl CLogEtw::~CLogEtw(void)", L"unregister"));
}

TEST_F(EtwTest, FailedRegistrationIsReportedAndNothingFollows) {
    m_runningSessionLevel = 5;
    m_registerResult = ERROR_OUTOFMEMORY;
    CLogEtw(LogChannel::Sdk).Log(ERROR, "lost");
    EXPECT_THAT(m_calls, ElementsAre(L"[CRITICAL] CLogEtw failed to initialize\n"));
}

TEST_F(EtwTest, RefusedEventIsReportedWhileWantedAndNeverRetried) {
    const std::wstring first = L"Error calling EventWriteString for enabled message.  result=";
    const std::wstring last = L"Error calling EventWriteString. could not succeed with retries.\n";
    const struct {
        ULONG result;
        bool stillWanted;
        std::vector<std::wstring> calls;
    } cases[] = {
        {8, true, {L"event 2 x", first + L"8 Sleeping 1ms.\n", L"sleep 1", last}},
        {87, true, {L"event 2 x", first + L"87\n", last}},
        {4294967295, true, {L"event 2 x", first + L"4294967295\n", last}},
        {8, false, {L"event 2 x"}},
    };
    m_runningSessionLevel = 4;
    CLogEtw log(LogChannel::Sdk);
    for (const auto& [result, stillWanted, calls] : cases) {
        m_writeResult = result;
        m_stillWanted = stillWanted;
        log.Log(ERROR, "x");
        EXPECT_EQ(TakeCalls(), calls);
    }
}

TEST_F(EtwTest, NoExceptionLeavesAWrite) {
    FAKE(EventWriteString, [](auto...) { return 87UL; });
    CLogEtw log(LogChannel::Sdk);
    const ExhaustedMemory exhausted;
    log.Write(ERROR, L"x");
    EXPECT_THAT(m_calls, ElementsAre(L"[CRITICAL] CLogEtw encountered an exception\n"));
}

}  // namespace
