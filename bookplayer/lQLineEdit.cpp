/*
 * Turns Enter and mouse releases into signals and keeps mouse events from QLineEdit, so a click
 * neither moves the cursor nor selects text.
 */
#include "bookplayer/lQLineEdit.h"

#include "bookplayer/Book.h"
#include "bookplayer/KeyBoardThread.h"

#include <QKeyEvent>

lQLineEdit::lQLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Looking the slot up by name lets any parent class offer it; a parent without it is simply
    // left unconnected.
    if (parent && parent->metaObject()->indexOfSlot("enterSearchSlot(int)") >= 0)
        connect(this, SIGNAL(enterSearch(int)), parent, SLOT(enterSearchSlot(int)), Qt::UniqueConnection);
}

void lQLineEdit::respoundCloseOSK()
{
    if (auto *shelf = qobject_cast<Book *>(parentWidget()))
        shelf->keyboard()->closeKeyboard();
}

void lQLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return)
        emit enterSearch(1);
    // Enter goes on to the base class too, so returnPressed still works.
    QLineEdit::keyPressEvent(event);
}

void lQLineEdit::mousePressEvent(QMouseEvent *event)
{
    // The box still takes the focus: that happens before the event reaches us.
    event->accept();
}

void lQLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit focusIn();
}

void lQLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->ignore();
}

void lQLineEdit::enterEvent(QEvent *event)
{
    event->accept();
}
