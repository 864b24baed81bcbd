#ifndef PROGRAMRESOURCES_H
#define PROGRAMRESOURCES_H

// Registers the compiled resource trees (pictures, style sheet, QML, translations).
// They live in a static library, so every program and test calls this once.
void registerProgramResources();

#endif
