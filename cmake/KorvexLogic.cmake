# Window-free logic: plain static libraries that build both for Win32 and
# natively (with the sanitizers), so that their tests run in both builds.
# Every such library is listed in the global property KORV_LOGIC_LIBS, which
# the unit tests link.

# korv_logic(<target> SOURCES ...)
function(korv_logic target)
    cmake_parse_arguments(K "" "" "SOURCES" ${ARGN})
    add_library(${target} STATIC ${K_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                                                 ${PROJECT_SOURCE_DIR}/common)
    if(KORV_WIN32)
        korv_win32_options(${target})
    endif()
    set_property(GLOBAL APPEND PROPERTY KORV_LOGIC_LIBS ${target})
endfunction()
