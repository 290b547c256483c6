# The browser build (emscripten; see ./web and scripts/web-build.sh). Included by the top
# CMakeLists.txt in place of the desktop targets. Libraries come from Debian's sources, built
# by scripts/web-build.sh into ROOMLOCK_WEB_PREFIX; the header-only ones from /usr/include.
set(ROOMLOCK_WEB_PREFIX "" CACHE PATH "SDL2 and the SQLite amalgamation built for the browser")
set(ROOMLOCK_WEB_SRC "" CACHE PATH "Debian's unpacked sources of libogg and libvorbis")
set(ROOMLOCK_WEB_ASSETS "" CACHE PATH "the generated asset folder of a desktop build")
if(NOT EXISTS "${ROOMLOCK_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${ROOMLOCK_WEB_PREFIX}/src/sqlite3.c")
  message(FATAL_ERROR "the browser build wants SDL2 and SQLite under ROOMLOCK_WEB_PREFIX (run ./web)")
endif()

# Header-only libraries of the desktop, seen through a folder of their own so that the rest of
# /usr/include (glibc's) stays out of emscripten's way.
set(web_include ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${web_include})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS ${web_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
  endif()
endforeach()
# The GL function types the renderer loads by name (emscripten's own GL headers stay in front).
file(MAKE_DIRECTORY ${web_include}/GL)
if(NOT EXISTS ${web_include}/GL/glcorearb.h)
  file(CREATE_LINK /usr/include/GL/glcorearb.h ${web_include}/GL/glcorearb.h SYMBOLIC)
endif()

# Every resource at one place in the page's file system: authored, then generated.
set(ROOMLOCK_ASSET_DIR "/assets")
set(ROOMLOCK_GEN_ASSET_DIR "/assets-gen")

# libc++ 13 has coroutines only as experimental (engine/base/Compat.h), which clang 14
# calls deprecated; EM_ASM's JavaScript names its arguments $0, $1.
set(web_warnings ${ROOMLOCK_WARNINGS} -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)

# Malformed content is caught where it is parsed (nlohmann::json throws): exceptions on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# ---------------------------------------------------------------- libraries from Debian's sources
add_library(web_sqlite3 STATIC ${ROOMLOCK_WEB_PREFIX}/src/sqlite3.c)
target_include_directories(web_sqlite3 SYSTEM PUBLIC ${ROOMLOCK_WEB_PREFIX}/src)
target_compile_definitions(web_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(web_sqlite3 PRIVATE -w)

file(GLOB ogg_dir LIST_DIRECTORIES true ${ROOMLOCK_WEB_SRC}/libogg-*)
file(GLOB vorbis_dir LIST_DIRECTORIES true ${ROOMLOCK_WEB_SRC}/libvorbis-*)
if(NOT ogg_dir OR NOT vorbis_dir)
  message(FATAL_ERROR "the browser build wants Debian's libogg and libvorbis sources in ROOMLOCK_WEB_SRC (run ./web)")
endif()
set(ogg_gen ${CMAKE_BINARY_DIR}/ogg-include/ogg)
file(MAKE_DIRECTORY ${ogg_gen})
file(WRITE ${ogg_gen}/config_types.h
  "#ifndef __CONFIG_TYPES_H__\n#define __CONFIG_TYPES_H__\n#include <stdint.h>\n"
  "typedef int16_t ogg_int16_t;\ntypedef uint16_t ogg_uint16_t;\ntypedef int32_t ogg_int32_t;\n"
  "typedef uint32_t ogg_uint32_t;\ntypedef int64_t ogg_int64_t;\ntypedef uint64_t ogg_uint64_t;\n#endif\n")
add_library(web_ogg STATIC ${ogg_dir}/src/bitwise.c ${ogg_dir}/src/framing.c)
target_include_directories(web_ogg SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/ogg-include ${ogg_dir}/include)
target_compile_options(web_ogg PRIVATE -w)
set(vorbis_sources analysis bitrate block codebook envelope floor0 floor1 info lookup lpc lsp mapping0 mdct
    psy registry res0 sharedbook smallft synthesis vorbisenc window vorbisfile)
list(TRANSFORM vorbis_sources PREPEND ${vorbis_dir}/lib/)
list(TRANSFORM vorbis_sources APPEND .c)
add_library(web_vorbis STATIC ${vorbis_sources})
target_include_directories(web_vorbis SYSTEM PUBLIC ${vorbis_dir}/include PRIVATE ${vorbis_dir}/lib)
target_link_libraries(web_vorbis PUBLIC web_ogg)
target_compile_options(web_vorbis PRIVATE -w)

add_library(web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/third_party.c)
target_include_directories(web_stb SYSTEM PUBLIC ${web_include} ${web_include}/stb)
target_compile_options(web_stb PRIVATE -w)

add_library(web_sdl2 STATIC IMPORTED)
set_target_properties(web_sdl2 PROPERTIES IMPORTED_LOCATION ${ROOMLOCK_WEB_PREFIX}/lib/libSDL2.a
  INTERFACE_INCLUDE_DIRECTORIES ${ROOMLOCK_WEB_PREFIX}/include/SDL2)

# ---------------------------------------------------------------- engine and game
# The FFmpeg decoder has a browser stand-in (engine/platform/WebVideoDecoder.cpp); the JNI
# backend has no JVM to call.
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp engine/*.c)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX ".*/engine/video/VideoDecoder\\.cpp$")
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PUBLIC ${web_include} ${web_include}/stb)
target_compile_options(engine PRIVATE ${web_warnings})
target_compile_definitions(engine PRIVATE ROOMLOCK_ASSERTS=$<BOOL:${ROOMLOCK_ASSERTS}>)
target_compile_definitions(engine PUBLIC
  GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL
  ROOMLOCK_ASSET_DIR="${ROOMLOCK_ASSET_DIR}"
  ROOMLOCK_GEN_ASSET_DIR="${ROOMLOCK_GEN_ASSET_DIR}"
  ROOMLOCK_VERSION="${PROJECT_VERSION}")
target_link_libraries(engine PUBLIC web_sdl2 web_sqlite3 web_vorbis web_stb)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX ".*/game/main\\.cpp$")
add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(game PRIVATE ${web_warnings})
target_link_libraries(game PUBLIC engine)

