#ifndef ABKBOOK_H
#define ABKBOOK_H

#include "bookplayer/BookPage.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The tables of a talking book (".abk"): little-endian int32 throughout, the page table
// at 170 + 4N, the areas of every page after it, pictures and sounds anywhere in the file
// by absolute offset.
struct AbkBook
{
    QByteArray headerBytes;
    QList<qint32> listA;
    QList<qint32> listB;
    QList<qint32> listC;
    QList<BookPage> pages;

    enum class Result { Loaded, Missing, Damaged };
    // Every count is checked against the bytes left before anything is allocated, and
    // every picture and sound must lie inside the file; a damaged book loads nothing.
    static Result load(const QString &path, AbkBook &book);

    static constexpr int HeaderSize = 170;
    static constexpr int PageEntrySize = 28;
    static constexpr int AreaEntrySize = 28;
};

#endif
