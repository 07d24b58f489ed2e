#pragma once

// While one lives, operator new throws std::bad_alloc.
class ExhaustedMemory {
public:
    ExhaustedMemory();
    ~ExhaustedMemory();
    ExhaustedMemory(const ExhaustedMemory&) = delete;
    ExhaustedMemory& operator=(const ExhaustedMemory&) = delete;
};

// Ends the shortage early, for a fake that has to record what it was given.
void RestoreMemory();
