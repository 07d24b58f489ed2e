#pragma once

#include <string>

// The value of an environment variable; empty when it is unset or empty. If the variable changes
// meanwhile, the result is a value that it really had.
std::wstring GetEnvironmentVariableString(const std::wstring& name);
