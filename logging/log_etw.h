#pragma once

#include <windows.h>

#include <evntprov.h>

#include "logging/log.h"

// The ETW provider of a channel. Throws std::logic_error for an unknown channel.
GUID GetProviderGuid(LogChannel channel);

// The back-end that writes ETW string events, at the level that a tracing session asks for. Its
// own failures go to the debugger output, and no exception leaves a write.
class CLogEtw : public CLog {
public:
    // Throws only for an unknown channel. If ETW refuses the provider, the logger writes nothing.
    explicit CLogEtw(LogChannel channel);
    ~CLogEtw() override;

    void SetLevel(ELOG_LEVEL) override {}  // the session decides
    void Write(ELOG_LEVEL level, const wchar_t* message) override;

private:
    static void NTAPI EnableCallback(LPCGUID sourceId, ULONG isEnabled, UCHAR level,
                                     ULONGLONG matchAnyKeyword, ULONGLONG matchAllKeyword,
                                     PEVENT_FILTER_DESCRIPTOR filterData, PVOID context);
    void WriteEvent(ELOG_LEVEL level, const wchar_t* message) const;

    const GUID m_providerId;
    REGHANDLE m_regHandle = 0;  // 0 while not registered
};
