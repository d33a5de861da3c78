# The Windows build's tests. They are built with the cross compiler and run under Wine by the
# test script's windows stage; ctest cannot start Windows programs here, so none is registered.
if(NOT SONVARK_GOOGLETEST_SOURCE)
    set(SONVARK_GOOGLETEST_SOURCE /usr/src/googletest)
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# SYSTEM: GoogleTest's headers are included as system headers, so that our warnings (and
# -Werror) hold our test code to them and never GoogleTest's own.
add_subdirectory(${SONVARK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

set(SONVARK_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/test-bin)

# The fake converter: echoes its arguments, prints, sleeps and exits as its arguments say.
add_executable(fakeconv support/fakeconv/main.cpp)
target_link_libraries(fakeconv PRIVATE shell32)
set_target_properties(fakeconv PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SONVARK_TEST_BIN_DIR})

# The core tests that need no POSIX system, and the Windows platform layer's own tests.
set(SONVARK_WINDOWS_CORE_TESTS
    base/GetFileTest.cpp
    base/NumberTextTest.cpp
    settings/OptionsFormTest.cpp
    engine/process/CommandLineTest.cpp
    engine/run/FilesAtOnceTest.cpp
    engine/ffmpeg/LastErrorLineTest.cpp
    engine/MovingBarTest.cpp
    engine/plan/PiecePlanTest.cpp
    engine/ProgressCaptionTest.cpp
    engine/ffmpeg/ReadersTest.cpp
    engine/run/StartCommandTest.cpp
    engine/ffmpeg/TimeTextTest.cpp
    filelist/FileListOperationsTest.cpp
    filelist/RowLabelsTest.cpp
    filelist/SupportedFilesTest.cpp
    cli/ConsoleOutputTest.cpp
    chrome/FileDialogsTest.cpp
    platform/CodePageTest.cpp
    window/MainWindowModelTest.cpp
    support/TestHost.cpp
    engine/job/StagesTest.cpp
    engine/run/ConversionRunScriptedTest.cpp
    engine/run/ConversionRunListTest.cpp
    engine/run/ReportedFileTest.cpp
    engine/run/RunProgressTest.cpp
    engine/run/ConversionRunTemporaryPiecesTest.cpp
    support/ScriptedConverters.cpp
    base/PlainTextTest.cpp
    engine/run/PlanRowsTest.cpp
    engine/run/FileEndingsTest.cpp
    engine/run/ConversionRunSideBySideTest.cpp)
file(GLOB SONVARK_WINDOWS_PLATFORM_TESTS CONFIGURE_DEPENDS platform/win32/*.cpp)
add_executable(core_tests ${SONVARK_WINDOWS_CORE_TESTS} ${SONVARK_WINDOWS_PLATFORM_TESTS})
target_include_directories(core_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(core_tests PRIVATE sonvark_core sonvark_window GTest::gtest GTest::gmock
                                         GTest::gtest_main)
if(TARGET sonvark_cli_lib)
    target_link_libraries(core_tests PRIVATE sonvark_cli_lib)
endif()
target_compile_definitions(core_tests PRIVATE SONVARK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(core_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SONVARK_TEST_BIN_DIR})
add_dependencies(core_tests fakeconv)
sonvark_speed_up_test_build(core_tests)
