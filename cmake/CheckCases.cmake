# Runs a check script of cmake/ (LayerCheck.cmake, TestMacroCheck.cmake) over
# small trees, one case each, and compares what it answers.
#
# Each case is "name|file|line|expected": the file, holding PREFIX and then the
# line, is written into a tree of its own under WORK_DIR and the check runs over
# that tree. A case that expects "ok" must pass. Any other must fail, and
# NAMED_FN (a function taking the check's output, the file, the expected text
# and the name of a result variable) says whether the failure names the fault.
# Ends the script with an error when a case is answered wrong; WHAT names the
# check in the closing lines.
function(run_check_cases CHECK PREFIX NAMED_FN WHAT)
  set(failures 0)
  set(n 0)
  foreach(entry IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 file)
    list(GET parts 2 line)
    list(GET parts 3 expected)
    math(EXPR n "${n} + 1")
    set(tree "${WORK_DIR}/case${n}")
    file(REMOVE_RECURSE "${tree}")
    file(WRITE "${tree}/${file}" "${PREFIX}${line}\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${SOURCE_DIR}/cmake/${CHECK}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    file(REMOVE_RECURSE "${tree}")
    if(expected STREQUAL "ok")
      if(NOT result EQUAL 0)
        message(NOTICE "${name}: the check failed on a sound line:\n${out}")
        math(EXPR failures "${failures} + 1")
      endif()
    else()
      cmake_language(CALL ${NAMED_FN} "${out}" "${file}" "${expected}" named)
      if(result EQUAL 0 OR NOT named)
        message(NOTICE "${name}: the check did not name \"${expected}\" at ${file}:\n${out}")
        math(EXPR failures "${failures} + 1")
      endif()
    endif()
  endforeach()
  if(failures GREATER 0)
    message(FATAL_ERROR "${failures} of ${n} ${WHAT} case(s) answered wrong")
  endif()
  message(STATUS "The ${WHAT} answered all ${n} cases")
endfunction()
