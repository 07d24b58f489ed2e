#include "logging/registry.h"

#include <windows.h>

#include <cwchar>
#include <exception>
#include <map>

#include "logging/environment.h"
#include "logging/log_boost.h"
#include "logging/log_etw.h"
#include "logging/log_null.h"
#include "logging/sinks.h"

namespace {

std::shared_ptr<CLog> MakeLogger(const std::string& method, LogChannel channel,
                                 const std::string& name) {
    if (method.empty() || method == "ETW") {
        return std::make_shared<CLogEtw>(channel);
    }
    bool hasSink = false;
    for (const std::string& token : SplitLoggingMethod(method)) {
        if (token == "FILE" || token == "CONSOLE") {
            AddLogSink(token == "FILE" ? LogSinkKind::File : LogSinkKind::Console);
            hasSink = true;
        }
    }
    if (hasSink) {
        return std::make_shared<CLogBoost>(name);
    }
    return std::make_shared<CLogNull>();
}

// Allocates nothing, since exhausted memory may be the reason.
std::shared_ptr<CLog> FallBackToNull(const char* name, const char* reason) noexcept {
    wchar_t line[1024] = {};
    _snwprintf_s(line, std::size(line), _TRUNCATE,
                 L"[CRITICAL] Logger %.50hs is unavailable: %.900hs\n", name, reason);
    OutputDebugStringW(line);

    static CLogNull s_null;
    return {std::shared_ptr<CLog>(), &s_null};  // owns nothing, so needs no control block
}

}  // namespace

std::shared_ptr<CLog> GetLogger(LogChannel channel, const std::string& name) {
    static std::map<LogChannel, std::shared_ptr<CLog>> s_loggers;
    if (const auto found = s_loggers.find(channel); found != s_loggers.end()) {
        return found->second;
    }

    static const std::string s_method = GetEnvironmentVariableNarrow("EW_LOGGING_METHOD");
    static const std::string s_level = GetEnvironmentVariableNarrow("EW_LOGGING_LEVEL");
    const std::shared_ptr<CLog> logger = MakeLogger(s_method, channel, name);
    logger->SetLevel(ParseLogLevel(s_level));
    return s_loggers.try_emplace(channel, logger).first->second;
}

std::shared_ptr<CLog> GetModuleLogger(LogChannel channel, const char* name) noexcept {
    try {
        return GetLogger(channel, name);
    } catch (const std::exception& error) {
        return FallBackToNull(name, error.what());
    } catch (...) {
        return FallBackToNull(name, "unknown exception");
    }
}

std::vector<std::string> SplitLoggingMethod(const std::string& method) {
    std::vector<std::string> tokens(1);
    for (const char character : method) {
        if (character == ',') {
            tokens.emplace_back();
        } else {
            tokens.back() += character;
        }
    }
    return tokens;
}

ELOG_LEVEL ParseLogLevel(const std::string& text) {
    static const std::map<std::string, ELOG_LEVEL> s_levelNames = {
        {"NONE", ELOG_LEVEL::NONE},   {"CRITICAL", ELOG_LEVEL::CRITICAL},
        {"ERROR", ELOG_LEVEL::ERROR}, {"WARN", ELOG_LEVEL::WARN},
        {"INFO", ELOG_LEVEL::INFO},   {"TRACE", ELOG_LEVEL::TRACE},
    };
    const auto found = s_levelNames.find(text);
    return found != s_levelNames.end() ? found->second : ELOG_LEVEL::NONE;
}
