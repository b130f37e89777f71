# Faults: the exception frame under command threads and the threads that
# libraries start, and the report of a fault to the host.
list(APPEND korvutil_sources guard.cpp thread.cpp)
