# Headless use: the box observer of the command runner.
list(APPEND korvutil_sources headless.cpp)
