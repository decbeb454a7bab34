# Fails when a source file includes a header of a layer above its own (its
# #include lines, and the custom-widget headers of a .ui file, which the
# generated form code includes).
#
# Run as a script: cmake -DSOURCE_DIR=<project> -P cmake/LayerCheck.cmake
#
# The layers, lowest first; a folder includes only from folders below it (and
# from itself), never from one above it or from another of the same rank:
#
#   top folders:  platform < library < reports, services < app
#   app/:         session, program < data < shell < forms < settings
#                 < records < lists < people, login < mainwindow < startup
#
# Folders separated by commas share a rank and include nothing of each other.
# In app/: session the login state; program the caption, the home folders and
# the shipped files; data the data module, its hooks and the record helpers;
# shell the message, panel and task-menu windows and the window tab bar; forms
# what every window shares (opening, messages, shortcut files, the error
# handler); settings, records, lists and people their forms; login the login
# dialog, protocol and service; mainwindow the main window; startup the start.
# A file directly in app/ (main.cpp) stands above all of app's folders. A new
# folder of app/ has no place until it is added to the list below. tests/,
# bench/ and tools/ stand outside the order. A relative include ("../x.h") is
# resolved against its file's folder and then checked like a full name.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "LayerCheck: SOURCE_DIR is not set")
endif()

set(top_ranks platform=0 library=1 reports=2 services=2 app=3)
set(app_ranks session=0 program=0 data=1 shell=2 forms=3 settings=4 records=5
              lists=6 people=7 login=7 mainwindow=8 startup=9)
# A file directly in app/ (main.cpp), above every folder of app/.
set(app_top_rank 100)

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

# app_place(<out_folder> <out_rank> <path below app/>): the app folder of a path
# and its rank; a file directly in app/ is the top of app.
function(app_place out_folder out_rank path)
  if(path MATCHES "^([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
    rank_of(rank "${folder}" ${app_ranks})
  else()
    set(folder "")
    set(rank "${app_top_rank}")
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
    if(top STREQUAL "app")
      string(REGEX REPLACE "^app/" "" below "${source}")
      app_place(source_folder source_rank "${below}")
      if(source_rank STREQUAL "")
        message(NOTICE "${source}: the folder app/${source_folder} has no place in the order of "
                           "app's folders (cmake/LayerCheck.cmake)")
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
      elseif(top STREQUAL "app" AND NOT source_folder STREQUAL "")
        app_place(target_folder target_rank "${target_below}")
        if(target_folder STREQUAL source_folder)
          # The folder's own header.
        elseif(target_rank STREQUAL "")
          set(fault "app/${target_folder} has no place in the order of app's folders")
        elseif(target_rank GREATER source_rank)
          if(target_folder STREQUAL "")
            set(fault "app/${source_folder} must not include a file of app/ itself, which stands above it")
          else()
            set(fault "app/${source_folder} must not include from app/${target_folder}, which stands above it")
          endif()
        elseif(target_rank EQUAL source_rank)
          set(fault "app/${source_folder} must not include from app/${target_folder}, which stands beside it")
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
