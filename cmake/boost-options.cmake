# The initial cache of the Boost build: static Log and Locale, less the features that we never use.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(CMAKE_CXX_STANDARD 20 CACHE STRING "")
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
set(BOOST_INCLUDE_LIBRARIES "log;locale" CACHE STRING "")
set(BOOST_INSTALL_LAYOUT system CACHE STRING "")
set(BOOST_LOCALE_ENABLE_ICONV OFF CACHE BOOL "")
set(BOOST_LOCALE_ENABLE_ICU OFF CACHE BOOL "")
set(BOOST_LOCALE_ENABLE_STD OFF CACHE BOOL "")
foreach(feature DEBUG_OUTPUT EVENT_LOG IPC SETTINGS_PARSERS SYSLOG)
    set(BOOST_LOG_WITHOUT_${feature} ON CACHE BOOL "")
endforeach()
# Or else the DLL would take Sleep and its kin from an API set instead of from kernel32.
set(BOOST_ATOMIC_HAS_SYNCHRONIZATION_LIB OFF CACHE BOOL "")
