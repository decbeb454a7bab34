# Fails when a source file includes a header of a layer above its own (its
# #include lines, and the custom-widget headers of a .ui file, which the
# generated form code includes).
#
# Run as a script: cmake -DSOURCE_DIR=<project> -P cmake/LayerCheck.cmake
# (tests/layercheck/layercheck_test.cmake runs it over trees of known faults).
#
# The layers, lowest first; a folder includes only from folders below it (and
# from itself), never from one above it or from another of the same rank:
#
#   top folders:  platform < library < reports, services < app
#   library/:     controls, general, settings < filters, grid, menu
#                 < translation
#   app/:         session, program < data < shell < forms < settings
#                 < records < lists < people, login < mainwindow < startup
#   reports/:     model < engine < design < service < forms < designer
#
# Folders separated by commas share a rank and include nothing of each other.
# In library/: controls the single widgets (edits, buttons, headers, the
# navigator); general the helpers without a widget of the library's own
# (messages, counts, desktop and file look-ups); settings the stored options;
# filters the filter editors over the controls; grid the data grid, its
# columns, layouts, export and full-screen view; menu the main menu; and
# translation, which walks a window's controls and grids to translate them.
# In app/: session the login state; program the caption, the home folders and
# the shipped files; data the data module, its hooks and the record helpers;
# shell the message, panel and task-menu windows and the window tab bar; forms
# what every window shares (opening, messages, shortcut files, the error
# handler); settings, records, lists and people their forms; login the login
# dialog, protocol and service; mainwindow the main window; startup the start.
# In reports/: model the report components; engine the layout into pages and
# text pages and their output; design the design files and the shipped
# designs; service the report service and the report run without a window;
# forms the run's windows (preview, progress, messages) and the slot dialog;
# designer the report designer, which previews through the forms. The service
# reaches its windows through hooks the program hands down.
# A file directly in library/, app/ or reports/ stands above all of its
# folders. A new folder of library/, app/ or reports/ has no place until it is
# added to the lists below. tests/, bench/ and tools/ stand outside the order.
# A relative include ("../x.h") is resolved against its file's folder and then
# checked like a full name.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "LayerCheck: SOURCE_DIR is not set")
endif()

set(top_ranks platform=0 library=1 reports=2 services=2 app=3)
# The top folders whose own folders have an order, and those orders.
set(ordered_tops library app reports)
set(library_ranks controls=0 general=0 settings=0 filters=1 grid=1 menu=1 translation=2)
set(app_ranks session=0 program=0 data=1 shell=2 forms=3 settings=4 records=5
              lists=6 people=7 login=7 mainwindow=8 startup=9)
set(reports_ranks model=0 engine=1 design=2 service=3 forms=4 designer=5)
# A file directly in an ordered top folder (app/main.cpp), above its folders.
set(inner_top_rank 100)

# rank_of(<out> <name> <ranks...>): the rank of name, or empty when it has none.
function(rank_of out name)
  set(rank "")
  foreach(entry IN LISTS ARGN)
    if(entry MATCHES "^${name}=([0-9]+)$")
      set(rank "${CMAKE_MATCH_1}")
      break()
    endif()
  endforeach()
  set(${out} "${rank}" PARENT_SCOPE)
endfunction()

# inner_place(<out_folder> <out_rank> <top> <path below top/>): the folder of a
# path inside an ordered top folder and its rank; a file directly in the top
# folder stands above its folders.
function(inner_place out_folder out_rank top path)
  if(path MATCHES "^([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
    rank_of(rank "${folder}" ${${top}_ranks})
  else()
    set(folder "")
    set(rank "${inner_top_rank}")
  endif()
  set(${out_folder} "${folder}" PARENT_SCOPE)
  set(${out_rank} "${rank}" PARENT_SCOPE)
endfunction()

# line_number(<out> <file> <text>): the line of the first occurrence of text.
function(line_number out file text)
  file(READ "${file}" content)
  string(FIND "${content}" "${text}" at)
  set(line 0)
  if(at GREATER_EQUAL 0)
    string(SUBSTRING "${content}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks line)
  endif()
  math(EXPR line "${line} + 1")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

set(faults 0)
set(checked 0)
foreach(top IN ITEMS platform library reports services app)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${top}/*.h" "${SOURCE_DIR}/${top}/*.hpp" "${SOURCE_DIR}/${top}/*.cpp"
       "${SOURCE_DIR}/${top}/*.ui")
  list(SORT sources)
  rank_of(top_rank "${top}" ${top_ranks})
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    set(source_folder "")
    set(source_rank "")
    if(top IN_LIST ordered_tops)
      string(REGEX REPLACE "^${top}/" "" below "${source}")
      inner_place(source_folder source_rank ${top} "${below}")
      if(source_rank STREQUAL "")
        message(NOTICE "${source}: the folder ${top}/${source_folder} has no place in the order of "
                           "${top}'s folders (cmake/LayerCheck.cmake)")
        math(EXPR faults "${faults} + 1")
        continue()
      endif()
    endif()

    file(STRINGS "${SOURCE_DIR}/${source}" includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]|<header[^>]*>[^<]+</header>")
    foreach(directive IN LISTS includes)
      if(directive MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        set(target "${CMAKE_MATCH_1}")
      elseif(directive MATCHES "<header[^>]*>([^<]+)</header>")
        set(target "${CMAKE_MATCH_1}")
      else()
        continue()
      endif()
      # A relative include ("../../app/x.h") names a file by where the source
      # lies: resolve it, so that it is checked like the full name.
      if(target MATCHES "^\\.\\.?/")
        get_filename_component(source_dir "${source}" DIRECTORY)
        get_filename_component(resolved "${SOURCE_DIR}/${source_dir}/${target}" ABSOLUTE)
        file(RELATIVE_PATH target "${SOURCE_DIR}" "${resolved}")
      endif()
      if(NOT target MATCHES "^(platform|library|reports|services|app)/(.*)$")
        continue()
      endif()
      set(target_top "${CMAKE_MATCH_1}")
      set(target_below "${CMAKE_MATCH_2}")
      rank_of(target_top_rank "${target_top}" ${top_ranks})

      set(fault "")
      if(NOT target_top STREQUAL top)
        if(target_top_rank GREATER top_rank)
          set(fault "${top}/ must not include from ${target_top}/, which stands above it")
        elseif(target_top_rank EQUAL top_rank)
          set(fault "${top}/ must not include from ${target_top}/, which stands beside it")
        endif()
      elseif(top IN_LIST ordered_tops AND NOT source_folder STREQUAL "")
        inner_place(target_folder target_rank ${top} "${target_below}")
        if(target_folder STREQUAL source_folder)
          # The folder's own header.
        elseif(target_rank STREQUAL "")
          set(fault "${top}/${target_folder} has no place in the order of ${top}'s folders")
        elseif(target_rank GREATER source_rank)
          if(target_folder STREQUAL "")
            set(fault "${top}/${source_folder} must not include a file of ${top}/ itself, which stands above it")
          else()
            set(fault "${top}/${source_folder} must not include from ${top}/${target_folder}, which stands above it")
          endif()
        elseif(target_rank EQUAL source_rank)
          set(fault "${top}/${source_folder} must not include from ${top}/${target_folder}, which stands beside it")
        endif()
      endif()

      if(NOT fault STREQUAL "")
        line_number(line "${SOURCE_DIR}/${source}" "${directive}")
        message(NOTICE "${source}:${line}: \"${target}\": ${fault}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) point up or sideways in the layer order (see cmake/LayerCheck.cmake)")
endif()
message(STATUS "Layer order kept by the includes of ${checked} files")
