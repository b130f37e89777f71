# Included by the top CMakeLists.txt (paths are from the top).
# The extension kit for outsiders, put together in build/sdk from this
# folder, the interfaces in common/, the toolchain file and the utility
# library's import library; and the sample built here as well, so that the
# tests load it into a real host.
korv_library(NAME hello DEF sdk/sample/hello.def
    SOURCES sdk/sample/hello.cpp sdk/sample/hello.rc
    LIBS korvutil_imports user32)

set(sdk ${CMAKE_BINARY_DIR}/sdk)
add_custom_target(korv_sdk ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${sdk}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sdk}/include ${sdk}/lib ${sdk}/cmake
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_LIST_DIR}/sample ${sdk}/sample
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/CMakeLists.txt ${sdk}/
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/EXTENDING.TXT ${sdk}/
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/common/korvcmd.h
            ${PROJECT_SOURCE_DIR}/common/korvutil.h ${sdk}/include/
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/cmake/mingw-i686.cmake ${sdk}/cmake/
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/util/libkorvutil_ordinals.a ${sdk}/lib/libkorvutil.a
    DEPENDS korvutil_implib
    VERBATIM)
