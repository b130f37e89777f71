# The launcher and the print engine.  printengine.cpp and printabort.rc are
# also linked by every other library that prints.
list(APPEND korvutil_logic_sources launch_refs.cpp)
list(APPEND korvutil_sources launch.cpp environment.cpp
                             printengine.cpp printbox.cpp printabort.rc)
