#include "store/elideToWidth.h"

namespace {

bool isNarrow(QChar c)
{
    if (c.unicode() >= 127)
        return false;
    return c.isLetter() || c.isDigit() || c.isSpace() || c.isSymbol() || c.isMark() || c.isPunct();
}

}

QString elideToWidth(const QString &text, int width)
{
    if (width < 0 || text.isEmpty())
        return text;
    int narrow = 0;
    int wide = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (isNarrow(text.at(i)))
            ++narrow;
        else
            ++wide;
        if (narrow + 2 * wide > 2 * width) {
            const int read = i + 1;
            const int keep = wide < width ? read - 4 : read - 2;
            return (keep < 0 ? text : text.left(keep)) + QStringLiteral("..");
        }
    }
    return text;
}
