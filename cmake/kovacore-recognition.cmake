# The shape and equation recognisers run on the recognition engine's C entry points. The
# program does not link the engine (nor zinnia under it): items/RecognitionEngineLibrary
# loads libMyScriptEngine.so, built beside the program, on the first recognition.
add_dependencies(kovacore MyScriptEngine)
# Recognised equations are laid out by Qwt's MathML text engine in the module MathEntry
# (main/MathMLLibrary), loaded the first time a formula is drawn: the program does not
# link Qwt, which brings Qt SVG, Qt OpenGL and the GL libraries.
add_dependencies(kovacore MathEntry)
