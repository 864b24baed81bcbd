#ifndef MATHMLLIBRARY_H
#define MATHMLLIBRARY_H

#include <QImage>
#include <QString>

class QColor;

// Qwt's MathML text engine brings Qt SVG, Qt OpenGL and the GL libraries with it, and
// only a recognised equation needs it. The program does not link it: the module
// MathEntry, which does, is loaded the first time a formula is drawn and stays loaded.
class MathMLLibrary
{
public:
    // The formula laid out at 30 points in colour, 10 pixels of room round it; a null
    // image where the module cannot be loaded.
    static QImage render(const QString &mathML, const QColor &colour);

    // Loads the module on the first call; whether its entry point is there.
    static bool available();
    // What the teacher is told where the module is missing.
    static QString missingText();
};

#endif
