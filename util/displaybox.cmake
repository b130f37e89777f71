list(APPEND korvutil_sources displaybox.cpp displaybuf.cpp)
