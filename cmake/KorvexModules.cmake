# Helpers for the Win32 deliverables.
#
# Every library exports by name and by the ordinal that its .def file fixes.
# Clients bind by ordinal: korv_library() also writes an import library in
# which every entry is NONAME, and the target <name>_imports links it.

set(KORV_BIN_DIR ${CMAKE_BINARY_DIR}/bin)

function(korv_win32_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    target_compile_definitions(${target} PRIVATE
        __USE_MINGW_ANSI_STDIO=0 WIN32_LEAN_AND_MEAN STRICT)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/common)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${KORV_BIN_DIR}
        LIBRARY_OUTPUT_DIRECTORY ${KORV_BIN_DIR})
endfunction()

# korv_library(NAME <dll name> DEF <file> SOURCES ... [LIBS ...])
function(korv_library)
    cmake_parse_arguments(K "" "NAME;DEF" "SOURCES;LIBS" ${ARGN})
    set(def ${CMAKE_CURRENT_SOURCE_DIR}/${K_DEF})
    add_library(${K_NAME} SHARED ${K_SOURCES})
    korv_win32_options(${K_NAME})
    set_target_properties(${K_NAME} PROPERTIES PREFIX "" LINK_DEPENDS ${def})
    target_link_options(${K_NAME} PRIVATE -Wl,--kill-at ${def})
    if(K_LIBS)
        target_link_libraries(${K_NAME} PRIVATE ${K_LIBS})
    endif()

    set(impdef ${CMAKE_CURRENT_BINARY_DIR}/${K_NAME}_ordinals.def)
    set(implib ${CMAKE_CURRENT_BINARY_DIR}/lib${K_NAME}_ordinals.a)
    add_custom_command(OUTPUT ${implib}
        COMMAND sed -E "s/(@[0-9]+)[[:space:]]*$/\\1 NONAME/" ${def} > ${impdef}
        COMMAND ${CMAKE_DLLTOOL} -d ${impdef} -l ${implib} -D ${K_NAME}.dll
        DEPENDS ${def} VERBATIM)
    add_custom_target(${K_NAME}_implib DEPENDS ${implib})
    add_library(${K_NAME}_imports INTERFACE)
    add_dependencies(${K_NAME}_imports ${K_NAME}_implib ${K_NAME})
    target_link_libraries(${K_NAME}_imports INTERFACE ${implib})
endfunction()
