# The include order of the source tree, checked over every include of src/, companions/ and
# tests/ that names a file of src/. The floors of src/, lowest first:
#
#   1  contract/binary_interface.h   the binary interface, shared with the companions
#   2  platform/*.h                  the seams
#   3  contract/                     the rest of the contract
#   4  settings/
#   5  boards/
#   6  entries/
#   7  dialogs/
#   8  plugin/, resources/, runtime/ the roof: the DLL's own files
#
# A file includes only its own floor and those below. platform/win32/, the seams' Windows
# side, stands beside the floors: it includes floors 1 to 3 and itself, and only plugin/ and
# the Windows adapters' tests (tests/wine/adapters/) include it. Companions include from src/
# only contract/binary_interface.h. Every quoted include of src/ resolves to a file (beside
# the including file, or under src/), except the headers the build generates.
#
# Besides, for the files of src/:
# - they include no file outside src/ (the fakes, the companions);
# - every include names its file: no #include of a macro, which no check can follow;
# - only platform/win32/, the DLL's entry (plugin/dll_main.cpp) and the resource script
#   (resources/brisel32.rc, for the dialog styles' constants) include Windows headers;
# - a type forward-declared on a floor is defined on that floor or one below: whatever a
#   lower floor needs of a higher one belongs lower down.
# Every file is read whatever its extension among C and C++ sources and headers.
#
#   cmake -DSOURCE_DIR=<repository> -P tests/native/check_layering.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repository> -P check_layering.cmake")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(SRC "${SOURCE_DIR}/src")

# Headers the build writes into its own tree (cmake/Win32Build.cmake).
set(GENERATED_HEADERS "brisel32_version.h")

set(violations "")

# Where Windows headers may be included from, and what counts as one.
set(WINDOWS_HEADER_FILES "src/plugin/dll_main.cpp" "src/resources/brisel32.rc")
set(WINDOWS_HEADER_PATTERN
    "^(windows|windowsx|win[a-z0-9]*|commctrl|commdlg|shellapi|shlobj|shlwapi|objbase|ole2|oleauto|richedit|dbghelp|psapi|tlhelp32|mmsystem|ws2tcpip|wtypes|unknwn|sdkddkver|dlgs)\\.h$")

# The floor of a file of src/ (a path relative to the repository): a number, "win32", or ""
# when its folder is on no floor.
function(floor_of relative out)
  if(relative STREQUAL "src/contract/binary_interface.h")
    set(floor 1)
  elseif(relative MATCHES "^src/platform/win32/")
    set(floor win32)
  elseif(relative MATCHES "^src/platform/[^/]+\\.h$")
    set(floor 2)
  elseif(relative MATCHES "^src/contract/")
    set(floor 3)
  elseif(relative MATCHES "^src/settings/")
    set(floor 4)
  elseif(relative MATCHES "^src/boards/")
    set(floor 5)
  elseif(relative MATCHES "^src/entries/")
    set(floor 6)
  elseif(relative MATCHES "^src/dialogs/")
    set(floor 7)
  elseif(relative MATCHES "^src/(plugin|resources|runtime)/")
    set(floor 8)
  else()
    set(floor "")
  endif()
  set(${out} "${floor}" PARENT_SCOPE)
endfunction()

