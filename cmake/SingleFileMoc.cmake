# kova_moc_own_sources(<target> <sources…>): runs moc on each source that declares a
# Q_OBJECT or Q_GADGET, on that file alone, in place of automoc. Automoc preprocesses
# every header the source includes, about a second per program; a test's or benchmark's
# own classes need only the file itself. Targets with a Q_OBJECT header keep automoc.
function(kova_moc_own_sources target)
    set(own)
    foreach(src ${ARGN})
        get_filename_component(path ${src} ABSOLUTE)
        file(STRINGS ${path} found REGEX "Q_OBJECT|Q_GADGET")
        if(NOT found)
            continue()
        endif()
        if(NOT path MATCHES "\\.cpp$")
            return()
        endif()
        list(APPEND own ${path})
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    foreach(path ${own})
        get_filename_component(base ${path} NAME_WE)
        add_custom_command(OUTPUT ${dir}/${base}.moc
            COMMAND Qt5::moc ${path} -o ${dir}/${base}.moc
            DEPENDS ${path} Qt5::moc
            VERBATIM)
        target_sources(${target} PRIVATE ${dir}/${base}.moc)
    endforeach()
    target_include_directories(${target} PRIVATE ${dir})
endfunction()
