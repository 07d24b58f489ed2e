#include "logging/record_formatter.h"

#include <string>
#include <string_view>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/log/attributes/current_thread_id.hpp>
#include <boost/log/attributes/value_extraction.hpp>
#include <boost/log/expressions/formatters/date_time.hpp>
#include <boost/log/expressions/formatters/stream.hpp>
#include <boost/log/support/date_time.hpp>

#include "logging/log.h"

namespace {

namespace expressions = boost::log::expressions;

template <class Char>
class RecordFormatter {
public:
    void operator()(const boost::log::record_view& record,
                    boost::log::basic_formatting_ostream<Char>& stream) const {
        using boost::log::extract;

        stream << Text("L:");
        stream.width(FieldWidth);
        stream.fill('0');
        stream << extract<unsigned int>(m_lineId, record);
        stream.fill(' ');
        stream << Text(" ") << Text("T:") << extract<ThreadId>(m_threadId, record) << Text(" ");
        m_timeStamp(record, stream);
        stream << Text(" [");
        stream.width(FieldWidth);
        stream << extract<std::wstring>(m_channel, record) << Text("] ");
        if (const auto level = extract<ELOG_LEVEL>(m_severity, record)) {
            stream << static_cast<unsigned int>(*level);
        }
        stream << Text("> ") << extract<std::string>(m_message, record)
               << extract<std::wstring>(m_message, record);
    }

private:
    using ThreadId = boost::log::attributes::current_thread_id::value_type;
    static constexpr std::streamsize FieldWidth = 6;

    static std::basic_string<Char> Text(std::string_view ascii) {
        return {ascii.begin(), ascii.end()};
    }

    boost::log::attribute_name m_lineId{"LineID"};
    boost::log::attribute_name m_threadId{"ThreadID"};
    boost::log::attribute_name m_channel{"Channel"};
    boost::log::attribute_name m_severity{"Severity"};
    boost::log::attribute_name m_message{"Message"};
    boost::log::basic_formatter<Char> m_timeStamp =
        expressions::stream << expressions::format_date_time<boost::posix_time::ptime>(
            "TimeStamp", Text("%H:%M:%S.%f"));
};

using FileRecordFormatter = RecordFormatter<char>;
using ConsoleRecordFormatter = RecordFormatter<wchar_t>;

}  // namespace

boost::log::formatter MakeFileRecordFormatter() {
    return FileRecordFormatter();
}

boost::log::wformatter MakeConsoleRecordFormatter() {
    return ConsoleRecordFormatter();
}
