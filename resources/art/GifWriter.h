#ifndef GIFWRITER_H
#define GIFWRITER_H

#include <QByteArray>
#include <QImage>
#include <QList>

// An endlessly looping animated GIF of the frames (Qt reads GIF but cannot write it).
// Colours are taken to a fixed 6x6x6 cube; alpha below one half is transparent.
QByteArray animatedGif(const QList<QImage> &frames, int delayCentiseconds);

#endif
