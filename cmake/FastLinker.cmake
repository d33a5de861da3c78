# Links with LLVM's lld instead of the GNU linker when the compiler can use it. The GNU linker
# spends several seconds on every test program, benchmark and program of a build, most of it
# reading the debug information of the libraries; lld does the same work in about a quarter of
# the time (measured on the window benchmark of the optimised build: 2.6 to 3.0 s of CPU against
# 0.7 to 0.8 s). The programs behave the same. SONVARK_FAST_LINKER=OFF keeps the compiler's own
# linker; the Windows cross builds always keep theirs, since MinGW's gcc is set up for the GNU
# linker only.
option(SONVARK_FAST_LINKER "Link with lld when the compiler can use it" ON)
if(SONVARK_FAST_LINKER AND NOT WIN32)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld SONVARK_LINKER_LLD)
    if(SONVARK_LINKER_LLD)
        add_link_options(-fuse-ld=lld)
        message(STATUS "Sonvark linker: lld")
    else()
        message(STATUS "Sonvark linker: the compiler's own (lld was not found; apt-get install lld)")
    endif()
endif()
