#ifndef STROKEMOVIE_H
#define STROKEMOVIE_H

#include "flashplay/SwfWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Stroke-order movies from the stroke outlines of one character: each stroke is an
// SVG path (M, L, Q, C, Z, absolute) in a 1024-unit em box whose y axis points up
// with the base line at 900 below the top.
namespace StrokeMovie {

constexpr int StagePixels = 512;
constexpr double FrameRate = 2.0;   // one stroke a frame
constexpr int HoldFrames = 4;       // the whole character, before the movie starts again

// The contours of one stroke in stage twips; false on a path it cannot read.
bool contoursFromSvg(const QString &path, QVector<SwfContour> &contours);
// The movie: stroke k appears in frame k and stays; then the character holds.
// Empty when a stroke cannot be read.
QByteArray build(const QStringList &strokePaths);
// The strokes of a character file of the stroke data ({"strokes": [...], ...}).
QStringList strokesOfJson(const QByteArray &json);

// The characters of a list file: every character of every line, lines starting with
// "#" left out.
QStringList charactersOfList(const QByteArray &listFile);

struct Outcome
{
    int written = 0;
    QStringList failed;   // characters with no readable data
};
// Writes "<character>.swf" into outDir for every character, from dataDir's
// "<character>.json".
Outcome writeAll(const QString &dataDir, const QStringList &characters, const QString &outDir);

}

#endif
