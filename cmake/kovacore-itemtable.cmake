# Item classes join the item table (board/ItemClassTable.h) with KOVA_JOIN_ITEM_TABLE(Name)
# in their own .cpp. kovacore is a static library, so a class file that nothing names would
# be left out of the program; a generated file names every join function instead, and the
# table calls them all. The list is made again whenever a .cpp of board/ or items/ changes
# (written only when it differs, so nothing recompiles for nothing).
file(GLOB_RECURSE kova_item_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/board/*.cpp ${CMAKE_SOURCE_DIR}/items/*.cpp)
set(kova_item_list ${CMAKE_BINARY_DIR}/generated/ItemClassSources.txt)
set(kova_item_joins ${CMAKE_BINARY_DIR}/generated/ItemClassJoins.cpp)
string(REPLACE ";" "\n" kova_item_lines "${kova_item_sources}")
file(CONFIGURE OUTPUT ${kova_item_list} CONTENT "${kova_item_lines}\n" @ONLY)
add_custom_command(OUTPUT ${kova_item_joins}
    COMMAND ${CMAKE_COMMAND} -DLIST=${kova_item_list} -DOUT=${kova_item_joins}
            -P ${CMAKE_SOURCE_DIR}/cmake/scan-item-joins.cmake
    DEPENDS ${kova_item_sources} ${kova_item_list} ${CMAKE_SOURCE_DIR}/cmake/scan-item-joins.cmake
    COMMENT "Listing the item classes that join the item table"
    VERBATIM)
target_sources(kovacore PRIVATE ${kova_item_joins})
