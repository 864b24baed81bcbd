/*
 * Ties the current board view to the fake's lifetime and answers the link dialog from scripted
 * fields.
 */
#include "tests/support/FakeBoardView.h"

#include "board/BoardItemOrder.h"

FakeBoardView::FakeBoardView()
{
    CurrentBoardView = this;
}

FakeBoardView::~FakeBoardView()
{
    resetBoardView();
    resetItemOrders();
}

QString FakeBoardView::getLinkTarget(QWidget *, int pageCount, const QString &current) const
{
    dialogShownText = current;
    dialogPageCount = pageCount;
    // An empty answer leaves the earlier link kind unchanged.
    if (!dialogAnswer.isEmpty())
        chosenLinkKind = dialogLinkKind;
    return dialogAnswer;
}
