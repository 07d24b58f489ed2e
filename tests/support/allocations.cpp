#include "tests/support/allocations.h"

#include <cstdlib>
#include <new>

namespace {

bool g_exhausted = false;

}  // namespace

ExhaustedMemory::ExhaustedMemory() {
    g_exhausted = true;
}

ExhaustedMemory::~ExhaustedMemory() {
    RestoreMemory();
}

void RestoreMemory() {
    g_exhausted = false;
}

void* operator new(size_t size) {
    void* const memory = g_exhausted ? nullptr : std::malloc(size);
    return memory != nullptr ? memory : throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
