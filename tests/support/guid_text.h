#pragma once

#include <windows.h>

#include <objbase.h>

#include <string>

inline std::wstring GuidText(const GUID& guid) {
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}
