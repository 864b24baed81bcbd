#ifndef BOOKFIXTURE_H
#define BOOKFIXTURE_H

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>

// Talking books and MP3 spans built in the test from the book layout.
namespace BookFixture {

struct Area
{
    QRect inclusive;      // left, top, right, bottom as stored (right and bottom inclusive)
    QByteArray sound;
};

struct Page
{
    QSize size;           // page units
    QByteArray picture;
    QList<Area> areas;
};

// A whole ".abk": header, list C, page table, area table, then pictures and sounds.
QByteArray book(const QList<Page> &pages);
// Offsets of the table fields, for damaging a book on purpose.
int pageEntryOffset(int pageCount, int page);
int areaEntryOffset(int pageCount, int areaIndex);
void putInt(QByteArray &bytes, int offset, qint32 value);

// A run of silent 417-byte MPEG-1 layer III frames at 44100 Hz (FF FB 90 04; mono C4).
QByteArray silentFrames(int count, bool mono = false);
QByteArray picture(const QSize &size, const QColor &colour, const char *format = "PNG");
// The usual two-page book of the tests: page 0 of 1000 x 1400 with two overlapping areas,
// page 1 with one; each area's sound is `frames` silent frames.
QList<Page> twoPageBook(int frames = 3);

}

#endif
