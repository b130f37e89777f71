list(APPEND korvutil_logic_sources launch_refs.cpp)
list(APPEND korvutil_sources launch.cpp environment.cpp printengine.cpp printabort.rc)
