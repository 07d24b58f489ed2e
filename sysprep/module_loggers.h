#pragma once

#include <memory>

#include "logging/log.h"

// Set while the library loads, and never null.
extern const std::shared_ptr<CLog> g_SysprepLogger;
extern const std::shared_ptr<CLog> g_SdkLogger;
