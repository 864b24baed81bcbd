#ifndef BOOKPAGE_H
#define BOOKPAGE_H

#include <QList>
#include <QPolygon>

// One page of a talking book: its picture's place in the book file and its hot areas,
// each with the place of its sound.
struct BookPage
{
    qint32 areaCount = 0;
    QList<QPolygon> areas;          // file order; each covers its inclusive edges
    QList<qint32> soundOffsets;
    QList<qint32> soundLengths;
    qint32 storedValue = 0;
    qint32 pictureOffset = 0;
    qint32 pictureLength = 0;
    qint32 pageWidth = 0;
    qint32 pageHeight = 0;
};

#endif
