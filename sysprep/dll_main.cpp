#include <windows.h>

// The runtime builds the module loggers before this is first called, and ends them afterwards.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
