// Gives every test program the pointers that the linker is told to use.
#include "tests/support/fakes.h"
