#include "logging/log_boost.h"

#include <boost/log/sources/record_ostream.hpp>

#include "logging/text.h"

CLogBoost::CLogBoost(const std::string& name)
    : m_logger(boost::log::keywords::channel = ToWide(name)) {}

void CLogBoost::Write(ELOG_LEVEL level, const wchar_t* message) {
    BOOST_LOG_SEV(m_logger, level) << message;
}
