# Makes the target's AUTOMOC run again when its globbed source list changes.
# With Ninja, CMake 3.25 reruns moc only for the files it has seen before, so a
# new header with Q_OBJECT in an existing build folder would get no moc code (the
# link then misses its vtable). A changed list removes the autogen time stamp,
# which makes the next build run moc over every file.
function(zelvanor_autogen_follows target)
  set(listed ${ARGN})
  list(SORT listed)
  string(JOIN "\n" listing ${listed})
  set(listing_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  set(previous "")
  if(EXISTS "${listing_file}")
    file(READ "${listing_file}" previous)
  endif()
  if(NOT previous STREQUAL listing)
    file(WRITE "${listing_file}" "${listing}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# One library target per top folder. Sources are gathered from the folder tree so
# that adding a module needs no edit here; .ui files beside a class are picked up
# by AUTOUIC.
function(zelvanor_layer target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.ui"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "\\.h$")
  if(NOT sources)
    # A layer with nothing built yet still links: it passes on what it stands on.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${target} STATIC ${sources} ${headers})
  zelvanor_autogen_follows(${target} ${sources} ${headers})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()
