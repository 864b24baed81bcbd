/*
 * Makes stroke-order movies out of character data, one file per character. writeAll reads each
 * JSON file, strokesOfJson takes the stroke paths from it, and build turns them into a movie
 * through SwfWriter. For each stroke contoursFromSvg parses the path, scales it to twips and turns
 * cubic curves into quadratic ones, the only curves SwfEdge holds. Failure travels up as false or
 * an empty byte array, until writeAll lists the character as failed. charactersOfList supplies
 * characters from a list file.
 */
#include "flashplay/StrokeMovie.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>

#include <cmath>

namespace {
// A twip is a twentieth of a pixel, so this is 20 * 512 / 1024 = 10 twips per unit.
constexpr double TwipsPerUnit = 20.0 * StrokeMovie::StagePixels / 1024.0;
constexpr double BaseLine = 900.0;

// Flips the y axis, as stage y grows downwards: the point 512,900 becomes 5120,0 and 0,0 becomes
// 0,9000.
QPoint toTwips(const QPointF &p)
{
    return QPoint(int(std::lround(p.x() * TwipsPerUnit)),
                  int(std::lround((BaseLine - p.y()) * TwipsPerUnit)));
}

// Reads the path's numbers and commands one at a time.
class PathReader
{
public:
    // Splits at white space only, so commands and numbers must stand apart: "M 10 20" is read,
    // "M10,20" is not.
    explicit PathReader(const QString &path) : m_tokens(path.simplified().split(QLatin1Char(' '))) {}
    bool atEnd() const { return m_at >= m_tokens.size(); }
    // Past the end this gives an empty string, which fails to convert, so point also catches a
    // path that breaks off early.
    QString next() { return atEnd() ? QString() : m_tokens.at(m_at++); }
    bool point(QPointF &p)
    {
        bool okX = false, okY = false;
        const double x = next().toDouble(&okX);
        const double y = next().toDouble(&okY);
        p = QPointF(x, y);
        return okX && okY;
    }

private:
    QStringList m_tokens;
    int m_at = 0;
};

SwfEdge quadratic(const QPointF &control, const QPointF &to)
{
    return SwfEdge{true, toTwips(control), toTwips(to)};
}

// A cubic split at its middle; each half becomes the quadratic that matches its ends
// and tangents on average, close enough at this scale.
void appendCubic(QVector<SwfEdge> &edges, const QPointF &p0, const QPointF &p1, const QPointF &p2,
                 const QPointF &p3)
{
    const QPointF a = (p0 + p1) / 2, b = (p1 + p2) / 2, c = (p2 + p3) / 2;
    const QPointF d = (a + b) / 2, e = (b + c) / 2, m = (d + e) / 2;
    // For a half with points q0 to q3 the control is (3 * (q1 + q2) - q0 - q3) / 4. In one
    // dimension, 0, 0, 8, 8 has its middle at 4 and gives the controls 0.5 and 7.5.
    edges << quadratic((3 * (a + d) - p0 - m) / 4, m);
    edges << quadratic((3 * (e + c) - m - p3) / 4, p3);
}
}

// On false, contours may already hold part of the path, so the caller must discard it. An empty
// path fails too, as its single empty token is no command.
bool StrokeMovie::contoursFromSvg(const QString &path, QVector<SwfContour> &contours)
{
    PathReader in(path);
    QPointF at, start;
    // Points into contours and would dangle after the next append; M sets it anew, and Z clears it
    // so that drawing needs another M.
    SwfContour *open = nullptr;
    while (!in.atEnd()) {
        const QString command = in.next();
        if (command == QLatin1String("M")) {
            if (!in.point(at))
                return false;
            start = at;
            contours.append(SwfContour{toTwips(at), {}});
            open = &contours.last();
            continue;
        }
        if (!open)
            return false;
        if (command == QLatin1String("L")) {
            QPointF to;
            if (!in.point(to))
                return false;
            open->edges << SwfEdge{false, QPoint(), toTwips(to)};
            at = to;
        } else if (command == QLatin1String("Q")) {
            QPointF c, to;
            if (!in.point(c) || !in.point(to))
                return false;
            open->edges << quadratic(c, to);
            at = to;
        } else if (command == QLatin1String("C")) {
            QPointF c1, c2, to;
            if (!in.point(c1) || !in.point(c2) || !in.point(to))
                return false;
            appendCubic(open->edges, at, c1, c2, to);
            at = to;
        } else if (command == QLatin1String("Z")) {
            // Compared after rounding, so ends that fall on the same twip get no zero-length edge.
            if (toTwips(at) != toTwips(start))
                open->edges << SwfEdge{false, QPoint(), toTwips(start)};
            at = start;
            open = nullptr;
        } else {
            return false;
        }
    }
    // A fill must be closed; a path that ends open is closed here.
    if (open && toTwips(at) != toTwips(start))
        open->edges << SwfEdge{false, QPoint(), toTwips(start)};
    return !contours.isEmpty();
}

