list(APPEND korvutil_sources launch.cpp printengine.cpp)
