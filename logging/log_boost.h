#pragma once

#include <string>

#include <boost/log/sources/severity_channel_logger.hpp>

#include "logging/log.h"

// The back-end that hands each message to the Boost.Log core, and so to the sinks of AddLogSink,
// as a record with the logger's name as its "Channel" and the level as its "Severity".
class CLogBoost : public CLog {
public:
    explicit CLogBoost(const std::string& name);

    // Passes on what a sink throws; the logger stays usable.
    void Write(ELOG_LEVEL level, const wchar_t* message) override;

private:
    boost::log::sources::wseverity_channel_logger_mt<ELOG_LEVEL, std::wstring> m_logger;
};
