# The web build's libraries: those web/deps.sh built with emscripten from Debian's source
# packages (CMAKE_PREFIX_PATH and PKG_CONFIG_LIBDIR point into its prefix), and emscripten's own
# GL ES 2.0 and EGL in place of the system's.
if(NOT SALON_WEB_DEPS)
    message(FATAL_ERROR "the web build needs SALON_WEB_DEPS, the prefix web/deps.sh built (web/build.sh sets it)")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${SALON_WEB_DEPS})
list(PREPEND CMAKE_FIND_ROOT_PATH ${SALON_WEB_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} ${SALON_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The settings store and the asset checks catch exceptions: emscripten leaves them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# SDL2_image decodes PNG and JPEG with its own stb; its installed config asks for libpng and
# libjpeg all the same, unless targets of those names exist.
foreach(lib PNG JPEG)
    if(NOT TARGET ${lib}::${lib})
        add_library(${lib}::${lib} INTERFACE IMPORTED)
    endif()
endforeach()
find_package(SDL2_image CONFIG REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)

# emscripten's own SDL 1 headers sit on its default include path: SDL2's come first.
include_directories(BEFORE ${SALON_WEB_DEPS}/include/SDL2)

# Static-only builds name their targets -static.
foreach(lib SDL2_mixer SDL2_image)
    if(NOT TARGET ${lib}::${lib})
        add_library(${lib}::${lib} INTERFACE IMPORTED)
        set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
    endif()
endforeach()
# GL ES 2.0 and EGL are emscripten's (WebGL underneath): nothing to find.
add_library(PkgConfig::GLES2 INTERFACE IMPORTED)
add_library(PkgConfig::EGL INTERFACE IMPORTED)
