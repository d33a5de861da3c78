# Checks that the folders of src/ form layers: every include of a project header goes to the
# folder itself or to a folder below it, no Qt-free folder includes Qt, and no folder but the
# platform's includes a system's own headers or asks which system it is built for. Run as
#   cmake -DSOURCE_DIR=<repository> -P tools/check_layers.cmake
# It prints the folder graph it found and fails on the first wrong-way include it lists.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# The folders each folder may include from, besides itself. The order is the build's: platform,
# base, then settings and the dialog wrappers (chrome), the file list, the engine, what both
# front ends show alike (display), and last the front ends.
set(allowed_platform "")
set(allowed_platform/posix "platform")
set(allowed_platform/win32 "platform")
# The kit of native controls the window on Windows is made of: plain C++ in its headers.
set(allowed_platform/win32/gui "platform/win32;platform")
set(allowed_base "platform")
set(allowed_settings "base;platform")
set(allowed_chrome "base;platform")
set(allowed_filelist "chrome;base;platform")
# The engine is the pipeline of one file, and its folders are layers of their own from the
# ground up: running processes, reading and writing FFmpeg's text, planning the pieces, the AMR
# encoder, the stages of one file's job, and the run over all files. The engine's own folder
# holds only the presentation text the front ends share, which needs nothing of the engine.
set(below_engine "filelist;settings;chrome;base;platform")
set(engine_layers "engine;engine/process;engine/ffmpeg;engine/plan;engine/amr;engine/job;engine/run")
set(below "${below_engine}")
foreach(layer IN LISTS engine_layers)
    set(allowed_${layer} "${below}")
    list(PREPEND below "${layer}")
endforeach()
set(above_engine "${below}")
set(allowed_chrome/gui "chrome;base;platform")
set(allowed_display "${above_engine}")
# The window model, above what both front ends show alike and below every window.
set(allowed_window "display;${above_engine}")
# The list view's model shows the rows' marks that the window model keeps.
set(allowed_filelist/gui "window;filelist;chrome;base;platform")
set(allowed_app/gui "app/gui;chrome/gui;filelist/gui;window;display;${above_engine}")
set(allowed_app "app/gui;window;display;${above_engine}")
# The window on Windows speaks to the system through the platform's kit of native controls, and
# reads the skin's layout and captions, which are plain tables, from the Qt window's folder.
set(allowed_app/win32 "app/gui;window;display;${above_engine};platform/win32;platform/win32/gui")
set(allowed_cli "display;${above_engine}")
# Folders whose code must build without Qt.
set(qt_free "platform;platform/posix;platform/win32;platform/win32/gui;base;settings;chrome;filelist;${engine_layers};display;window;cli;app/win32")

# System headers that only the platform layer may include, and the preprocessor's names for a
# system, which only it may ask for: everything above speaks to the system through
# src/platform/'s headers, so that the Windows and Linux builds differ in that folder alone.
set(system_header_pattern "#[ \t]*include[ \t]*<(unistd\\.h|windows\\.h|windowsx\\.h|commctrl\\.h|commdlg\\.h|shellapi\\.h|shlobj\\.h|shlwapi\\.h|objbase\\.h|objidl\\.h|oleacc\\.h|mmsystem\\.h|gdiplus\\.h|sys/[^>]*|poll\\.h|fcntl\\.h|signal\\.h|spawn\\.h|pwd\\.h|dirent\\.h|io\\.h|process\\.h)>")
set(system_name_pattern "^[ \t]*#.*(_WIN32|__linux__|__unix__|__APPLE__|_MSC_VER|__MINGW32__)")

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h"
     "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h.in")
set(faults "")
set(edges "")
foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    if(NOT DEFINED allowed_${folder})
        list(APPEND faults "src/${source}: the folder ${folder} has no place in the layers")
        continue()
    endif()
    if(NOT folder MATCHES "^platform(/|$)")
        file(STRINGS "${SOURCE_DIR}/src/${source}" system_lines REGEX "${system_name_pattern}")
        foreach(line IN LISTS system_lines)
            list(APPEND faults "src/${source}: only src/platform/ may ask for the system (${line})")
        endforeach()
    endif()
    file(STRINGS "${SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)/[^/\"]+\"")
            set(target "${CMAKE_MATCH_1}")
            if(target STREQUAL folder)
                continue()
            endif()
            list(APPEND edges "${folder} -> ${target}")
            if(NOT target IN_LIST allowed_${folder})
                list(APPEND faults "src/${source}: ${folder} must not include ${target} (${line})")
            endif()
        elseif(line MATCHES "${system_header_pattern}")
            if(NOT folder MATCHES "^platform(/|$)")
                list(APPEND faults "src/${source}: only src/platform/ may include a system header (${line})")
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*|qt[a-z]*)[/>]")
            if(folder IN_LIST qt_free)
                list(APPEND faults "src/${source}: ${folder} must build without Qt (${line})")
            endif()
        endif()
    endforeach()
endforeach()

list(REMOVE_DUPLICATES edges)
list(SORT edges)
message(STATUS "Folder graph of src/:")
foreach(edge IN LISTS edges)
    message(STATUS "  ${edge}")
endforeach()
if(faults)
    foreach(fault IN LISTS faults)
        message(SEND_ERROR "${fault}")
    endforeach()
    message(FATAL_ERROR "The folders of src/ do not form layers.")
endif()
message(STATUS "The folders of src/ form layers.")
