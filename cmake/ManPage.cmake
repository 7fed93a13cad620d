# Writes the manual page from the game's own --help and the sections in desktop/hoophop.h2m, so
# the options it lists are always the program's. Run as cmake -DGAME=... -DINCLUDE=... -DVERSION=...
# -DOUT=... -P ManPage.cmake; SOURCE_DATE_EPOCH, when set, dates the page.
execute_process(
  COMMAND help2man --section 6 --no-info --version-string ${VERSION}
          --name "hop from platform to platform and throw balls through hoops" --include ${INCLUDE} ${GAME}
  OUTPUT_VARIABLE page RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man could not read ${GAME} --help")
endif()
# --help ends with its exit codes; on the page they are the section readers look for.
string(REPLACE ".SS \"Exit codes:\"" ".SH \"EXIT STATUS\"" page "${page}")
string(FIND "${page}" ".SH \"EXIT STATUS\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the --help text of ${GAME} has no exit codes for the manual page")
endif()
get_filename_component(dir ${OUT} DIRECTORY)
file(WRITE ${dir}/hoophop.6 "${page}")
execute_process(COMMAND gzip -9 -n -f ${dir}/hoophop.6 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot compress ${dir}/hoophop.6")
endif()
