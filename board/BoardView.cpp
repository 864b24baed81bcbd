/*
 * Supplies the resting answers that items get when no board controller is installed. Callers go
 * through boardView(), which picks the installed view or a plain fallback, so they need no null
 * check of their own.
 */
#include "board/BoardView.h"

BoardView *CurrentBoardView = nullptr;

BoardView::~BoardView() = default;

QPoint BoardView::pageOffset() const
{
    return QPoint(0, 0);
}

int BoardView::boardColourMode() const
{
    return 0;
}

QColor BoardView::lineColour() const
{
    return QColor(Qt::red);
}

QColor BoardView::textColour() const
{
    return QColor(Qt::black);
}

bool BoardView::canDeleteSelection() const
{
    return false;
}

int BoardView::selectionResizeKind() const
{
    return 0;
}

int BoardView::linkKind() const
{
    return 0;
}

int BoardView::pageIdAt(int) const
{
    return -1;
}

QString BoardView::getLinkTarget(QWidget *, int, const QString &) const
{
    return QString();
}

QImage *BoardView::inkImage() const
{
    return nullptr;
}

ezPaint *BoardView::itemWithId(int) const
{
    return nullptr;
}

const QPixmap *BoardView::backgroundPicture() const
{
    return nullptr;
}

QWidget *BoardView::boardWindow() const
{
    return nullptr;
}

int BoardView::controllerMode() const
{
    return 0;
}

QString BoardView::boardFilePath() const
{
    return QString();
}

const BoardView &boardView()
{
    // Built once, on first use, and kept until the program ends, so the returned reference to it
    // stays valid.
    static const BoardView resting;
    return CurrentBoardView ? *CurrentBoardView : resting;
}

void resetBoardView()
{
    // Only forgets the pointer; the view object itself is not deleted.
    CurrentBoardView = nullptr;
}

QColor BoardView::penColour() const
{
    return Qt::black;
}

ezToolsMgr *BoardView::recognitionTools() const
{
    return nullptr;
}
