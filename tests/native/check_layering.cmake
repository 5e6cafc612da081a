# The include rules of the source tree, checked over every quoted include:
#
#   src/contract/        the ground floor: includes only src/contract/ and the seam headers
#                        src/platform/*.h, never a part (boards/, entries/, dialogs/,
#                        settings/), the roof (plugin/) or platform/win32/;
#   src/platform/*.h     the seams: from src/ only each other and contract/binary_interface.h;
#   companions/          reach the module only through src/contract/binary_interface.h.
#
# One exception: companions/host/module_message_scene.cpp, the no-boards scene of
# tessera-shots, runs the module's own message function outside the DLL and so includes the
# module's sources.
#
#   cmake -DSOURCE_DIR=<repository> -P tests/native/check_layering.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repository> -P check_layering.cmake")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(SRC "${SOURCE_DIR}/src")

set(COMPANION_EXCEPTION "companions/host/module_message_scene.cpp")

set(violations "")

# The quoted includes of a file, in order.
function(quoted_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" path "${line}")
    list(APPEND found "${path}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Where an include resolves: beside the including file first, then in each root; "" when
# nowhere.
function(resolve_include file include out)
  get_filename_component(directory "${file}" DIRECTORY)
  foreach(root IN LISTS directory ARGN)
    if(EXISTS "${root}/${include}" AND NOT IS_DIRECTORY "${root}/${include}")
      get_filename_component(path "${root}/${include}" ABSOLUTE)
      set(${out} "${path}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Checks each include of the files into src/ against a pattern of allowed paths (relative to
# the repository). Includes that resolve nowhere are faults where require_resolved is set.
function(check_files files allowed rule require_resolved)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    quoted_includes("${file}" includes)
    foreach(include IN LISTS includes)
      resolve_include("${file}" "${include}" target ${ARGN})
      if(target STREQUAL "")
        if(require_resolved)
          list(APPEND violations "${shown}: \"${include}\" resolves to no file")
        endif()
        continue()
      endif()
      file(RELATIVE_PATH relative "${SOURCE_DIR}" "${target}")
      if(NOT relative MATCHES "^src/")
        continue()
      endif()
      if(NOT relative MATCHES "${allowed}")
        list(APPEND violations "${shown}: \"${include}\" (${relative}): ${rule}")
      endif()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE contract_files "${SRC}/contract/*")
check_files("${contract_files}" "^src/(contract/[^/]+|platform/[^/]+\\.h)$"
            "the contract includes only contract/ and the seam headers platform/*.h" TRUE
            "${SRC}")

file(GLOB seam_headers "${SRC}/platform/*.h")
check_files("${seam_headers}" "^src/(contract/binary_interface\\.h|platform/[^/]+\\.h)$"
            "a seam header includes only contract/binary_interface.h and other seam headers"
            TRUE "${SRC}")

file(GLOB_RECURSE companion_files "${SOURCE_DIR}/companions/*.h" "${SOURCE_DIR}/companions/*.cpp"
     "${SOURCE_DIR}/companions/*.c" "${SOURCE_DIR}/companions/*.rc")
list(FILTER companion_files EXCLUDE REGEX "/${COMPANION_EXCEPTION}$")
check_files("${companion_files}" "^src/contract/binary_interface\\.h$"
            "companions reach the module only through contract/binary_interface.h" FALSE
            "${SOURCE_DIR}/companions" "${SRC}")

list(LENGTH contract_files contract_count)
list(LENGTH seam_headers seam_count)
list(LENGTH companion_files companion_count)
if(contract_count EQUAL 0 OR seam_count EQUAL 0 OR companion_count EQUAL 0)
  message(FATAL_ERROR "layering: no files found under ${SOURCE_DIR} (contract ${contract_count}, "
                      "seams ${seam_count}, companions ${companion_count})")
endif()

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "layering: includes that break the rules:\n  ${report}")
endif()
message(STATUS "layering: ${contract_count} contract files, ${seam_count} seam headers, "
               "${companion_count} companion files checked (exception: ${COMPANION_EXCEPTION})")
