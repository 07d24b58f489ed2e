#pragma once

#include <ostream>

#include <boost/smart_ptr/shared_ptr.hpp>

// A stream that passes its text on to std::wcout, with '?' for each character that std::wcout
// cannot convert. Left to itself, std::wcout goes bad there and drops everything after it.
boost::shared_ptr<std::wostream> ConsoleSinkStream();
