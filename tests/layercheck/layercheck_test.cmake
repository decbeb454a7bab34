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

# The fault named at the case's file, first line (a folder with no place is
# named without a line).
function(names_fault out file expected result)
  string(FIND "${out}" "${file}:1: " at_file)
  string(FIND "${out}" "${expected}" at_fault)
  if(at_fault GREATER_EQUAL 0 AND (at_file GREATER_EQUAL 0 OR file MATCHES "/extra/"))
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

include("${SOURCE_DIR}/cmake/CheckCases.cmake")
run_check_cases(LayerCheck.cmake "" names_fault "layer check" ${cases})
