# The browser build (emcmake, see scripts/build-web): the game as one page of HTML, JavaScript,
# WebAssembly and a data file holding the assets. Included from the top CMakeLists before its
# options, so the desktop-only parts stay off.

set(MAZERACE_TESTS OFF)
set(MAZERACE_BENCH OFF)
set(MAZERACE_FUZZ OFF)
# The assets are packed into the page's data file and read from this folder of its file system.
set(MAZERACE_ASSET_DIR "/assets")

# nlohmann-json and the content loader report errors by throwing.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# One routine awaiting another hands over to it directly (a tail call), so a chain of nested
# routines never deepens the stack. Every current browser runs WebAssembly tail calls.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# But no other tail calls: this toolchain's WebAssembly back end passes a structure by value
# (a colour, a vector) to a tail-called function through the caller's frame, which the call
# has already freed, so the callee reads whatever the next call wrote there (every label was
# drawn in a colour of noise, mostly invisible). The hand-over above is a must-tail call and
# is kept.
add_compile_options(-fno-optimize-sibling-calls)

# The prefix's SDL2_image asks for libpng and libjpeg targets even though it decodes with its
# built-in decoders; empty stand-ins satisfy the check without linking anything.
foreach(stand_in PNG::PNG JPEG::JPEG)
  if(NOT TARGET ${stand_in})
    add_library(${stand_in} INTERFACE IMPORTED)
  endif()
endforeach()
set(PNG_FOUND TRUE)
set(JPEG_FOUND TRUE)

# Static-only builds of SDL2_ttf and SDL2_image name their targets "-static"; the game links
# the plain names.
find_package(SDL2 REQUIRED CONFIG)
foreach(lib SDL2_ttf SDL2_image)
  find_package(${lib} REQUIRED CONFIG)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# Called by the top CMakeLists once the program's target exists.
function(mazerace_web_page target)
  set(web "${CMAKE_CURRENT_SOURCE_DIR}/web")
  # The assets as the page packs them (web/stage-assets), refreshed when any of them changes.
  set(staged "${CMAKE_BINARY_DIR}/page-assets")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/assets/*")
  add_custom_command(OUTPUT "${staged}.stamp"
    COMMAND "${web}/stage-assets" "${CMAKE_CURRENT_SOURCE_DIR}/assets" "${staged}"
    COMMAND ${CMAKE_COMMAND} -E touch "${staged}.stamp"
    DEPENDS ${asset_files} "${web}/stage-assets"
    COMMENT "Packing the assets for the page")
  add_custom_target(${target}_page_assets DEPENDS "${staged}.stamp")
  add_dependencies(${target} ${target}_page_assets)
  set(MAZERACE_WEB_OUTPUT "${CMAKE_BINARY_DIR}" CACHE PATH "Folder the page is written to")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY "${MAZERACE_WEB_OUTPUT}")
  target_link_options(${target} PRIVATE
    --shell-file "${web}/shell.html"
    --pre-js "${web}/storage.js"
    "SHELL:--preload-file ${staged}@/assets"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    -sENVIRONMENT=web
    # SDL's browser audio calls these page functions; they are linked only when asked for.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl-page-functions.json"
    # The page's scripts (and the browser test) read the save folder and the game's answers.
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
    # This emscripten's HTML minifier crashes on optimised builds.
    -sMINIFY_HTML=0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${web}/shell.html" "${web}/storage.js" "${staged}.stamp")
  # The page's other files sit beside it.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${web}/manifest.webmanifest"
            "${web}/icon.svg" "$<TARGET_FILE_DIR:${target}>"
    COMMAND /usr/bin/python3 "${web}/make-icons" "$<TARGET_FILE_DIR:${target}>")
endfunction()
