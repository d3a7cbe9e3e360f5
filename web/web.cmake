# The browser build (emcmake cmake): WebAssembly + WebGL2, from the libraries that
# scripts/web-deps.sh builds from Debian's sources into SPINFALL_WEB_DEPS. Included by the top
# CMakeLists.txt when the compiler is emscripten; the native build never reads this file.
# Output in the build folder: index.html, spinfall.js, spinfall.wasm, spinfall.data (the fonts and
# their licence), LICENSE-DejaVu.txt.

set(SPINFALL_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Where web-deps.sh installed the libraries")
set(SPINFALL_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "The DejaVu fonts packed with the page")
set(SPINFALL_FONT_LICENCE "/usr/share/doc/fonts-dejavu-core/copyright" CACHE FILEPATH "Their licence")

foreach(lib SDL2 SDL2_ttf freetype BulletDynamics BulletCollision LinearMath)
  if(NOT EXISTS "${SPINFALL_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is not in ${SPINFALL_WEB_DEPS}/lib: run scripts/web-deps.sh first")
  endif()
endforeach()

# Header-only libraries come from Debian's packages: each folder is linked on its own into the build
# so that the rest of /usr/include (the native C library's headers) stays out of sight.
set(web_headers "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir glm CLI nlohmann stb)
  if(NOT EXISTS "${web_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

file(GLOB_RECURSE SPINFALL_SOURCES CONFIGURE_DEPENDS src/*.cpp)
add_executable(spinfall ${SPINFALL_SOURCES})
set_target_properties(spinfall PROPERTIES OUTPUT_NAME spinfall SUFFIX ".js")
target_include_directories(spinfall PRIVATE src)
target_include_directories(spinfall SYSTEM PRIVATE
  "${web_headers}" "${web_headers}/stb" "${SPINFALL_WEB_DEPS}/include" "${SPINFALL_WEB_DEPS}/include/SDL2"
  "${SPINFALL_WEB_DEPS}/include/bullet")
target_compile_definitions(spinfall PRIVATE GLM_FORCE_SILENT_WARNINGS GL_GLEXT_PROTOTYPES)
# libc++ 13 has only <experimental/coroutine>, whose names it warns are going (engine/core/Coroutine.h).
target_compile_options(spinfall PRIVATE ${SPINFALL_WARNINGS} -Wno-deprecated-experimental-coroutine)
target_link_libraries(spinfall PRIVATE
  "${SPINFALL_WEB_DEPS}/lib/libSDL2_ttf.a" "${SPINFALL_WEB_DEPS}/lib/libfreetype.a"
  "${SPINFALL_WEB_DEPS}/lib/libSDL2.a"
  "${SPINFALL_WEB_DEPS}/lib/libBulletDynamics.a" "${SPINFALL_WEB_DEPS}/lib/libBulletCollision.a"
  "${SPINFALL_WEB_DEPS}/lib/libLinearMath.a")

set(web_fonts "${CMAKE_BINARY_DIR}/fonts")
file(MAKE_DIRECTORY "${web_fonts}")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  configure_file("${SPINFALL_FONT_DIR}/${font}" "${web_fonts}/${font}" COPYONLY)
endforeach()
configure_file("${SPINFALL_FONT_LICENCE}" "${web_fonts}/LICENSE-DejaVu.txt" COPYONLY)
configure_file("${SPINFALL_FONT_LICENCE}" "${CMAKE_BINARY_DIR}/LICENSE-DejaVu.txt" COPYONLY)

set(web_link_options
  -sWASM=1
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sTOTAL_STACK=4MB
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sINVOKE_RUN=1
  -sEXIT_RUNTIME=0
  -sMODULARIZE=0
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_spinfall_state,_spinfall_page_hidden,_spinfall_page_shown,_spinfall_sync_done,_spinfall_files_stored]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,UTF8ToString,ccall,cwrap,addRunDependency,removeRunDependency]"
  -lidbfs.js
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
  "--preload-file=${web_fonts}@/fonts"
  -O2)
target_link_options(spinfall PRIVATE ${web_link_options})
set_property(TARGET spinfall APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")

# The page itself is ours (emscripten's generated page is not used); copied on every build.
add_custom_target(spinfall_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html"
          "${CMAKE_BINARY_DIR}/index.html")
