#pragma once

#include <windows.h>

#include <string>

// A known folder as the environment names it, without the shell; empty when it names none. Every
// ID but the three of Program Files gives ProgramData.
std::wstring GetKnownFolderFromEnvironment(const GUID& folderId);

// Whether this is a 32-bit process on 64-bit Windows; FALSE when Windows cannot say.
BOOL IsWow64();
