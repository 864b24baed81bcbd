#ifndef MATHENTRY_H
#define MATHENTRY_H

// The equation module's plain entry point, shared by the module and the program that
// loads it (main/MathMLLibrary). Both are built with the same compiler and Qt.
class QColor;
class QImage;
class QString;

extern "C" {
// The MathML formula laid out at 30 points in colour, with 10 pixels of room round it.
// A formula the text engine gives no size is the room alone.
typedef bool (*MathEntryRender)(const QString *mathML, const QColor *colour, QImage *picture);
}

#endif
