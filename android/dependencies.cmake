# The Android build's libraries, built by the NDK's CMake from their sources under
# SALON_ANDROID_SOURCES (android/fetch_sources.sh puts them there; README.md says what each is):
# SDL2 as libSDL2.so (SDL's activity loads it by name), SDL2_image (stb), SDL2_mixer (its bundled
# MP3 decoder), libtiff and libplist linked into libmain.so, the header-only nlohmann-json and stb;
# zlib, GL ES 2.0, EGL and the log are the NDK's own.
set(SALON_ANDROID_SOURCES "" CACHE PATH "the unpacked sources of SDL2, SDL2_image, SDL2_mixer, tiff, libplist, nlohmann-json and stb")
foreach(dir SDL2 SDL2_image SDL2_mixer tiff libplist nlohmann-json stb)
    if(NOT IS_DIRECTORY ${SALON_ANDROID_SOURCES}/${dir})
        message(FATAL_ERROR "no ${dir} source in SALON_ANDROID_SOURCES (${SALON_ANDROID_SOURCES}): run android/fetch_sources.sh")
    endif()
endforeach()
set(src ${SALON_ANDROID_SOURCES})

set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${src}/SDL2 ${CMAKE_BINARY_DIR}/third_party/SDL2 EXCLUDE_FROM_ALL)

set(BUILD_SHARED_LIBS OFF)
set(SDL2IMAGE_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
foreach(off AVIF JXL TIF WEBP SAMPLES TESTS)
    set(SDL2IMAGE_${off} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${src}/SDL2_image ${CMAKE_BINARY_DIR}/third_party/SDL2_image EXCLUDE_FROM_ALL)
set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MINIMP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_VORBIS STB CACHE STRING "" FORCE)
foreach(off MP3_MPG123 OPUS FLAC MOD MIDI WAVPACK CMD SAMPLES)
    set(SDL2MIXER_${off} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${src}/SDL2_mixer ${CMAKE_BINARY_DIR}/third_party/SDL2_mixer EXCLUDE_FROM_ALL)
foreach(lib SDL2_image SDL2_mixer)
    if(NOT TARGET ${lib}::${lib})
        add_library(${lib}::${lib} ALIAS ${lib})
    endif()
endforeach()

find_package(ZLIB REQUIRED)

foreach(off tools tests contrib docs cxx jpeg old-jpeg jbig lerc lzma zstd webp libdeflate)
    set(tiff-${off} OFF CACHE BOOL "" FORCE)
    set(${off} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${src}/tiff ${CMAKE_BINARY_DIR}/third_party/tiff EXCLUDE_FROM_ALL)
add_library(PkgConfig::TIFF ALIAS tiff)

# libplist has no CMake build of its own: its C sources, as its autotools build compiles them.
file(GLOB plist_sources ${src}/libplist/src/*.c ${src}/libplist/libcnary/*.c)
add_library(salon_plist STATIC ${plist_sources})
target_include_directories(salon_plist PUBLIC ${src}/libplist/include
    PRIVATE ${src}/libplist/src ${src}/libplist/libcnary/include)
target_compile_definitions(salon_plist PRIVATE HAVE_STRNDUP=1 HAVE_STRPTIME=1 HAVE_TIMEGM=1)
add_library(PkgConfig::PLIST ALIAS salon_plist)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${src}/nlohmann-json/single_include)

# stb: the headers, and every stb library the code includes implemented once.
file(GLOB_RECURSE salon_sources ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/Classes/*.cpp)
set(stb_impl "")
foreach(file ${salon_sources})
    file(STRINGS ${file} includes REGEX "#include <stb_[a-z_]+\\.h>")
    foreach(line ${includes})
        string(REGEX REPLACE ".*<(stb_[a-z_]+)\\.h>.*" "\\1" name "${line}")
        string(TOUPPER ${name} macro)
        string(APPEND stb_impl "#define ${macro}_IMPLEMENTATION\n#include <${name}.h>\n")
    endforeach()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/stb.c.new "${stb_impl}")
configure_file(${CMAKE_BINARY_DIR}/stb.c.new ${CMAKE_BINARY_DIR}/stb.c COPYONLY)
add_library(salon_stb STATIC ${CMAKE_BINARY_DIR}/stb.c)
target_include_directories(salon_stb PUBLIC ${src}/stb)
add_library(PkgConfig::STB ALIAS salon_stb)

add_library(PkgConfig::GLES2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::GLES2 PROPERTIES INTERFACE_LINK_LIBRARIES GLESv2)
add_library(PkgConfig::EGL INTERFACE IMPORTED)
set_target_properties(PkgConfig::EGL PROPERTIES INTERFACE_LINK_LIBRARIES EGL)
