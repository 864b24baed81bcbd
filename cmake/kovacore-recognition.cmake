# The shape and equation recognisers run on the recognition engine's C entry points.
target_link_libraries(kovacore PUBLIC MyScriptEngine)
