#pragma once

#include <string>

// The machine-wide data folder, exactly as ProgramData gives it, and kept once it is found. While
// the variable is empty, each call logs an error and throws std::runtime_error. Calls must not
// overlap.
std::wstring GetSharedPath();
