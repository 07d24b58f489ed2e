#pragma once

#include <boost/log/expressions/formatter.hpp>

// Both formatters give the same line, without a line end:
//
//     L:000001 T:0x00001a2c 14:03:07.000123 [Sysprep] 5> Generalize
//
// A value that the record lacks is left out, and its field width falls on the text after it.

// Narrows the text through the stream's locale, and throws where that cannot convert it.
boost::log::formatter MakeFileRecordFormatter();

// Leaves wide text as it is.
boost::log::wformatter MakeConsoleRecordFormatter();
