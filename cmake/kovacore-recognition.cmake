# The shape and equation recognisers run on the recognition engine's C entry points.
target_link_libraries(kovacore PUBLIC MyScriptEngine)
# Recognised equations are laid out by Qwt's MathML text engine (Debian puts its .pc
# outside pkg-config's path, so it is found by hand).
find_path(QWT_INCLUDE_DIR qwt_mathml_text_engine.h PATH_SUFFIXES qwt REQUIRED)
find_library(QWT_MATHML_LIBRARY qwtmathml-qt5 REQUIRED)
find_library(QWT_LIBRARY qwt-qt5 REQUIRED)
target_include_directories(kovacore SYSTEM PUBLIC ${QWT_INCLUDE_DIR})
target_link_libraries(kovacore PUBLIC ${QWT_MATHML_LIBRARY} ${QWT_LIBRARY} Qt5::Xml)
