list(APPEND korvutil_logic_sources displaybuf_fill.cpp)
list(APPEND korvutil_sources displaybox.cpp displaybox_find.cpp displaybox_save.cpp
                             displaybuf.cpp displaybox.rc)