# The includes of a file, in order, as "q:<path>" (quoted), "a:<path>" (angle brackets) or
# "m:<text>" (anything else: a macro).
function(file_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include([ \t]|[\"<])")
  set(found "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      list(APPEND found "q:${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      list(APPEND found "a:${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([^ \t/][^/]*)")
      string(STRIP "${CMAKE_MATCH_1}" macro)
      list(APPEND found "m:${macro}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Where an include resolves, as a path relative to the repository: a quoted one beside the
# including file first, then in each root; one in angle brackets in the roots only. "" when
# nowhere.
function(resolve_include file include out)
  string(SUBSTRING "${include}" 0 2 kind)
  string(SUBSTRING "${include}" 2 -1 path)
  set(roots ${ARGN})
  if(kind STREQUAL "q:")
    get_filename_component(directory "${file}" DIRECTORY)
    list(PREPEND roots "${directory}")
  endif()
  foreach(root IN LISTS roots)
    if(EXISTS "${root}/${path}" AND NOT IS_DIRECTORY "${root}/${path}")
      get_filename_component(target "${root}/${path}" ABSOLUTE)
      file(RELATIVE_PATH relative "${SOURCE_DIR}" "${target}")
      set(${out} "${relative}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Why an include of target (in src/) by shown breaks the order; "" when it does not.
function(include_fault shown target out)
  set(fault "")
  floor_of("${target}" target_floor)
  if(shown MATCHES "^companions/")
    if(NOT target STREQUAL "src/contract/binary_interface.h")
      set(fault "companions reach the module only through src/contract/binary_interface.h")
    endif()
  elseif(shown MATCHES "^tests/")
    if(target_floor STREQUAL "win32" AND NOT shown MATCHES "^tests/wine/adapters/")
      set(fault "only plugin/ and the adapters' tests (tests/wine/adapters/) include platform/win32/")
    endif()
  else()
    floor_of("${shown}" floor)
    if(floor STREQUAL "")
      set(fault "${shown} is on no floor: give its folder one (check_layering.cmake, CONTRIBUTING.md)")
    elseif(target_floor STREQUAL "")
      set(fault "${target} is on no floor: give its folder one (check_layering.cmake, CONTRIBUTING.md)")
    elseif(target_floor STREQUAL "win32")
      if(NOT floor STREQUAL "win32" AND NOT shown MATCHES "^src/plugin/")
        set(fault "only plugin/ includes platform/win32/")
      endif()
    elseif(floor STREQUAL "win32")
      if(target_floor GREATER 3)
        set(fault "platform/win32/ (beside floor 3) includes only floors 1 to 3 and itself")
      endif()
    elseif(target_floor GREATER floor)
      set(fault "floor ${floor} includes floor ${target_floor}: a file includes only its own floor and those below")
    endif()
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# Checks every include of the files that resolves into src/. Quoted includes that resolve
# nowhere are faults where require_resolved is set.
function(check_files files require_resolved)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    file_includes("${file}" includes)
    foreach(include IN LISTS includes)
      string(SUBSTRING "${include}" 2 -1 written)
      if(shown MATCHES "^src/")
        if(include MATCHES "^m:")
          list(APPEND violations "${shown}: #include ${written}: an include names its file, so that the order can be checked")
          continue()
        endif()
        if(include MATCHES "^a:" AND written MATCHES "${WINDOWS_HEADER_PATTERN}"
           AND NOT shown MATCHES "^src/platform/win32/" AND NOT shown IN_LIST WINDOWS_HEADER_FILES)
          list(APPEND violations "${shown} includes <${written}>: only platform/win32/, plugin/dll_main.cpp and resources/brisel32.rc include Windows headers")
          continue()
        endif()
      endif()
      resolve_include("${file}" "${include}" target ${ARGN})
      if(target STREQUAL "")
        if(require_resolved AND include MATCHES "^q:" AND NOT written IN_LIST GENERATED_HEADERS)
          list(APPEND violations "${shown}: \"${written}\" resolves to no file")
        endif()
        continue()
      endif()
      if(NOT target MATCHES "^src/")
        if(shown MATCHES "^src/")
          list(APPEND violations "${shown} includes ${target} (\"${written}\"): the module's files include only files of src/")
        endif()
        continue()
      endif()
      include_fault("${shown}" "${target}" fault)
      if(NOT fault STREQUAL "")
        list(APPEND violations "${shown} includes ${target} (\"${written}\"): ${fault}")
      endif()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

# A type forward-declared in a file of src/ that a file of a higher floor defines: the
# declaring file relies on the higher floor as an include of it would.
function(check_forward_declarations files)
  set(definitions "")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    file(STRINGS "${file}" lines REGEX "^[ \t]*(struct|class)[ \t]+[A-Za-z_][A-Za-z0-9_]*[^;]*[{:]")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*(struct|class)[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
        list(APPEND definitions "${CMAKE_MATCH_2}=${shown}")
      endif()
    endforeach()
  endforeach()
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    floor_of("${shown}" floor)
    if(floor STREQUAL "")
      continue()
    endif()
    file(STRINGS "${file}" lines REGEX "^[ \t]*(struct|class)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*;")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*(struct|class)[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\2" name "${line}")
      foreach(definition IN LISTS definitions)
        if(NOT definition MATCHES "^${name}=(.*)$")
          continue()
        endif()
        set(defined_in "${CMAKE_MATCH_1}")
        include_fault("${shown}" "${defined_in}" fault)
        if(NOT fault STREQUAL "")
          list(APPEND violations "${shown} forward-declares ${name} of ${defined_in}: ${fault}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

set(sources_pattern "*.h" "*.hh" "*.hpp" "*.hxx" "*.inl" "*.ipp" "*.c" "*.cc" "*.cpp" "*.cxx" "*.rc")
list(TRANSFORM sources_pattern PREPEND "${SRC}/" OUTPUT_VARIABLE src_globs)
file(GLOB_RECURSE src_files ${src_globs})
# The repository last, so that an include of tests/ or companions/ is found and named.
check_files("${src_files}" TRUE "${SRC}" "${SOURCE_DIR}")
check_forward_declarations("${src_files}")

list(TRANSFORM sources_pattern PREPEND "${SOURCE_DIR}/companions/" OUTPUT_VARIABLE companion_globs)
file(GLOB_RECURSE companion_files ${companion_globs})
check_files("${companion_files}" FALSE "${SOURCE_DIR}/companions" "${SRC}")

list(TRANSFORM sources_pattern PREPEND "${SOURCE_DIR}/tests/" OUTPUT_VARIABLE test_globs)
file(GLOB_RECURSE test_files ${test_globs})
check_files("${test_files}" FALSE "${SOURCE_DIR}/tests" "${SRC}")

list(LENGTH src_files src_count)
list(LENGTH companion_files companion_count)
list(LENGTH test_files test_count)
if(src_count EQUAL 0 OR companion_count EQUAL 0 OR test_count EQUAL 0)
  message(FATAL_ERROR "layering: no files found under ${SOURCE_DIR} (src ${src_count}, "
                      "companions ${companion_count}, tests ${test_count})")
endif()

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "layering: includes that break the order:\n  ${report}")
endif()
message(STATUS "layering: ${src_count} module files, ${companion_count} companion files and "
               "${test_count} test files checked")
