#include "bookplayer/Book.h"

#include "bookplayer/readPen.h"

Book::Book(const QString &dataPath, QWidget *parent)
    : QWidget(parent)
    , readPenWin(std::make_unique<readPen>())
    , m_dataPath(dataPath)
{
    readPenWin->hide();
}

Book::~Book() = default;
