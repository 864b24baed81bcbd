#ifndef ELIDETOWIDTH_H
#define ELIDETOWIDTH_H

#include <QString>

// Shortens a text to a width counted in wide character cells (a Chinese character
// fills one cell, printable ASCII half of one): the text itself, or its beginning
// followed by "..". A character outside the basic plane counts as one wide character.
QString elideToWidth(const QString &text, int width);

#endif
