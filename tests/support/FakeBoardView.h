#ifndef FAKEBOARDVIEW_H
#define FAKEBOARDVIEW_H

#include "board/BoardView.h"

#include <QList>
#include <QPixmap>
#include <QVector>

// A board view whose answers a test sets. Installed as the current view while it lives;
// its destruction also empties the drawing orders.
class FakeBoardView : public BoardView
{
public:
    FakeBoardView();
    ~FakeBoardView() override;

    QPoint pageOffset() const override { return offset; }
    int boardColourMode() const override { return colourMode; }
    QColor lineColour() const override { return labelColour; }
    bool canDeleteSelection() const override { return deletable; }
    int selectionResizeKind() const override { return resizeKind; }
    int linkKind() const override { return chosenLinkKind; }
    int pageIdAt(int index) const override { return pageIds.value(index, -1); }
    QString getLinkTarget(QWidget *parent, int pageCount, const QString &current) const override;
    QImage *inkImage() const override { return ink; }
    ezPaint *itemWithId(int id) const override { return items.value(id, nullptr); }
    const QPixmap *backgroundPicture() const override
    {
        return background.isNull() ? nullptr : &background;
    }

    QPoint offset;
    int colourMode = 0;
    QColor labelColour = QColor(Qt::red);
    bool deletable = false;
    int resizeKind = 0;
    QVector<int> pageIds;
    QImage *ink = nullptr;
    // The board's items by id (their place in the list) and the page background.
    QList<ezPaint *> items;
    QPixmap background;
    // The link dialog's scripted answer and the kind it records.
    QString dialogAnswer;
    int dialogLinkKind = 0;
    mutable int chosenLinkKind = 0;
    mutable QString dialogShownText;
    mutable int dialogPageCount = -1;
};

#endif