# What every program of the browser build links with: WebGL 2 only, OpenAL over Web Audio,
# memory that grows, the page's IndexedDB file system.
set(web_link_options
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sMINIFY_HTML=0 -lopenal -lidbfs.js)
function(roomlock_link target)
  add_dependencies(${target} engine game)
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive $<TARGET_FILE:game> $<TARGET_FILE:engine>
    -Wl,--no-whole-archive game engine)
  target_link_options(${target} PRIVATE ${web_link_options})
endfunction()

# ---------------------------------------------------------------- the page
# build-web/game/site: the page, the program and its asset packages, served as they are.
set(ROOMLOCK_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(roomlock game/main.cpp)
target_compile_options(roomlock PRIVATE ${web_warnings})
roomlock_link(roomlock)
set_target_properties(roomlock PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ROOMLOCK_SITE})
target_link_options(roomlock PRIVATE
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=[FS_createPath,FS_createDataFile,addRunDependency,removeRunDependency,UTF8ToString,ccall]"
  --pre-js ${CMAKE_SOURCE_DIR}/browser/pre.js)
set_property(TARGET roomlock APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/browser/pre.js)

# The menu's package (preloaded with the page) and one per level (fetched when it loads).
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ROOMLOCK_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/browser/index.html ${ROOMLOCK_SITE}/index.html
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web-package.py --authored ${CMAKE_SOURCE_DIR}/assets
          --generated ${ROOMLOCK_WEB_ASSETS} --out ${ROOMLOCK_SITE}/packages --stage ${CMAKE_BINARY_DIR}/package-stage
  DEPENDS ${CMAKE_SOURCE_DIR}/browser/index.html ${CMAKE_SOURCE_DIR}/scripts/web-package.py
  COMMENT "Packing the assets for the page"
  VERBATIM)
add_dependencies(web_site roomlock)

