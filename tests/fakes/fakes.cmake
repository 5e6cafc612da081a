# The fakes as a library over the module's logic, for each native build that uses them (the
# unit tests, the fuzz targets, the benchmarks). The fake dialog view reads the dialog
# templates from the resource script itself: its text and its id header's are embedded in a
# generated header, so the fakes need neither the source tree nor a working directory when
# they run. Editing either file configures the build again.
set(BRISEL_FAKES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(brisel_add_fakes target)
  file(GLOB sources CONFIGURE_DEPENDS ${BRISEL_FAKES_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${BRISEL_FAKES_DIR})
  target_link_libraries(${target} PUBLIC brisel_logic)

  set(names BRISEL_RESOURCE_SCRIPT BRISEL_DIALOG_IDS)
  set(files ${PROJECT_SOURCE_DIR}/src/resources/brisel32.rc
            ${PROJECT_SOURCE_DIR}/src/dialogs/dialog_ids.h)
  set(BRISEL_RAW_DELIMITER "brisel_rc")
  foreach(name file IN ZIP_LISTS names files)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} ${name})
    string(FIND "${${name}}" ")${BRISEL_RAW_DELIMITER}\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${file} holds \")${BRISEL_RAW_DELIMITER}\"\", which would end the "
                          "raw string it is embedded in: choose another delimiter in "
                          "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
    endif()
  endforeach()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_generated)
  configure_file(${BRISEL_FAKES_DIR}/module_resource_script.h.in
                 ${generated}/module_resource_script.h @ONLY)
  target_include_directories(${target} PUBLIC ${generated})
endfunction()
