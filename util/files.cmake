# Switches and paths, file helpers, listings, copying, the cancel and
# confirm boxes and yielding.
list(APPEND korvutil_logic_sources wildcard.cpp)
list(APPEND korvutil_sources switches.cpp fileinfo.cpp listing.cpp copyfile.cpp newfile.cpp
                             cancelbox.cpp confirmbox.cpp yield.cpp cancelbox.rc)
