# Run at every build (cmake -P): writes OUT with the commit the sources were built from, so that
# --version names the build even when nothing was configured again since the last commit. The
# file is rewritten only when the commit changes, so an unchanged tree rebuilds nothing.
# A tree without git (a source archive) says "unknown"; uncommitted changes add "-modified".
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" diff --quiet HEAD -- RESULT_VARIABLE changed ERROR_QUIET)
  if(changed)
    string(APPEND commit "-modified")
  endif()
endif()
set(text "#pragma once\n#define HOOPHOP_BUILD_COMMIT \"${commit}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
