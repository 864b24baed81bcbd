# The shape and equation recognisers run on the recognition engine's C entry points.
target_link_libraries(kovacore PUBLIC MyScriptEngine)
# Recognised equations are laid out by Qwt's MathML text engine in the module MathEntry
# (main/MathMLLibrary), loaded the first time a formula is drawn: the program does not
# link Qwt, which brings Qt SVG, Qt OpenGL and the GL libraries.
add_dependencies(kovacore MathEntry)
