# Installing Sonvark like a Linux program, and its Debian package.
#
# The installed layout (GNUInstallDirs, relative to the prefix):
#   bin/sonvark, bin/sonvark-cli
#   libexec/sonvark/conv                 the private converter: a link to the system's FFmpeg
#   <libdir>/sonvark/sonvark-media.so    the media module, loaded on first use
#   share/sonvark/                       sound.wav and sonvark.html
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/{scalable,48x48,128x128,256x256}/apps/<id>.{svg,png}
#   share/man/man1/sonvark.1.gz, sonvark-cli.1.gz
#   share/doc/sonvark/copyright
# The program finds its files from the folder of its executable (base/ProgramPaths), through
# the relative folders written into base/InstallLayout.h here.

include(GNUInstallDirs)

set(SONVARK_APP_ID org.sonvark.Sonvark)
set(SONVARK_SCREENSHOT_BASE_URL "https://sonvark.example.org/screenshots"
    CACHE STRING "Where the screenshots named in the AppStream file are published")

# The converter and data folders as the executables see them.
set(SONVARK_CONVERTER_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/sonvark)
set(SONVARK_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/sonvark)
file(RELATIVE_PATH SONVARK_RELATIVE_CONVERTER_DIR /root/${CMAKE_INSTALL_BINDIR}
     /root/${SONVARK_CONVERTER_INSTALL_DIR})
file(RELATIVE_PATH SONVARK_RELATIVE_DATA_DIR /root/${CMAKE_INSTALL_BINDIR}
     /root/${SONVARK_DATA_INSTALL_DIR})
# The media module, loaded by the programs on first use (a private library of theirs).
set(SONVARK_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/sonvark)
file(RELATIVE_PATH SONVARK_RELATIVE_MODULE_DIR /root/${CMAKE_INSTALL_BINDIR}
     /root/${SONVARK_MODULE_INSTALL_DIR})
configure_file(${CMAKE_SOURCE_DIR}/src/base/InstallLayout.h.in
               ${CMAKE_BINARY_DIR}/generated/base/InstallLayout.h @ONLY)

# A Windows build is a portable folder (build-win64/bin/), and sanitizer and fuzzing builds are
# never installed; neither runs its programs at build time for the manual pages.
if(WIN32 OR CMAKE_CROSSCOMPILING OR SONVARK_SANITIZE OR SONVARK_FUZZ)
    return()
endif()

set(SONVARK_LINUX_ASSETS ${CMAKE_SOURCE_DIR}/assets/linux)
set(SONVARK_INSTALL_STAGE ${CMAKE_BINARY_DIR}/install-files)

# ---- Programs ----
install(TARGETS sonvark-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET sonvark)
    install(TARGETS sonvark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET sonvark-media)
    install(TARGETS sonvark-media LIBRARY DESTINATION ${SONVARK_MODULE_INSTALL_DIR})
endif()

