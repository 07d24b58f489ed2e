# scripts/setup builds Boost, and the scripts name its folder in QUENDAL_BOOST.
find_package(boost_log CONFIG REQUIRED)
find_package(boost_locale CONFIG REQUIRED)

if(QUENDAL_CHECKED)
    set(INSTALL_GTEST OFF)
    add_subdirectory(/usr/src/googletest googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