// Each stroke gets a depth of its own and is never removed, so earlier ones stay visible. Three
// strokes make 3 + 4 = 7 frames, or 3.5 seconds at two frames a second. One unreadable stroke
// gives up the whole movie.
QByteArray StrokeMovie::build(const QStringList &strokePaths)
{
    if (strokePaths.isEmpty())
        return QByteArray();
    const int side = StagePixels * 20;
    SwfWriter movie(8, QSize(side, side), FrameRate);
    movie.setBackgroundColor(Qt::white);
    int depth = 1;
    for (const QString &path : strokePaths) {
        SwfShape shape;
        shape.fill = QColor(0x20, 0x20, 0x20);
        if (!contoursFromSvg(path, shape.contours))
            return QByteArray();
        movie.placeObject(movie.defineShape(shape), depth++);
        movie.showFrame();
    }
    for (int i = 0; i < HoldFrames; ++i)
        movie.showFrame();
    return movie.finish();
}

// Broken JSON or a missing array gives an empty list. An entry that is no string becomes an empty
// path, which contoursFromSvg refuses, so the character fails instead of losing a stroke.
QStringList StrokeMovie::strokesOfJson(const QByteArray &json)
{
    QStringList strokes;
    const QJsonArray array = QJsonDocument::fromJson(json).object().value(QLatin1String("strokes")).toArray();
    for (const QJsonValue &v : array)
        strokes << v.toString();
    return strokes;
}

QStringList StrokeMovie::charactersOfList(const QByteArray &listFile)
{
    QStringList characters;
    for (const QByteArray &line : listFile.split('\n')) {
        if (line.startsWith('#'))
            continue;
        const QString text = QString::fromUtf8(line);
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i).isSpace())
                continue;
            // Characters beyond the basic plane come as two halves.
            const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            characters << text.mid(i, n);
            // Steps over the second half of a pair; the loop's own increment does the rest.
            i += n - 1;
        }
    }
    return characters;
}

// written also counts files that were already right. A failure affects only its own character and
// the loop goes on.
StrokeMovie::Outcome StrokeMovie::writeAll(const QString &dataDir, const QStringList &characters,
                                           const QString &outDir)
{
    Outcome outcome;
    QDir().mkpath(outDir);
    for (const QString &c : characters) {
        QFile in(dataDir + QLatin1Char('/') + c + QLatin1String(".json"));
        const QByteArray movie = in.open(QIODevice::ReadOnly) ? build(strokesOfJson(in.readAll()))
                                                              : QByteArray();
        if (movie.isEmpty()) {
            outcome.failed << c;
            continue;
        }
        // Build output: a file that is already right stays; another is removed before
        // it is written, as rewriting it in place makes the file system flush each one.
        const QString name = outDir + QLatin1Char('/') + c + QLatin1String(".swf");
        QFile out(name);
        if (out.open(QIODevice::ReadOnly) && out.size() == movie.size() && out.readAll() == movie) {
            ++outcome.written;
            continue;
        }
        // The same QFile is opened again for writing, so it must be closed first.
        out.close();
        QFile::remove(name);
        if (!out.open(QIODevice::WriteOnly) || out.write(movie) != movie.size()) {
            outcome.failed << c;
            continue;
        }
        ++outcome.written;
    }
    return outcome;
}
