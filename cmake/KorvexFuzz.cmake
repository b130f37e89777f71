# Fuzz targets: every tests/fuzz/<name>_fuzz.cpp is a libFuzzer program,
# built natively with clang, the address and undefined-behaviour sanitizers
# and every korv_logic library (instrumented for coverage).  Each becomes
# the test <Name>Fuzz, which runs it for KORV_FUZZ_SECONDS over its seed
# corpus tests/fuzz/corpus/<name>/ and fails on a crash, a leak, a hang
# (KORV_FUZZ_TIMEOUT seconds on one input) or an overflow.
set(KORV_FUZZ_SECONDS 5 CACHE STRING "How long the test command runs each fuzz target")
set(KORV_FUZZ_TIMEOUT 10 CACHE STRING "Seconds one input may take before it counts as a hang")

function(korv_fuzz_targets dir)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz build needs clang (CMAKE_CXX_COMPILER=clang++)")
    endif()
    get_property(logic_libs GLOBAL PROPERTY KORV_LOGIC_LIBS)
    foreach(lib ${logic_libs})
        # Code written for GCC may warn under clang; the fuzz build reports
        # faults, not warnings.
        target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link -Wno-error)
    endforeach()
    add_custom_target(korv_fuzz)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
    foreach(source ${sources})
        get_filename_component(target ${source} NAME_WE)
        string(REGEX REPLACE "_fuzz$" "" name ${target})
        add_executable(${target} ${source})
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer -Wno-error)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${target} PRIVATE ${logic_libs})
        add_dependencies(korv_fuzz ${target})

        # New inputs go to a folder of the build; the seeds stay as they are.
        string(SUBSTRING ${name} 0 1 first)
        string(SUBSTRING ${name} 1 -1 rest)
        string(TOUPPER ${first} first)
        set(found ${CMAKE_CURRENT_BINARY_DIR}/found/${name})
        file(MAKE_DIRECTORY ${found})
        add_test(NAME ${first}${rest}Fuzz
                 COMMAND ${target} -max_total_time=${KORV_FUZZ_SECONDS} -timeout=${KORV_FUZZ_TIMEOUT}
                         -rss_limit_mb=4096 -print_final_stats=1
                         -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/ ${found} ${dir}/corpus/${name})
        set_tests_properties(${first}${rest}Fuzz PROPERTIES TIMEOUT 300)
    endforeach()
endfunction()
