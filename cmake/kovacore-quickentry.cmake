# The QML lists come from the module QuickEntry (main/QuickViewLibrary), loaded the first
# time one is made: the program does not link Qt Quick, Qt Qml or their models, whose
# loading and relocating cost a start some ten milliseconds.
add_dependencies(kovacore QuickEntry)
