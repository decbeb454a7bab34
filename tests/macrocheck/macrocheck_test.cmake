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

# The macro named at the case's file, third line.
function(names_macro out file expected result)
  string(FIND "${out}" "${file}:3: ${expected}: " at)
  if(at GREATER_EQUAL 0)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

include("${SOURCE_DIR}/cmake/CheckCases.cmake")
run_check_cases(TestMacroCheck.cmake "#include <gtest/gtest.h>\n\n" names_macro "Qt Test macro check" ${cases})
