# Shows that check_layering.cmake fails on each kind of include that breaks the order: a copy
# of src/, companions/ and tests/ gets one planted include at a time, and the check must fail
# naming both files.
#
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P check_layering_plants.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<folder> -P "
                      "check_layering_plants.cmake")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(CHECK "${CMAKE_CURRENT_LIST_DIR}/check_layering.cmake")
set(COPY "${WORK_DIR}/tree")

file(REMOVE_RECURSE "${COPY}")
file(MAKE_DIRECTORY "${COPY}")
foreach(folder src companions tests)
  file(COPY "${SOURCE_DIR}/${folder}" DESTINATION "${COPY}" PATTERN "corpus" EXCLUDE)
endforeach()

function(run_check out_status out_output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${COPY} -P "${CHECK}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_status} "${status}" PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

run_check(status output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "layering plants: the unchanged copy already fails:\n${output}")
endif()

set(failures "")

# Plants `line` at the top of `file` (created when missing), runs the check, expects a
# failure whose report names `file` and `target` (or holds the text given after them), then
# restores the copy.
function(plant kind file line target)
  set(path "${COPY}/${file}")
  set(existed FALSE)
  if(EXISTS "${path}")
    set(existed TRUE)
    file(READ "${path}" original)
  else()
    set(original "")
  endif()
  file(WRITE "${path}" "${line}\n${original}")
  run_check(status output)
  if(existed)
    file(WRITE "${path}" "${original}")
  else()
    file(REMOVE "${path}")
  endif()
  string(FIND "${output}" "${file} includes ${target}" named)
  if(target STREQUAL "")
    string(FIND "${output}" "${file}:" named)
  endif()
  if(ARGC GREATER 4)
    string(FIND "${output}" "${ARGV4}" named)
  endif()
  if(status EQUAL 0)
    list(APPEND failures "${kind}: passed (${file}: ${line})")
  elseif(named EQUAL -1)
    list(APPEND failures "${kind}: failed without naming ${file} and ${target}:\n${output}")
  else()
    message(STATUS "layering plants: ${kind}: fails as it should")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

plant("a part includes the roof" src/boards/board_inventory.cpp
      "#include \"plugin/plugin_app.h\"" src/plugin/plugin_app.h)
plant("a part includes a higher part" src/entries/entry_store.cpp
      "#include \"dialogs/dialog.h\"" src/dialogs/dialog.h)
plant("a part includes the one above it" src/settings/base_anchor.cpp
      "#include \"boards/board_inventory.h\"" src/boards/board_inventory.h)
plant("the contract includes a part" src/contract/module_context.h
      "#include \"settings/install_settings.h\"" src/settings/install_settings.h)
plant("a seam includes the rest of the contract" src/platform/registry.h
      "#include \"contract/module_context.h\"" src/contract/module_context.h)
plant("the binary interface includes a seam" src/contract/binary_interface.h
      "#include \"platform/user.h\"" src/platform/user.h)
plant("a part includes platform/win32" src/boards/board_inventory.cpp
      "#include \"platform/win32/win32_platform.h\"" src/platform/win32/win32_platform.h)
plant("platform/win32 includes a part" src/platform/win32/win32_user.cpp
      "#include \"settings/install_settings.h\"" src/settings/install_settings.h)
plant("a relative path upwards" src/entries/entry_store.cpp
      "#include \"../plugin/plugin_app.h\"" src/plugin/plugin_app.h)
plant("angle brackets upwards" src/boards/ni_enumeration.cpp
      "#include <dialogs/dialog.h>" src/dialogs/dialog.h)
plant("a companion includes the module" companions/host/host_main.cpp
      "#include \"boards/board_inventory.h\"" src/boards/board_inventory.h)
plant("a test other than the adapters' includes platform/win32" tests/wine/exports_test.cpp
      "#include \"platform/win32/win32_platform.h\"" src/platform/win32/win32_platform.h)
plant("an include of src/ that resolves nowhere" src/entries/entry_store.cpp
      "#include \"entries/no_such_header.h\"" "")
plant("a folder of src/ on no floor" src/extra/helper.h
      "#include \"contract/binary_interface.h\"" src/contract/binary_interface.h)
plant("a module file includes a fake" src/entries/entry_store.cpp
      "#include \"../../tests/fakes/fake_platform.h\"" tests/fakes/fake_platform.h)
plant("a module file includes a companion's header" src/boards/board_inventory.cpp
      "#include \"companions/tarnex/tarnex_slots.h\"" companions/tarnex/tarnex_slots.h)
plant("an include of a macro" src/boards/board_inventory.cpp
      "#include BRISEL_EXTRA_HEADER" "" "src/boards/board_inventory.cpp: #include BRISEL_EXTRA_HEADER")
plant("a .hpp header includes a higher floor" src/entries/entry_helpers.hpp
      "#include \"dialogs/dialog.h\"" src/dialogs/dialog.h)
plant("an .inl file includes the roof" src/boards/board_detail.inl
      "#include \"plugin/plugin_app.h\"" src/plugin/plugin_app.h)
plant("a Windows header outside platform/win32 and the DLL's entry" src/entries/entry_store.cpp
      "#include <windows.h>" "<windows.h>")
plant("a Windows header in a seam" src/platform/user.h "#include <winuser.h>" "<winuser.h>")
plant("a type of a higher floor forward-declared on a lower one" src/platform/user.h
      "struct ModuleContext;" "" "src/platform/user.h forward-declares ModuleContext of src/contract/module_context.h")

file(REMOVE_RECURSE "${COPY}")
if(failures)
  list(JOIN failures "\n  " report)
  message(FATAL_ERROR "layering plants: the check let through:\n  ${report}")
endif()
