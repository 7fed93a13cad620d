# The browser build's libraries, under the same target names as the desktop's find_package and
# pkg-config ones, so the modules link the same way on every platform.
#
# SDL2 and Bullet come from HOOPHOP_WEB_PREFIX, built for WebAssembly from Debian's source
# packages by scripts/web.sh; the header-only libraries come from a folder of links to the
# Debian -dev packages' headers there too (adding /usr/include itself would pull in the host's
# C library). OpenAL and WebGL 2 are Emscripten's own.
set(HOOPHOP_WEB_PREFIX "$ENV{HOOPHOP_WEB_PREFIX}" CACHE PATH "SDL2, Bullet and header links built for the browser")
if(NOT HOOPHOP_WEB_PREFIX OR NOT EXISTS "${HOOPHOP_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "HOOPHOP_WEB_PREFIX must name the folder scripts/web.sh builds SDL2 and Bullet into")
endif()
set(web_inc "${HOOPHOP_WEB_PREFIX}/include")
set(web_lib "${HOOPHOP_WEB_PREFIX}/lib")

# Exceptions carry the engine's failures; the coroutines' symmetric transfer needs tail calls
# (without them a long chain of finished sequences overflows the stack).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

function(hh_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFS;LINK" ${ARGN})
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${W_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${W_DEFS}"
    INTERFACE_LINK_OPTIONS "${W_LINK}")
endfunction()

hh_web_target(SDL2::SDL2 INCLUDES "${web_inc};${web_inc}/SDL2" LIBS "${web_lib}/libSDL2.a")
hh_web_target(PkgConfig::bullet INCLUDES "${web_inc}/bullet"
  LIBS "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")
hh_web_target(glm::glm INCLUDES "${web_inc}")
hh_web_target(nlohmann_json::nlohmann_json INCLUDES "${web_inc}")
hh_web_target(fmt::fmt INCLUDES "${web_inc}" DEFS FMT_HEADER_ONLY=1)
hh_web_target(CLI11::CLI11 INCLUDES "${web_inc}")
hh_web_target(OpenAL::OpenAL LINK "-lopenal")
hh_web_target(PkgConfig::epoxy LINK "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
# Debian's libstb.so carries the implementations on the desktop; here they are compiled once.
add_library(hh_web_stb STATIC ${CMAKE_SOURCE_DIR}/web/StbImplementations.c)
target_include_directories(hh_web_stb PUBLIC "${web_inc}")
target_compile_options(hh_web_stb PRIVATE -w)
add_library(PkgConfig::stb ALIAS hh_web_stb)

# The page. The game links into game/ with data/ and the two fonts packed into one preloaded
# file; the fonts are cut to the glyphs the engine can draw first (fontTools, from Debian's
# python3-fonttools: hence Debian's own python, whichever python3 comes first on the PATH).
# Then web/package_page.py writes page/ from the game and the page's sources in web/: hashed
# names, the worker's list of files, brotli and gzip copies, and page.json saying their sizes.
find_program(HOOPHOP_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
function(hh_web_page target)
  set(fonts_dir "${CMAKE_BINARY_DIR}/fonts")
  set(font_dir_in_page /usr/share/fonts/truetype/dejavu)
  set(fonts "")
  set(font_options "")
  foreach(font DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT "${fonts_dir}/${font}.ttf"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${fonts_dir}"
      COMMAND ${HOOPHOP_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/web/subset_font.py
        ${CMAKE_SOURCE_DIR}/engine/render/Font.cpp ${font_dir_in_page}/${font}.ttf "${fonts_dir}/${font}.ttf"
      DEPENDS ${CMAKE_SOURCE_DIR}/web/subset_font.py ${CMAKE_SOURCE_DIR}/engine/render/Font.cpp
        ${font_dir_in_page}/${font}.ttf
      COMMENT "Cutting ${font} to the engine's glyphs")
    list(APPEND fonts "${fonts_dir}/${font}.ttf")
    list(APPEND font_options "SHELL:--preload-file ${fonts_dir}/${font}.ttf@${font_dir_in_page}/${font}.ttf")
  endforeach()
  add_custom_target(${target}_fonts DEPENDS ${fonts})
  add_dependencies(${target} ${target}_fonts)

  # The engine's own scripts for a page, run before the game: the store, sound, the safe area,
  # the layout report and the phone's screen.
  set(page_scripts
    ${CMAKE_SOURCE_DIR}/engine/platform/BrowserStorage.js
    ${CMAKE_SOURCE_DIR}/engine/audio/BrowserAudioUnlock.js
    ${CMAKE_SOURCE_DIR}/engine/input/BrowserSafeArea.js
    ${CMAKE_SOURCE_DIR}/engine/ui/LayoutReport.js
    ${CMAKE_SOURCE_DIR}/engine/platform/BrowserScreen.js)
  set(pre_js "")
  foreach(script IN LISTS page_scripts)
    list(APPEND pre_js "SHELL:--pre-js ${script}")
  endforeach()
  # The engine's answers to C calls, in JavaScript: the canvas's pixel ratio (in place of
  # Emscripten's own, which SDL asks).
  set(js_libraries ${CMAKE_SOURCE_DIR}/engine/render/BrowserDisplay.js)
  foreach(library IN LISTS js_libraries)
    list(APPEND pre_js "SHELL:--js-library ${library}")
  endforeach()

  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/game")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
    # Only a browser's page runs it: no paths for node or workers in the script.
    -sENVIRONMENT=web
    ${pre_js}
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','ccall']"
    # What the page's scripts call in the game (nothing in the game calls the layout report, so
    # the linker would leave it out otherwise).
    "-sEXPORTED_FUNCTIONS=['_main','_hoophop_SetSafeInsets','_hoophop_ScreenRect']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    ${font_options})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${fonts} ${page_scripts} ${js_libraries})
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files})

  file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
    ${CMAKE_SOURCE_DIR}/web/*.webmanifest ${CMAKE_SOURCE_DIR}/web/icons/*)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/page.json"
    COMMAND ${HOOPHOP_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/web/package_page.py --game "${CMAKE_BINARY_DIR}/game"
      --web ${CMAKE_SOURCE_DIR}/web --out "${CMAKE_BINARY_DIR}/page" --report "${CMAKE_BINARY_DIR}/page.json"
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/web/package_page.py ${page_sources}
    COMMENT "Writing the page")
  add_custom_target(${target}_page ALL DEPENDS "${CMAKE_BINARY_DIR}/page.json")
endfunction()
