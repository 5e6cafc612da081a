# The 32-bit Windows side: the plug-in DLL, the companions and the Wine tests.
enable_language(RC)

# Everything runs under Wine with nothing beside it: no runtime DLLs of the toolchain.
set(BRISEL_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

file(GLOB BRISEL_WIN32_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/win32/*.cpp)
add_library(brisel32 SHARED
  ${PROJECT_SOURCE_DIR}/src/plugin/dll_main.cpp
  ${PROJECT_SOURCE_DIR}/src/plugin/exports.cpp
  ${BRISEL_WIN32_SOURCES}
  ${PROJECT_SOURCE_DIR}/src/plugin/brisel32.def)
# The version information comes from the project version, through a generated header.
configure_file(${PROJECT_SOURCE_DIR}/cmake/brisel32_version.h.in
               ${CMAKE_BINARY_DIR}/generated/brisel32_version.h @ONLY)
target_sources(brisel32 PRIVATE ${PROJECT_SOURCE_DIR}/src/resources/brisel32.rc)
target_include_directories(brisel32 PRIVATE ${CMAKE_BINARY_DIR}/generated)
set_target_properties(brisel32 PROPERTIES PREFIX "" OUTPUT_NAME brisel32)
# The arrows' accessible object forwards to the system's standard one, which the compiler
# would otherwise guess to be another object of its own class and inline into every forward.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/win32/arrow_accessible_win32.cpp
  PROPERTIES COMPILE_OPTIONS -fno-devirtualize-speculatively)
# COM, accessibility and automation are loaded at run time, by the dialogs that use them
# (com_libraries_win32.cpp); uuid is only the GUIDs' data.
target_link_libraries(brisel32 PRIVATE brisel_logic user32 kernel32 advapi32 gdi32 uuid)
brisel_shipped_dll(brisel32)

add_subdirectory(companions)

# The files a run under Wine needs beside its program: the module and every library and
# program the companions build. Sets <prefix>_FILES (their paths) and <prefix>_TARGETS.
function(brisel_runtime_files prefix)
  set(files $<TARGET_FILE:brisel32>)
  set(targets brisel32)
  get_property(companion_dirs DIRECTORY ${PROJECT_SOURCE_DIR}/companions PROPERTY SUBDIRECTORIES)
  foreach(companion_dir ${companion_dirs})
    get_property(companion_targets DIRECTORY ${companion_dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(companion_target ${companion_targets})
      get_target_property(companion_type ${companion_target} TYPE)
      if(companion_type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
        list(APPEND files $<TARGET_FILE:${companion_target}>)
        list(APPEND targets ${companion_target})
      endif()
    endforeach()
  endforeach()
  set(${prefix}_FILES ${files} PARENT_SCOPE)
  set(${prefix}_TARGETS ${targets} PARENT_SCOPE)
endfunction()

add_subdirectory(tests/wine)
# The Wine side of the benchmarks (a probe program; nothing here is a test).
add_subdirectory(tests/benchmarks/wine)