# The converter link. Pointing into the same prefix it is relative (../../bin/ffmpeg in the
# package), so that the tree can be moved; elsewhere it names the FFmpeg found at configure
# time. It is never FFmpeg itself: Stop ends only the processes started through this path.
if(SONVARK_FFMPEG)
    install(CODE "
        set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SONVARK_CONVERTER_INSTALL_DIR}\")
        file(MAKE_DIRECTORY \"\${folder}\")
        set(target \"${SONVARK_FFMPEG}\")
        string(FIND \"\${target}\" \"\${CMAKE_INSTALL_PREFIX}/\" at)
        if(at EQUAL 0)
            file(RELATIVE_PATH target
                 \"\${CMAKE_INSTALL_PREFIX}/${SONVARK_CONVERTER_INSTALL_DIR}\" \"\${target}\")
        endif()
        message(STATUS \"Installing: \${folder}/conv -> \${target}\")
        file(CREATE_LINK \"\${target}\" \"\${folder}/conv\" SYMBOLIC)
    ")
else()
    message(WARNING "FFmpeg was not found: the installed Sonvark has no converter link.")
endif()

# ---- Data ----
install(FILES ${CMAKE_SOURCE_DIR}/assets/sound.wav ${CMAKE_SOURCE_DIR}/assets/sonvark.html
        DESTINATION ${SONVARK_DATA_INSTALL_DIR})

# ---- Desktop entry, AppStream, icons ----
configure_file(${SONVARK_LINUX_ASSETS}/${SONVARK_APP_ID}.metainfo.xml.in
               ${SONVARK_INSTALL_STAGE}/${SONVARK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${SONVARK_LINUX_ASSETS}/${SONVARK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SONVARK_INSTALL_STAGE}/${SONVARK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${SONVARK_LINUX_ASSETS}/sonvark.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${SONVARK_APP_ID}.svg)

find_program(SONVARK_RSVG_CONVERT rsvg-convert)
if(SONVARK_RSVG_CONVERT)
    set(icon_files)
    foreach(size 48 128 256)
        set(icon ${SONVARK_INSTALL_STAGE}/icons/${size}/${SONVARK_APP_ID}.png)
        add_custom_command(
            OUTPUT ${icon}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${SONVARK_INSTALL_STAGE}/icons/${size}
            COMMAND ${SONVARK_RSVG_CONVERT} --width=${size} --height=${size}
                    --output=${icon} ${SONVARK_LINUX_ASSETS}/sonvark.svg
            DEPENDS ${SONVARK_LINUX_ASSETS}/sonvark.svg
            COMMENT "Rendering the ${size} px icon")
        list(APPEND icon_files ${icon})
        install(FILES ${icon}
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(sonvark_icons ALL DEPENDS ${icon_files})
else()
    message(WARNING "rsvg-convert was not found (apt-get install librsvg2-bin): the installed "
                    "icon theme gets the scalable icon only.")
endif()

# ---- Manual pages, made from the programs' own --help text so that they cannot drift ----
find_program(SONVARK_HELP2MAN help2man)
if(SONVARK_HELP2MAN)
    set(man_pages)
    set(man_programs sonvark-cli)
    if(TARGET sonvark)
        list(APPEND man_programs sonvark)
    endif()
    foreach(program ${man_programs})
        set(page ${SONVARK_INSTALL_STAGE}/man/${program}.1)
        add_custom_command(
            OUTPUT ${page} ${page}.gz
            COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${SONVARK_HELP2MAN}
                    -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program} -DPAGE=${page}
                    -DINCLUDE=${CMAKE_SOURCE_DIR}/cmake/man/${program}.h2m
                    -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
            DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
                    ${CMAKE_SOURCE_DIR}/cmake/man/${program}.h2m
            COMMENT "Writing the manual page ${program}(1) from its --help text")
        list(APPEND man_pages ${page})
        install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    add_custom_target(sonvark_man_pages ALL DEPENDS ${man_pages})
else()
    message(WARNING "help2man was not found (apt-get install help2man): no manual pages are "
                    "installed.")
endif()

# ---- Licence ----
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sonvark)

# ---- The Debian package (cpack -G DEB, see scripts/package) ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonvark)
set(CPACK_PACKAGE_VENDOR "The Sonvark authors")
set(CPACK_PACKAGE_CONTACT "The Sonvark authors <sonvark@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "audio converter and splitter with a window and a command line")
set(CPACK_PACKAGE_DESCRIPTION
    "Sonvark converts audio and video files with FFmpeg and cuts each of them into numbered "
    "pieces of a chosen length: MP3, WMA, OGG, WAV, FLAC, AC3, AAC, AMR, MPG, or the original "
    "audio kept without re-encoding. The window gathers files by dialog or drop; sonvark-cli "
    "does the same without a window and reports each file as JSON for batch engines. "
    "License: GPL-3.0-or-later.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt, TagLib, opencore-amrnb, the C++ runtime) are found by
# dpkg-shlibdeps; FFmpeg is run, not linked, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
