list(APPEND korvutil_sources switches.cpp fileinfo.cpp listing.cpp cancelbox.cpp)
