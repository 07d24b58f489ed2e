# The Debian source package that Boost is built from, and the checksum of its upstream archive.
boost_package=boost1.81
boost_archive=boost1.81_1.81.0.orig.tar.xz
boost_sha256=449afecf5ef98edc0a46826cde6af98d1fb95c2e92962fa8c9e3eb1e8a2928ec
