/*
 * Turns a text fixture into pen strokes for tests. load() parses the characters, placed() shifts a
 * copy of one, and dense() fills in the points between a stroke's corners.
 */
#ifndef HANDWRITINGSTROKES_H
#define HANDWRITINGSTROKES_H

#include <QFile>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

// The characters written by hand in tests/fixtures/handwriting/strokes.txt, each as its
// strokes in a 200 x 200 cell.
namespace HandwritingStrokes {

using Stroke = QVector<QPoint>;
using Character = QVector<Stroke>;

inline QMap<QString, Character> load()
{
    QMap<QString, Character> characters;
    QFile file(qEnvironmentVariable("KOVA_SOURCE_DIR")
               + QStringLiteral("/tests/fixtures/handwriting/strokes.txt"));
    // An unreadable file gives an empty map, the same as a file without entries.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return characters;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The key is all before the first space, the rest is strokes parted by slashes: "A 10,20
        // 30,40/5,6" gives key "A" with a stroke of two points and a stroke of one.
        const int space = line.indexOf(QLatin1Char(' '));
        Character strokes;
        for (const QString &part : line.mid(space + 1).split(QLatin1Char('/'))) {
            Stroke stroke;
            for (const QString &point : part.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QStringList xy = point.split(QLatin1Char(','));
                stroke.append(QPoint(xy.value(0).toInt(), xy.value(1).toInt()));
            }
            strokes.append(stroke);
        }
        characters.insert(line.left(space), strokes);
    }
    return characters;
}

// The character moved by an offset.
inline Character placed(const Character &c, const QPoint &offset)
{
    Character moved = c;
    for (Stroke &s : moved)
        for (QPoint &p : s)
            p += offset;
    return moved;
}

// A stroke with points every few pixels between its corners, as a pen gives them.
inline Stroke dense(const Stroke &corners, int step = 6)
{
    Stroke points;
    for (int i = 0; i + 1 < corners.size(); ++i) {
        const QPoint a = corners[i];
        const QPoint b = corners[i + 1];
        // At least one part, so two equal corners do not divide by zero. From (0,0) to (20,0) with
        // step 6, n is 3 and the points are x = 0, 7 and 13.
        const int n = qMax(1, (b - a).manhattanLength() / step);
        for (int k = 0; k < n; ++k)
            points.append(a + (b - a) * k / n);
    }
    // Each side leaves out its end point, since the next side starts there; the last corner is
    // added here, so corners must not be empty.
    points.append(corners.last());
    return points;
}

}

#endif
