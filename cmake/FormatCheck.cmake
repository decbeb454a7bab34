# Fails when a C++ file of the project is not laid out as .clang-format says, and
# names each such file. The whole tree was formatted once; this keeps it so.
#
# Run as a script: cmake -DSOURCE_DIR=<project> -DCLANG_FORMAT=<program> -P cmake/FormatCheck.cmake
# Mend a file with: clang-format -i <file>

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "FormatCheck: SOURCE_DIR and CLANG_FORMAT must be set")
endif()

set(sources "")
foreach(folder IN ITEMS platform library reports services plugins app tools tests bench)
  file(GLOB_RECURSE found LIST_DIRECTORIES false "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)

# One clang-format run over every file: it names each file that differs.
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${sources}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE report)
set(unformatted "")
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]+: (warning|error): code should be clang-formatted" lines "${report}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: (warning|error): .*$" "" path "${line}")
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${path}")
    list(APPEND unformatted "${name}")
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  if(NOT unformatted)
    message(FATAL_ERROR "clang-format failed:\n${report}")
  endif()
endif()

list(LENGTH sources checked)
if(unformatted)
  list(JOIN unformatted "\n  " names)
  message(FATAL_ERROR "Not formatted as .clang-format says (clang-format -i <file>):\n  ${names}")
endif()
message(STATUS "Formatting kept by ${checked} files")
