# The equation recogniser's classifier (zinnia) and its resources beside the program:
# kova-eqsamples writes stroke samples from the symbol templates with a hand's jitter,
# zinnia_learn trains on them, and the model is packed as "equation/equation-ak.res";
# the grammar "equation/equation-grm-standard.res" is copied from the sources.
if(NOT TARGET PkgConfig::ZINNIA)
  pkg_check_modules(ZINNIA REQUIRED IMPORTED_TARGET zinnia)
endif()
find_program(ZINNIA_LEARN zinnia_learn REQUIRED)

target_link_libraries(MyScriptEngine PRIVATE PkgConfig::ZINNIA)

# The symbol templates and the written ink, for the sample writer, tests and benchmarks.
add_library(equationink STATIC ${CMAKE_SOURCE_DIR}/recognition/EquationInk.cpp
                               ${CMAKE_SOURCE_DIR}/recognition/EquationInk.h)
set_target_properties(equationink PROPERTIES AUTOMOC OFF)
target_include_directories(equationink PUBLIC ${CMAKE_SOURCE_DIR})

add_executable(kova-eqsamples ${CMAKE_SOURCE_DIR}/recognition/eqsamples.cpp)
set_target_properties(kova-eqsamples PROPERTIES AUTOMOC OFF)
target_link_libraries(kova-eqsamples PRIVATE equationink)

set(eq_dir ${CMAKE_BINARY_DIR}/bin/equation)
set(eq_samples ${CMAKE_BINARY_DIR}/recognition/equation-samples.s)
set(eq_model ${CMAKE_BINARY_DIR}/recognition/equation-zinnia.model)
set(eq_knowledge ${eq_dir}/equation-ak.res)
set(eq_grammar ${eq_dir}/equation-grm-standard.res)
add_custom_command(OUTPUT ${eq_knowledge}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${eq_dir}
    COMMAND kova-eqsamples samples ${eq_samples} 100
    COMMAND ${ZINNIA_LEARN} ${eq_samples} ${eq_model}
    COMMAND kova-eqsamples pack ${eq_model} ${eq_knowledge}
    DEPENDS kova-eqsamples
    COMMENT "Training the equation symbol classifier"
    VERBATIM)
add_custom_command(OUTPUT ${eq_grammar}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${eq_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${CMAKE_SOURCE_DIR}/recognition/equation/equation-grm-standard.res ${eq_grammar}
    DEPENDS ${CMAKE_SOURCE_DIR}/recognition/equation/equation-grm-standard.res
    VERBATIM)
add_custom_target(MyScriptEngine_equation DEPENDS ${eq_knowledge} ${eq_grammar})
add_dependencies(MyScriptEngine MyScriptEngine_equation)
