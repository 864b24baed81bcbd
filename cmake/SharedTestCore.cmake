# kova_shared_core(<name> <static core>): one shared library holding the static core and
# every static library it pulls in, whole. Test programs link it instead of the core: a
# few hundred programs each linking the whole core with its debug information were most
# of a warm build's time and several gigabytes of disk.
#
# Consumers get what the core's consumers get (include folders, shared libraries,
# imported targets) but none of the static archives again, so each piece of state lives
# once, in the shared library.
# Sets <out> to whether <item> is a static library this build makes.
function(kova_own_archive out item)
    set(${out} FALSE PARENT_SCOPE)
    if(TARGET ${item})
        get_target_property(type ${item} TYPE)
        get_target_property(imported ${item} IMPORTED)
        if(NOT imported AND type STREQUAL "STATIC_LIBRARY")
            set(${out} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()

function(kova_shared_core name core)
    set(archives)
    set(public_links)
    set(includes)
    set(system_includes)
    set(definitions)
    set(pending ${core})
    set(seen)
    while(pending)
        list(POP_FRONT pending item)
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        kova_own_archive(own ${item})
        if(NOT own)
            list(APPEND public_links ${item})
            continue()
        endif()
        list(APPEND archives ${item})
        foreach(prop INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
                INTERFACE_COMPILE_DEFINITIONS INTERFACE_LINK_LIBRARIES)
            get_target_property(value_${prop} ${item} ${prop})
            if(NOT value_${prop})
                set(value_${prop})
            endif()
        endforeach()
        list(APPEND includes ${value_INTERFACE_INCLUDE_DIRECTORIES})
        list(APPEND system_includes ${value_INTERFACE_SYSTEM_INCLUDE_DIRECTORIES})
        list(APPEND definitions ${value_INTERFACE_COMPILE_DEFINITIONS})
        foreach(dep ${value_INTERFACE_LINK_LIBRARIES})
            # A static library's own private needs come with it into the shared
            # library's link; its consumers never see them.
            if(dep MATCHES "^\\$<LINK_ONLY:(.+)>$")
                set(dep ${CMAKE_MATCH_1})
                kova_own_archive(own ${dep})
                if(NOT own)
                    continue()
                endif()
            endif()
            list(APPEND pending ${dep})
        endforeach()
    endwhile()
    list(REMOVE_DUPLICATES includes)
    if(system_includes)
        list(REMOVE_ITEM includes ${system_includes})
    endif()

    # The archives' objects go in whole; linking the core too brings every library
    # they need, and no archive member is taken twice: the objects define it all.
    set(objects)
    foreach(archive ${archives})
        list(APPEND objects $<TARGET_OBJECTS:${archive}>)
    endforeach()
    add_library(${name} SHARED ${objects})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF LINKER_LANGUAGE CXX)
    target_link_libraries(${name} PRIVATE ${core} PUBLIC ${public_links})
    target_include_directories(${name} PUBLIC ${includes})
    target_include_directories(${name} SYSTEM PUBLIC ${system_includes})
    target_compile_definitions(${name} PUBLIC ${definitions})
    # Nothing may be left for the programs to find: they do not link the archives.
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
endfunction()
