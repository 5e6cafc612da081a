# How the DLLs that go out are built (brisel32.dll, and the companions' tarnex32.dll and
# GPIBN32.DLL, which the host loads and unloads as often):
# - without exceptions and without thread-safe statics, over a small runtime of our own
#   (src/runtime), so that a load links none of the runtime pieces an unload leaves behind;
# - reproducible: no time stamp in the header, no build path in the code or its debug data;
# - hardened: ASLR (DYNAMIC_BASE), DEP (NX_COMPAT), no SEH handler (NO_SEH), GUI subsystem;
# - stripped, the debug data in <file>.debug beside it, named by a debug link.

# Paths as the source tree and the build tree name them, whichever directories they are in.
# The build tree is named last: it may lie inside the source tree, and the last match wins.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)

# Unwind tables go too: nothing unwinds without exceptions, and a debugger reads the frames
# from the debug data. Unused functions and data are dropped at link time. Optimised for size
# in place of the Release build's -O3: nothing here is bound by computation (registry calls and
# dialogs), and -O3's inlining and unrolling made the module a quarter larger.
set(BRISEL_DLL_COMPILE_OPTIONS
  -Os -fno-exceptions -fno-threadsafe-statics -fno-asynchronous-unwind-tables
  -ffunction-sections -fdata-sections -g)
set(BRISEL_DLL_LINK_OPTIONS
  -static -static-libgcc -static-libstdc++
  -Wl,--gc-sections -Wl,--no-insert-timestamp
  -Wl,--dynamicbase -Wl,--nxcompat -Wl,--no-seh
  -Wl,--subsystem,windows)

# Code that goes into a shipped DLL.
function(brisel_dll_code target)
  target_compile_options(${target} PRIVATE ${BRISEL_DLL_COMPILE_OPTIONS})
endfunction()

add_library(brisel_dll_runtime OBJECT ${PROJECT_SOURCE_DIR}/src/runtime/dll_runtime.cpp)
brisel_dll_code(brisel_dll_runtime)

# A shipped DLL: its own code as above, the runtime of our own, the link options, and the
# debug data moved into <file>.debug once it is linked. objcopy stamps the time into a PE
# header it writes unless SOURCE_DATE_EPOCH names one: 0, as the linker leaves it.
function(brisel_shipped_dll target)
  brisel_dll_code(${target})
  target_link_libraries(${target} PRIVATE brisel_dll_runtime)
  target_link_options(${target} PRIVATE ${BRISEL_DLL_LINK_OPTIONS})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_OBJCOPY} --only-keep-debug
            $<TARGET_FILE_NAME:${target}> $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    # A comment takes no generator expression: the target's name stands for its file.
    COMMENT "Moving the debug data of ${target} beside it"
    VERBATIM)
endfunction()