# ---------------------------------------------------------------- tests under node (label web)
# The test programs of the desktop, built for the browser's machine and run by node. The
# resource folders are the real ones, mounted where the engine looks (browser/node-mounts.js).
# Left out, as programs or as suites, with the reason: what draws (no WebGL under node), what
# starts other programs or threads (none in this build), and the JVM bridge.
#   render            every test draws
#   content           starts the desktop program and reads the models with zlib (emscripten's
#                     zlib is a port that downloads); what it checks is data, the same everywhere
#   audio             its clips are made by sox and ffmpeg (other programs), it plays on OpenAL
#                     Soft's loopback device and its videos need FFmpeg: none is in this build
#   ui                the showcase and the atlas tool draw or start a program
#   game: CommandLine (starts roomlock), NativeJni (a JVM), NativeBridge and the BridgeTest case
#         of answers from several threads (threads), SourceStructure (reads the source tree,
#         which is the same for every build), StoryVideoTest (plays a video: no FFmpeg here)
#   engine: the two PrefsTest cases that fork a writer and kill it, and the death test of the
#           programmer mistakes (no processes under node)
option(ROOMLOCK_WEB_TESTS "Build the test programs for node" ON)
if(ROOMLOCK_WEB_TESTS)
  enable_testing()
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(web_desktop_build "${ROOMLOCK_WEB_ASSETS}/..")
  get_filename_component(web_desktop_build ${web_desktop_build} ABSOLUTE)
  configure_file(${CMAKE_SOURCE_DIR}/browser/node-mounts.js.in ${CMAKE_BINARY_DIR}/node-mounts.js @ONLY)
  set(web_test_dirs engine game levels puzzles robust)
  set(filter_game "-CommandLine*:StoryVideoTest.*:NativeJni*:NativeBridge*:SourceStructure.*:BridgeTest.ManyAnswersFromSeveralThreadsAllArriveOnTheMainThreadInArrivalOrder")
  # FontDamage reads the desktop build's generated fonts by their full path and DamagedFiles runs
  # the desktop program; the take test counts the desktop build's generated takes.
  set(filter_engine "-PrefsTest.AWriterKilledRightAfterItsLastWriteLosesNothing:PrefsTest.AKillInsideABatchKeepsNoneOfItsWritesAndAfterItKeepsAll:LifecycleTest.ProgrammerMistakesStopADevelopmentBuild:FontDamage.*")
  set(filter_robust "-DamagedFiles.*")
  # These run the campaign script and the desktop program.
  set(filter_levels "-CampaignScriptTest.*:ReplayProgramTest.AReplayEndedBySignalSaysSoAndExitsNonZero")
  string(APPEND filter_game ":AudioTableTest.AnOftenPlayedSoundNeverRepeatsItselfTwiceInARow")
  foreach(label ${web_test_dirs})
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${label}/*.cpp)
    add_executable(webtest_${label} ${test_sources})
    target_compile_options(webtest_${label} PRIVATE ${web_warnings})
    target_compile_definitions(webtest_${label} PRIVATE
      ROOMLOCK_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
      ROOMLOCK_BUILD_DIR="${web_desktop_build}")
    roomlock_link(webtest_${label})
    target_link_libraries(webtest_${label} PRIVATE gtest gtest_main gmock)
    target_link_options(webtest_${label} PRIVATE -sNODEJS_CATCH_EXIT=0 -sEXIT_RUNTIME=1 -lnodefs.js
      --pre-js ${CMAKE_BINARY_DIR}/node-mounts.js)
    set_property(TARGET webtest_${label} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/node-mounts.js)
    set(filter "")
    if(DEFINED filter_${label})
      set(filter "--gtest_filter=${filter_${label}}")
    endif()
    add_test(NAME web_${label} COMMAND node --no-experimental-fetch --stack-size=8192
      $<TARGET_FILE:webtest_${label}> ${filter})
    set_tests_properties(web_${label} PROPERTIES LABELS "web" TIMEOUT 1800
      ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
  endforeach()
endif()

# The page in Debian's chromium, driven by playwright-core (scripts/web-setup.sh installs it
# into browser/node_modules): menu drawn, a setting kept across a reload, level 1 played.
# (node's own fetch stays on here: playwright needs it; only emscripten's programs want it off.)
add_test(NAME web_browser COMMAND node ${CMAKE_SOURCE_DIR}/browser/browser_test.mjs
  ${ROOMLOCK_SITE} ${CMAKE_BINARY_DIR}/web-level1.png)
set_tests_properties(web_browser PROPERTIES LABELS "web" TIMEOUT 1200)
