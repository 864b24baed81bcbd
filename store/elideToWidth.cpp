#include "store/elideToWidth.h"

#include <QVector>

namespace {

bool isNarrow(uint code)
{
    if (code >= 127)
        return false;
    const QChar c(static_cast<ushort>(code));
    return c.isLetter() || c.isDigit() || c.isSpace() || c.isSymbol() || c.isMark() || c.isPunct();
}

// Length in UTF-16 units of the character starting at i: a surrogate pair is one
// character and is never split.
int characterLength(const QString &text, int i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
               ? 2
               : 1;
}

}

QString elideToWidth(const QString &text, int width)
{
    if (width < 0 || text.isEmpty())
        return text;
    int narrow = 0;
    int wide = 0;
    // starts[k] is where character k begins, so "the first k characters" stay whole.
    QVector<int> starts;
    for (int i = 0; i < text.size(); i += characterLength(text, i)) {
        starts.append(i);
        if (isNarrow(text.at(i).unicode()))
            ++narrow;
        else
            ++wide;
        if (narrow + 2 * wide > 2 * width) {
            const int read = starts.size();
            const int keep = wide < width ? read - 4 : read - 2;
            return (keep < 0 ? text : text.left(starts.at(keep))) + QStringLiteral("..");
        }
    }
    return text;
}
