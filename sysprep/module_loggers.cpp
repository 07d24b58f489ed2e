#include "sysprep/module_loggers.h"

#include "logging/registry.h"

// In one file, because only there does the language fix the order: built from the top, released
// from the bottom.
const std::shared_ptr<CLog> g_SysprepLogger = GetModuleLogger(LogChannel::Sysprep, "Sysprep");
const std::shared_ptr<CLog> g_SdkLogger = GetModuleLogger(LogChannel::Sdk, "OXASdk");
