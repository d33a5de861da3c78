# Writes a manual page from a program's --help and --version text with help2man, and its
# compressed copy for installing.
# Called at build time: cmake -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DPAGE=... -DINCLUDE=...
#   -P ManPage.cmake
#
# The help text names the user's settings file under the home folder; the page is to show it
# as "~/.config/sonvark", not under the home folder of whoever built it.
set(ENV{HOME} "~")
unset(ENV{XDG_CONFIG_HOME})
set(ENV{LC_ALL} C.UTF-8)
get_filename_component(folder ${PAGE} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(STRINGS ${INCLUDE} name_line LIMIT_COUNT 1 REGEX "^# name: ")
string(REGEX REPLACE "^# name: " "" description "${name_line}")
execute_process(
    COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 --name=${description}
            --include=${INCLUDE} --output=${PAGE} ${PROGRAM}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man could not write ${PAGE} from ${PROGRAM} --help")
endif()
# Installed compressed, as Debian's policy asks; gzip -n keeps no name or time stamp, so that the
# same page compresses to the same bytes.
execute_process(COMMAND gzip -9 -n -c ${PAGE} OUTPUT_FILE ${PAGE}.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${PAGE}")
endif()
