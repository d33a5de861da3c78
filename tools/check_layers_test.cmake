# Proves that the layer check (check_layers.cmake) fails where it should. It writes a small tree
# of the project's folders into WORK_DIR, checks that the clean tree passes, then plants one
# fault at a time and checks that the check fails and names the planted file. Run as
#   cmake -DWORK_DIR=<empty folder> -P tools/check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT WORK_DIR)
    message(FATAL_ERROR "WORK_DIR must name a folder the test may empty and fill.")
endif()
set(check "${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake")
set(tree "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${tree}")

# A clean tree: each folder includes one below it, the way the real sources do.
function(plant relative text)
    file(WRITE "${tree}/src/${relative}" "${text}\n")
endfunction()
plant(platform/Files.h "#pragma once\n#include <string>")
plant(platform/posix/Files.cpp "#include \"platform/Files.h\"\n#include <unistd.h>\n#include <sys/stat.h>")
plant(platform/win32/Files.cpp "#include \"platform/Files.h\"\n#ifdef _WIN32\n#include <windows.h>\n#endif")
plant(base/Paths.h "#pragma once\n#include \"platform/Files.h\"")
plant(engine/process/Runner.h "#pragma once\n#include \"base/Paths.h\"")
plant(engine/ffmpeg/Commands.h "#pragma once\n#include \"engine/process/Runner.h\"")
plant(engine/plan/Plan.h "#pragma once\n#include \"engine/ffmpeg/Commands.h\"")
plant(engine/amr/Encoder.h "#pragma once\n#include \"engine/plan/Plan.h\"")
plant(engine/job/Stage.h "#pragma once\n#include \"engine/amr/Encoder.h\"")
plant(engine/run/Run.h "#pragma once\n#include \"engine/job/Stage.h\"")
plant(cli/Program.cpp "#include \"engine/run/Run.h\"\n#include \"platform/Files.h\"")

function(run_check result_var output_var)
    execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${check}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${result_var} "${result}" PARENT_SCOPE)
    set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(result output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The clean tree must pass the layer check, but it failed:\n${output}")
endif()
message(STATUS "The clean tree passes.")

# Each planted fault: the file, its text, and what the fault is.
set(faults
    "engine/process/Wrong.h|#pragma once\n#include \"engine/run/Run.h\"|an include from a lower engine layer to a higher one"
    "engine/ffmpeg/Wrong.cpp|#include \"engine/plan/Plan.h\"|the FFmpeg readers including the piece plan"
    "cli/Console.cpp|#include <unistd.h>|a POSIX header in the command line"
    "engine/process/Console.cpp|#include <sys/wait.h>|a POSIX sys/ header in the engine"
    "base/Paths.cpp|#include <windows.h>|the Windows header in base"
    "cli/Signals.cpp|#ifdef _WIN32\n#endif|a question for Windows in the command line"
    "app/win32/Frame.cpp|#include <windows.h>|the Windows header in the Win32 window"
    "app/win32/Frame.h|#include <commctrl.h>|a header of the system's controls in the Win32 window")
foreach(fault IN LISTS faults)
    string(REPLACE "|" ";" parts "${fault}")
    list(GET parts 0 file)
    list(GET parts 1 text)
    list(GET parts 2 what)
    string(REPLACE "\\n" "\n" text "${text}")
    plant("${file}" "${text}")
    run_check(result output)
    file(REMOVE "${tree}/src/${file}")
    if(result EQUAL 0)
        message(FATAL_ERROR "The layer check passed ${what} (src/${file}):\n${output}")
    endif()
    string(FIND "${output}" "src/${file}" named)
    if(named EQUAL -1)
        message(FATAL_ERROR "The layer check failed on ${what} without naming src/${file}:\n"
                            "${output}")
    endif()
    message(STATUS "Fails as it should on ${what} (src/${file}).")
endforeach()

# With every fault removed again the tree passes, so no failure above came from the tree itself.
run_check(result output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The tree must pass again once the faults are removed:\n${output}")
endif()
message(STATUS "The layer check fails on every planted fault and passes without them.")
