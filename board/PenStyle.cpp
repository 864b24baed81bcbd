/*
 * Builds the starting pen style, black ink in the default font.
 */
#include "board/PenStyle.h"

PenStyle::PenStyle()
    : colour(Qt::black)
    , font(defaultItemFont())
{
}

QFont defaultItemFont()
{
    return QFont(QStringLiteral("新宋体"), 36, QFont::Bold, false);
}
