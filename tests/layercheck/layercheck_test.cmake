# The layer check over small trees: each case writes one file with one
# include into a tree of its own, runs cmake/LayerCheck.cmake over it and
# compares what the check answers (passes, or fails naming the fault).
#
# Run as a script: cmake -DSOURCE_DIR=<project> -DWORK_DIR=<empty folder> -P tests/layercheck/layercheck_test.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "layercheck_test: SOURCE_DIR and WORK_DIR must be set")
endif()

# Each case: its name | the file | the line it holds | "ok" or the fault the
# check must name.
set(cases
  "engine into forms|reports/engine/a.cpp|#include \"reports/forms/b.h\"|reports/engine must not include from reports/forms, which stands above it"
  "engine into forms, relative|reports/engine/a.cpp|#include \"../forms/b.h\"|reports/engine must not include from reports/forms, which stands above it"
  "service into forms|reports/service/a.cpp|#include \"reports/forms/b.h\"|reports/service must not include from reports/forms, which stands above it"
  "service into designer|reports/service/a.cpp|#include \"reports/designer/b.h\"|reports/service must not include from reports/designer, which stands above it"
  "forms into designer|reports/forms/a.cpp|#include \"reports/designer/b.h\"|reports/forms must not include from reports/designer, which stands above it"
  "model into engine by a form's widget|reports/model/a.ui|<header>reports/engine/b.h</header>|reports/model must not include from reports/engine, which stands above it"
  "a folder of reports with no place|reports/extra/a.cpp|#include \"reports/model/b.h\"|the folder reports/extra has no place in the order of reports's folders"
  "reports up into app, relative|reports/engine/a.cpp|#include \"../../app/b.h\"|reports/ must not include from app/, which stands above it"
  "app up inside app, relative|app/data/a.cpp|#include \"../mainwindow/b.h\"|app/data must not include from app/mainwindow, which stands above it"
  "services beside reports|services/notes/a.cpp|#include \"reports/model/b.h\"|services/ must not include from reports/, which stands beside it"
  "library general into grid|library/general/a.cpp|#include \"library/grid/b.h\"|library/general must not include from library/grid, which stands above it"
  "library controls into filters, relative|library/controls/a.h|#include \"../filters/b.h\"|library/controls must not include from library/filters, which stands above it"
  "library grid beside filters|library/grid/a.cpp|#include \"library/filters/b.h\"|library/grid must not include from library/filters, which stands beside it"
  "library grid into translation by a form's widget|library/grid/a.ui|<header>library/translation/b.h</header>|library/grid must not include from library/translation, which stands above it"
  "a folder of library with no place|library/extra/a.cpp|#include \"library/grid/b.h\"|the folder library/extra has no place in the order of library's folders"
  "library grid down into general|library/grid/a.cpp|#include \"library/general/b.h\"|ok"
  "library translation down into grid|library/translation/a.cpp|#include \"library/grid/b.h\"|ok"
  "designer down into forms|reports/designer/a.cpp|#include \"reports/forms/b.h\"|ok"
  "forms down into service, relative|reports/forms/a.cpp|#include \"../service/b.h\"|ok"
  "service down into engine|reports/service/a.cpp|#include \"reports/engine/b.h\"|ok"
  "app down into reports|app/mainwindow/a.cpp|#include \"reports/forms/b.h\"|ok"
  "a folder's own header, relative|reports/engine/a.cpp|#include \"./b.h\"|ok")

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
  file(WRITE "${tree}/${file}" "${line}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${SOURCE_DIR}/cmake/LayerCheck.cmake"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(REMOVE_RECURSE "${tree}")
  if(expected STREQUAL "ok")
    if(NOT result EQUAL 0)
      message(NOTICE "${name}: the check failed on a sound include:\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${out}" "${file}:1: " at_file)
    string(FIND "${out}" "${expected}" at_fault)
    if(result EQUAL 0 OR at_fault LESS 0 OR (at_file LESS 0 AND NOT file MATCHES "/extra/"))
      message(NOTICE "${name}: the check did not name \"${expected}\" at ${file}:\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${n} layer check case(s) answered wrong")
endif()
message(STATUS "The layer check answered all ${n} cases")
