/*
 * Draws a MathML formula into an image behind one C entry point: the markup is wrapped in a sized
 * style and measured, then the same wrapped text is drawn, so the picture's size matches what is
 * painted.
 */
#include "mathentry/MathEntry.h"

#include <qwt_mathml_text_engine.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <type_traits>

namespace {

// The text engine lays a document out before it applies the font's size, so the
// formula's size travels in the markup: the writer's document inside a 30-point style.
QString mathEntrySizedMathML(const QString &mathML, int points)
{
    const int start = mathML.indexOf(QLatin1Char('>')) + 1;
    // Without a '>' the search above gives -1, so start is 0 and the text goes back unchanged.
    // With a six-character opening tag and ten characters of content, start is 6 and end is 16.
    const int end = mathML.lastIndexOf(QLatin1String("</math>"));
    if (start <= 0 || end < start)
        return mathML;
    return mathML.left(start) + QStringLiteral("<mstyle mathsize=\"%1pt\">").arg(points)
           + mathML.mid(start, end - start) + QStringLiteral("</mstyle>") + mathML.mid(end);
}

}

extern "C" __attribute__((visibility("default"))) bool mathEntryRender(const QString *mathML, const QColor *colour,
                                                                        QImage *picture)
{
    QwtMathMLTextEngine engine;
    QFont font;
    font.setPointSize(30);
    const QString sized = mathEntrySizedMathML(*mathML, font.pointSize());
    const QSizeF size = engine.textSize(font, Qt::AlignLeft | Qt::AlignTop, sized);
    const int w = int(std::ceil(size.width()));
    const int h = int(std::ceil(size.height()));
    QImage drawn(w + 20, h + 20, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(QPen(QBrush(*colour), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    engine.draw(&painter, QRectF(10, 10, w, h), Qt::AlignLeft | Qt::AlignTop, sized);
    // Ends painting before the assignment below, so picture can share the pixels.
    painter.end();
    *picture = drawn;
    return true;
}

static_assert(std::is_same<decltype(&mathEntryRender), MathEntryRender>::value,
              "the entry point and its shared type differ");
