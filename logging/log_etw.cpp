#include "logging/log_etw.h"

#include <stdexcept>
#include <string>

namespace {

constexpr ULONGLONG NoKeyword = 0;
constexpr DWORD NoBufferPauseMs = 1;

}  // namespace

GUID GetProviderGuid(LogChannel channel) {
    if (channel == LogChannel::Sdk) {
        return {0x8278A894, 0x5875, 0x4907, {0xB3, 0xED, 0xFB, 0x3A, 0xC5, 0xF6, 0xFF, 0x6C}};
    }
    if (channel == LogChannel{1}) {
        return {0x2EA5F16B, 0xE281, 0x4179, {0x86, 0x8B, 0x77, 0xF8, 0x88, 0x4A, 0x93, 0xF8}};
    }
    if (channel == LogChannel::Sysprep) {
        return {0x056CBF29, 0x8E67, 0x4AF4, {0x88, 0x33, 0xD8, 0x5B, 0x14, 0x22, 0x74, 0xD4}};
    }
    throw std::logic_error("Unknown logger type specified");
}

CLogEtw::CLogEtw(LogChannel channel) : m_providerId(GetProviderGuid(channel)) {
    if (EventRegister(&m_providerId, EnableCallback, this, &m_regHandle) != ERROR_SUCCESS) {
        m_regHandle = 0;
        OutputDebugStringW(L"[CRITICAL] CLogEtw failed to initialize\n");
        return;
    }
    // Spelt out, here and below, so that the trace reads the same whatever the compiler.
    CLog::Log(ELOG_LEVEL::TRACE, L">>> %hs", "__cdecl CLogEtw::CLogEtw(enum LogChannel)");
}

CLogEtw::~CLogEtw() {
    if (m_regHandle != 0) {
        CLog::Log(ELOG_LEVEL::TRACE, L">>> %hs", "__cdecl CLogEtw::~CLogEtw(void)");
        EventUnregister(m_regHandle);
        m_regHandle = 0;
    }
}

// Runs on a thread of the system's choosing, possibly before EventRegister has returned.
void NTAPI CLogEtw::EnableCallback(LPCGUID, ULONG isEnabled, UCHAR level, ULONGLONG, ULONGLONG,
                                   PEVENT_FILTER_DESCRIPTOR, PVOID context) {
    if (context != nullptr) {
        static_cast<CLogEtw*>(context)->m_level.exchange(isEnabled != 0 ? ELOG_LEVEL{level}
                                                                        : ELOG_LEVEL::NONE);
    }
}

void CLogEtw::Write(ELOG_LEVEL level, const wchar_t* message) {
    try {
        WriteEvent(level, message);
    } catch (...) {
        OutputDebugStringW(L"[CRITICAL] CLogEtw encountered an exception\n");
    }
}

void CLogEtw::WriteEvent(ELOG_LEVEL level, const wchar_t* message) const {
    if (m_regHandle == 0) {
        return;
    }
    const auto etwLevel = static_cast<UCHAR>(level);
    const ULONG result = EventWriteString(m_regHandle, etwLevel, NoKeyword, message);
    if (result == ERROR_SUCCESS || !EventProviderEnabled(m_regHandle, etwLevel, NoKeyword)) {
        return;
    }

    std::wstring report =
        L"Error calling EventWriteString for enabled message.  result=" + std::to_wstring(result);
    if (result == ERROR_NOT_ENOUGH_MEMORY) {
        // ETW has no free buffer. This event is lost; the pause gives the next one a chance.
        report += L" Sleeping " + std::to_wstring(NoBufferPauseMs) + L"ms.\n";
        OutputDebugStringW(report.c_str());
        Sleep(NoBufferPauseMs);
    } else {
        report += L'\n';
        OutputDebugStringW(report.c_str());
    }
    OutputDebugStringW(L"Error calling EventWriteString. could not succeed with retries.\n");
}
