#include "logging/registry.h"

#include "logging/log_boost.h"
#include "logging/log_etw.h"
#include "logging/log_null.h"
#include "tests/support/allocations.h"
#include "tests/support/fakes.h"
#include "tests/support/scratch.h"

namespace {

using enum ELOG_LEVEL;
using testing::ElementsAre;
using testing::IsEmpty;

template <class Backend>
bool Is(const std::shared_ptr<CLog>& log) {
    return dynamic_cast<Backend*>(log.get()) != nullptr;
}

struct MethodCase {
    const char* name;
    const wchar_t* method;
    bool (*isExpectedBackend)(const std::shared_ptr<CLog>&);
    bool file = false;
    bool console = false;
};

class MethodTest : public ScratchTest, public testing::WithParamInterface<MethodCase> {};

TEST_P(MethodTest, ChoosesTheBackendAndItsSinks) {
    SetVariable(L"EW_LOGGING_METHOD", GetParam().method);
    SetVariable(L"EW_LOGGING_LEVEL", L"TRACE");
    const auto log = GetLogger(LogChannel::Sysprep, "Sysprep");
    EXPECT_TRUE(GetParam().isExpectedBackend(log));
    EXPECT_EQ(!ConsoleOutputOf([&] { log->Log(INFO, "x"); }).empty(), GetParam().console);
    EXPECT_EQ(std::filesystem::exists(m_logs), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Registry, MethodTest,
    testing::Values(MethodCase{"Unset", nullptr, Is<CLogEtw>},
                    MethodCase{"Etw", L"ETW", Is<CLogEtw>},
                    MethodCase{"Console", L"CONSOLE", Is<CLogBoost>, false, true},
                    MethodCase{"Both", L"CONSOLE,FILE", Is<CLogBoost>, true, true},
                    MethodCase{"FileAmongOthers", L"ETW,,FILE,other", Is<CLogBoost>, true},
                    MethodCase{"NearMisses", L"etw,File, FILE,CONSOLE ,ETW", Is<CLogNull>}),
    [](const auto& test) { return test.param.name; });

class RegistryTest : public ScratchTest {
protected:
    std::vector<std::wstring> m_debugLines;
    FAKE(OutputDebugStringW, [this](LPCWSTR text) { m_debugLines.emplace_back(text); });
};

TEST_F(RegistryTest, MethodIsSplitAtEveryComma) {
    EXPECT_THAT(SplitLoggingMethod(""), ElementsAre(""));
    EXPECT_THAT(SplitLoggingMethod(",a, b,"), ElementsAre("", "a", " b", ""));
}

TEST_F(RegistryTest, OnlyExactKeywordsAreLevels) {
    const std::pair<const char*, int> cases[] = {
        {"NONE", 0},  {"CRITICAL", 1}, {"ERROR", 2}, {"WARN", 3}, {"INFO", 4},
        {"TRACE", 5}, {"", 0},         {"info", 0},  {"4", 0},    {"INFO ", 0}};
    for (const auto& [text, level] : cases) {
        EXPECT_EQ(static_cast<int>(ParseLogLevel(text)), level) << text;
    }
}

TEST_F(RegistryTest, FirstRequestFixesTheSettingsAndEachChannelsName) {
    SetVariable(L"EW_LOGGING_METHOD", L"CONSOLE");
    SetVariable(L"EW_LOGGING_LEVEL", L"WARN");
    const auto first = GetLogger(LogChannel::Sysprep, "Sysprep");
    SetVariable(L"EW_LOGGING_METHOD", L"ETW");
    SetVariable(L"EW_LOGGING_LEVEL", L"TRACE");
    EXPECT_EQ(GetLogger(LogChannel::Sysprep, "Renamed"), first);

    const std::string console = ConsoleOutputOf([&] {
        for (const auto& log : {first, GetLogger(LogChannel::Sdk, "OXASdk")}) {
            log->Log(WARN, "shown");
            log->Log(INFO, "dropped");
        }
    });
    EXPECT_THAT(LogLines(console),
                ElementsAre("L:000001 [Sysprep] 3> shown", "L:000002 [OXASdk] 3> shown"));
}

TEST_F(RegistryTest, FailedRequestLeavesNothingBehind) {
    SetVariable(L"EW_LOGGING_METHOD", L"файл");
    EXPECT_THROW(GetLogger(LogChannel::Sdk, "OXASdk"), std::length_error);
    SetVariable(L"EW_LOGGING_METHOD", L"FILE");
    WriteBytes(m_logs / "Log");
    EXPECT_THROW(GetLogger(LogChannel::Sdk, "OXASdk"), std::runtime_error);
    std::filesystem::remove(m_logs / "Log");
    EXPECT_TRUE(Is<CLogBoost>(GetModuleLogger(LogChannel::Sdk, "OXASdk")));
    EXPECT_THAT(m_debugLines, IsEmpty());
}

TEST_F(RegistryTest, ModuleLoggerReportsAFailureAndStandsIn) {
    EXPECT_TRUE(Is<CLogNull>(GetModuleLogger(LogChannel{9}, "Odd")));
    EXPECT_THAT(m_debugLines, ElementsAre(L"[CRITICAL] Logger Odd is unavailable: "
                                          L"Unknown logger type specified\n"));
}

TEST_F(RegistryTest, ModuleLoggerNeedsNoMemory) {
    wchar_t line[100] = {};
    FAKE(OutputDebugStringW, [&](LPCWSTR text) { wcscpy_s(line, text); });
    const ExhaustedMemory exhausted;
    const auto log = GetModuleLogger(LogChannel::Sdk, "OXASdk");
    RestoreMemory();
    EXPECT_TRUE(Is<CLogNull>(log));
    EXPECT_STREQ(line, L"[CRITICAL] Logger OXASdk is unavailable: std::bad_alloc\n");
}

}  // namespace
