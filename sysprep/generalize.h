#pragma once

#include <windows.h>

// The library's exports. Calls must not overlap.
extern "C" {

// Removes the file "did" from the SDK's folder, and the stores from each folder directly in it.
// Returns 0, or 574 at the first step that fails; the files after that step stay.
DWORD WINAPI Generalize() noexcept;

// The same, for a host that passes arguments, such as rundll32. They are not read.
DWORD WINAPI RunGeneralize() noexcept;
}
