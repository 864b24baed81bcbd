# cmake -DSRC=<ruffle package> -DDEST=<folder> -P CopyRuffle.cmake
# Copies the emulator's scripts, modules and licences; nothing when npm did not run.
if(NOT EXISTS "${SRC}/ruffle.js")
    message(STATUS "No Flash emulator in ${SRC} (run scripts/install-npm.sh): TZFlashPlay shows no movies")
    return()
endif()
file(GLOB files "${SRC}/*.js" "${SRC}/*.wasm" "${SRC}/LICENSE*")
file(MAKE_DIRECTORY "${DEST}")
foreach(f ${files})
    get_filename_component(name "${f}" NAME)
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${f}" "${DEST}/${name}")
endforeach()
