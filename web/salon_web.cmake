# The salon program for the browser and for node, from the same main as the desktop's:
#   salon.js + salon.wasm + salon.data   the page's game (index.html loads it), asset pack inside
#   salon-node.js + salon-node.wasm      the headless runner under node, on the real file system
set(SALON_WEB_COMMON_LINK
    -sALLOW_MEMORY_GROWTH=1
    # SDL's audio resumes the browser's audio context on the first tap through these.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json)

target_link_options(salon PRIVATE ${SALON_WEB_COMMON_LINK}
    -sENVIRONMENT=web
    -lidbfs.js
    --pre-js ${PROJECT_SOURCE_DIR}/web/page.js
    --preload-file ${PROJECT_SOURCE_DIR}/assets@/assets
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']")
set_target_properties(salon PROPERTIES SUFFIX .js
    LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/page.js")
# The asset pack is packed into salon.data at link time: a changed picture relinks.
file(GLOB_RECURSE SALON_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET salon APPEND PROPERTY LINK_DEPENDS ${SALON_WEB_ASSETS})

add_executable(salon-node main.cpp)
target_link_libraries(salon-node PRIVATE salon_sdl_game salon_game salon_warnings)
target_compile_definitions(salon-node PRIVATE SALON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# Node 20 cannot fetch the .wasm by path: compiled in step instead.
target_link_options(salon-node PRIVATE ${SALON_WEB_COMMON_LINK}
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
set_target_properties(salon-node PROPERTIES SUFFIX .js)

# The page itself, beside its script.
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

# build-web/salon-node runs the headless runner under node as build/salon runs natively, so the
# end-to-end scripts take either.
file(WRITE ${CMAKE_BINARY_DIR}/salon-node
    "#!/bin/sh\n# The salon program's headless runner under node (built by web/build.sh).\n"
    "exec node \"$(dirname \"$0\")/salon-node.js\" \"$@\"\n")
file(CHMOD ${CMAKE_BINARY_DIR}/salon-node PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
