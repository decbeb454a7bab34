# The check of Qt Test's assertion macros over small trees: each case writes one
# file (an include, a blank line and the line of the case, so the line is the
# third) into a tree of its own, runs cmake/TestMacroCheck.cmake over it and
# compares what the check answers (passes, or fails naming the macro at
# file:3).
#
# Run as a script: cmake -DSOURCE_DIR=<project> -DWORK_DIR=<empty folder> -P tests/macrocheck/macrocheck_test.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "macrocheck_test: SOURCE_DIR and WORK_DIR must be set")
endif()

# Each case: its name | the file | the line it holds | "ok" or the macro the
# check must name.
set(cases
  "a check|tests/app/a_test.cpp|    QVERIFY(form.isVisible())|QVERIFY"
  "a check with its message|tests/app/a_test.cpp|    QVERIFY2(ok, \"the window stays\")|QVERIFY2"
  "a comparison|tests/app/a_test.cpp|    QCOMPARE(a, b)|QCOMPARE"
  "a comparison with a space before its parenthesis|tests/app/a_test.cpp|    QCOMPARE (a, b)|QCOMPARE"
  "a comparison of order|tests/app/a_test.cpp|    QCOMPARE_LT(a, b)|QCOMPARE_LT"
  "a wait with its timeout|tests/app/a_test.cpp|    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 5000)|QTRY_VERIFY_WITH_TIMEOUT"
  "a waiting comparison|tests/services/a_test.cpp|    QTRY_COMPARE(spy.count(), 1)|QTRY_COMPARE"
  "after other code on its line|tests/app/a_test.cpp|    if (open) QVERIFY(closed)|QVERIFY"
  "a failure|tests/app/a_test.cpp|    QFAIL(\"never\")|QFAIL"
  "a skip|tests/app/a_test.cpp|    QSKIP(\"no engine\")|QSKIP"
  "an expected failure|tests/app/a_test.cpp|    QEXPECT_FAIL(\"\", \"known\", Continue)|QEXPECT_FAIL"
  "a check of an exception|tests/app/a_test.cpp|    QVERIFY_THROWS_EXCEPTION(std::exception, run())|QVERIFY_THROWS_EXCEPTION"
  "a fixture's helper|tests/app/records/fixture.h|        QVERIFY(dm().Islem_Ds.active())|QVERIFY"
  "a shared helper|tests/support/wait.cpp|    QTRY_VERIFY(done)|QTRY_VERIFY"
  "GoogleTest's waiting assertion|tests/app/a_test.cpp|    EXPECT_EVENTUALLY(!form.isVisible(), 5000)|ok"
  "Qt Test's wait function|tests/app/a_test.cpp|    ASSERT_TRUE(QTest::qWaitFor([&] { return done }, 5000))|ok"
  "Qt Test's key|tests/app/a_test.cpp|    QTest::keyClick(edit, Qt::Key_Escape)|ok"
  "a name that only ends in a macro's|tests/app/a_test.cpp|    MY_QVERIFY(ok)|ok"
  "a name without its parenthesis|tests/app/a_test.cpp|    const int QCOMPARED = 1|ok"
  "in a line comment|tests/app/a_test.cpp|    // QTRY_VERIFY(x) would never fail here|ok"
  "in a block comment|tests/app/a_test.cpp| * QVERIFY(x) writes into Qt Test's log only|ok"
  "outside the tests|app/lists/a.cpp|    QVERIFY(ok)|ok")

set(failures 0)
set(n 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 line)
  list(GET parts 3 expected)
  math(EXPR n "${n} + 1")
  set(tree "${WORK_DIR}/case${n}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${file}" "#include <gtest/gtest.h>\n\n${line}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${SOURCE_DIR}/cmake/TestMacroCheck.cmake"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(REMOVE_RECURSE "${tree}")
  if(expected STREQUAL "ok")
    if(NOT result EQUAL 0)
      message(NOTICE "${name}: the check failed on a sound line:\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${out}" "${file}:3: ${expected}: " at)
    if(result EQUAL 0 OR at LESS 0)
      message(NOTICE "${name}: the check did not name ${expected} at ${file}:3:\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${n} Qt Test macro check case(s) answered wrong")
endif()
message(STATUS "The Qt Test macro check answered all ${n} cases")
