/*
 * Finds the page behind a pressed label, looks up the hot area under the pointer and has the
 * shared player play that area's byte span of the book file.
 */
#include "bookplayer/lable.h"

#include "bookplayer/ReaderRules.h"
#include "bookplayer/VelbrookState.h"
#include "bookplayer/mp3Player.h"
#include "bookplayer/readPen.h"

#include <QMouseEvent>

lable::lable(readPen *reader)
    : QLabel(reader)
{
    velbrook::reader = reader;
}

void lable::mousePressEvent(QMouseEvent *event)
{
    const readPen *reader = velbrook::reader;
    if (!reader)
        return;
    // With currentIndex() 4, label_left means page 4 and the other label page 5, which may lie
    // past the end.
    const int page = reader->currentIndex() + (objectName() == QLatin1String("label_left") ? 0 : 1);
    if (!ReaderRules::indexInBook(page, reader->pageCount()))
        return;
    const BookPage &bookPage = reader->pages().at(page);
    const int area = ReaderRules::hitArea(bookPage, size(), event->pos());
    if (area < 0 || !velbrook::player)
        return;
    velbrook::player->stop();
    velbrook::player->play(reader->bookPath().toLocal8Bit(), quint32(bookPage.soundOffsets.at(area)),
                           quint32(bookPage.soundLengths.at(area)), 0);
}
