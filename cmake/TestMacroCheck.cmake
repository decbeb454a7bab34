# Fails when a test uses one of Qt Test's assertion macros (QVERIFY, QCOMPARE,
# QTRY_*, QFAIL, QSKIP, QEXPECT_FAIL, QTEST and their kin), and names each at
# file:line.
#
# Run as a script: cmake -DSOURCE_DIR=<project> -P cmake/TestMacroCheck.cmake
# (tests/macrocheck/macrocheck_test.cmake runs it over trees of known faults).
#
# The tests are GoogleTest programs. Inside a GoogleTest body Qt Test's macros
# only write into Qt Test's own log and return: the test goes on or ends as
# passed, whatever they found. GoogleTest's assertions stand in for them, and
# EXPECT_EVENTUALLY / ASSERT_EVENTUALLY (tests/support/settle.h) for the QTRY_
# ones that wait on a state. Every C++ file under tests/ is checked (the test
# files and the fixtures and helpers they call); a use on a line of a comment
# ("//", or a block comment's line that starts with "*") is left alone, as are
# Qt Test's functions (QTest::qWaitFor, QTest::keyClick), which fail nothing.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "TestMacroCheck: SOURCE_DIR is not set")
endif()

# A macro's name, followed by its opening parenthesis.
set(macro_pattern "(QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z0-9_]*|QTRY_[A-Z0-9_]+|QFAIL|QSKIP|QEXPECT_FAIL|QTEST)[ \t]*\\(")
set(use_pattern "(^|[^A-Za-z0-9_])${macro_pattern}")

# check_file(<source>): reports each use in the file; adds to faults.
function(check_file source)
  file(READ "${SOURCE_DIR}/${source}" rest)
  set(line 1)
  set(found 0)
  while(TRUE)
    string(REGEX MATCH "${use_pattern}" hit "${rest}")
    if(hit STREQUAL "")
      break()
    endif()
    string(REGEX MATCH "${macro_pattern}" use "${hit}")
    string(REGEX REPLACE "[ \t]*\\($" "" name "${use}")
    # Where the name starts (the match may begin with the character before it).
    string(FIND "${rest}" "${hit}" at)
    string(FIND "${hit}" "${use}" lead)
    math(EXPR at "${at} + ${lead}")
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks count)
    math(EXPR line "${line} + ${count}")
    # The line up to the use: a comment's text is no use.
    string(FIND "${before}" "\n" last_break REVERSE)
    math(EXPR head_start "${last_break} + 1")
    string(SUBSTRING "${before}" ${head_start} -1 head)
    string(LENGTH "${use}" use_length)
    math(EXPR after "${at} + ${use_length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    if(head MATCHES "//" OR head MATCHES "^[ \t]*(/?\\*)")
      continue()
    endif()
    message(NOTICE "${source}:${line}: ${name}: Qt Test's macro never fails a GoogleTest body; use GoogleTest's "
                   "assertions (EXPECT_EVENTUALLY / ASSERT_EVENTUALLY of tests/support/settle.h to wait on a state)")
    math(EXPR found "${found} + 1")
  endwhile()
  set(file_faults ${found} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/tests/*.h"
     "${SOURCE_DIR}/tests/*.hpp" "${SOURCE_DIR}/tests/*.cpp")
list(SORT sources)
set(faults 0)
set(checked 0)
foreach(source IN LISTS sources)
  math(EXPR checked "${checked} + 1")
  check_file("${source}")
  math(EXPR faults "${faults} + ${file_faults}")
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} Qt Test assertion macro(s) in the tests (see cmake/TestMacroCheck.cmake)")
endif()
message(STATUS "No Qt Test assertion macro in ${checked} files of the tests")
