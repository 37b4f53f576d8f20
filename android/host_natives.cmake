# The game's JNI glue: the host activity's natives and JNI_OnLoad, in one shared library.
#
# salon_jni_mangle(OUT CLASS_PATH) mangles a JNI class path ("org/salon/game/AppActivity") by
# the JNI naming rule into the part of a native's exported name that follows "Java_".
function(salon_jni_mangle out class_path)
    if(NOT class_path MATCHES "^[A-Za-z0-9_$/]+$")
        message(FATAL_ERROR "SALON_HOST_ACTIVITY \"${class_path}\" is not a JNI class path (letters, digits, _, $ and /)")
    endif()
    string(REPLACE "_" "_1" mangled "${class_path}")
    string(REPLACE "$" "_00024" mangled "${mangled}")
    string(REPLACE "/" "_" mangled "${mangled}")
    set(${out} "${mangled}" PARENT_SCOPE)
endfunction()

# salon_add_host_natives(TARGET): a shared library holding the natives and JNI_OnLoad. It calls
# into the game and the engine, which the loading program provides (the Android app links them
# in; the JNI tests export them from the test program).
function(salon_add_host_natives target)
    salon_jni_mangle(mangled "${SALON_HOST_ACTIVITY}")
    add_library(${target} SHARED ${PROJECT_SOURCE_DIR}/android/host_natives.cpp ${PROJECT_SOURCE_DIR}/android/app_main.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/Classes ${JNI_INCLUDE_DIRS})
    target_compile_definitions(${target} PRIVATE SALON_HOST_ACTIVITY_MANGLED=${mangled})
    target_link_libraries(${target} PRIVATE salon_warnings)
endfunction()
