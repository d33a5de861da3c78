# The compiler warnings of Sonvark's own code. They are set per target, not for the whole tree,
# so that third-party code built beside ours (GoogleTest from source in the Windows build, Qt's
# generated moc and resource files) is never held to them and never fails the build over them.
#
# SONVARK_WARNINGS_AS_ERRORS turns every warning on our targets into an error; CI sets it in
# each of its builds, and a developer may leave it off while working.
option(SONVARK_WARNINGS_AS_ERRORS "Turn the compiler's warnings on Sonvark's code into errors" OFF)

# What the code is held to, on gcc (Linux and MinGW) and clang (the fuzz build) alike:
#   -Wall -Wextra          the common set;
#   -Wshadow               a local that hides another name, which has hidden real mistakes;
#   -Wnon-virtual-dtor     a class with virtual functions must be deleted through its base safely;
#   -Woverloaded-virtual   an override that hides the base's other overloads;
#   -Wpedantic             code that only one compiler's extensions accept;
#   -Wcast-qual            a cast that drops const;
#   -Wformat=2             printf-style calls with formats that are not literals;
#   -Wimplicit-fallthrough a switch case that runs into the next one without saying so.
# gcc alone also knows -Wduplicated-cond (an else-if testing what an earlier branch tested).
# Left out: -Wlogical-op, which takes the portable "errno == EAGAIN || errno == EWOULDBLOCK" for
# a mistake where the two are one number; and, by choice, the style warnings -Wold-style-cast and
# -Wconversion, which would have the code rewritten for their sake rather than find faults.
set(SONVARK_WARNING_FLAGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wpedantic -Wcast-qual
    -Wformat=2 -Wimplicit-fallthrough
    $<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond>)

# GCC 12 before 12.3 reports -Wrestrict inside libstdc++'s char_traits.h when it inlines the
# assignment or concatenation of a short literal and a std::string (GCC bugs 105329 and 105651):
# "buffer = \"/\"" is taken for a memcpy of exabytes that may overlap itself. The MinGW-w64
# compilers of Debian 12 (which call themselves 12.0.0) show it at -O3 in several of our files;
# the warning is silenced for those compiler versions only, and stays on for every other.
set(SONVARK_GCC_WITH_FALSE_RESTRICT
    "$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,12>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,12.3>>")
list(APPEND SONVARK_WARNING_FLAGS $<${SONVARK_GCC_WITH_FALSE_RESTRICT}:-Wno-restrict>)

# Gives one target the warnings (and -Werror when asked). Targets without sources of their own
# (interface libraries, custom targets) and imported ones are left as they are.
function(sonvark_warnings target)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        return()
    endif()
    target_compile_options(${target} PRIVATE ${SONVARK_WARNING_FLAGS})
    if(SONVARK_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
        # Qt's moc writes its output into one generated file per target; that code is Qt's, so a
        # warning in it stays a warning.
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                                        TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS
                                        -Wno-error)
        endif()
    endif()
endfunction()

# Gives every target defined in our source tree the warnings: the libraries, programs, tests,
# benchmarks, fuzz targets and tools, including any added later, without each folder having to
# remember. Folders outside the source tree (GoogleTest's sources, added by the Windows tests)
# are skipped. Called once, at the end of the top-level CMakeLists.txt.
function(sonvark_warnings_everywhere)
    set(directories ${CMAKE_SOURCE_DIR})
    while(directories)
        list(POP_FRONT directories directory)
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${directory}" NORMALIZE inside)
        if(NOT inside)
            continue()
        endif()
        get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            sonvark_warnings(${target})
        endforeach()
        get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
        list(APPEND directories ${subdirectories})
    endwhile()
endfunction()
