// The board window's command slots. The action bar, the edit actions, the upload
// controller, the teaching tools and the replay are wired to them when the window is
// built; those whose commands are not built yet do nothing, and the save answers false,
// so that nothing is taken for saved that was not.
#include "board/Widget.h"

#include "board/FileOperateManger.h"
#include "tools/Liangjiaoqi.h"
#include "tools/Sanjiaochi.h"
#include "tools/Zhichi.h"

#include <QTimer>


// Item, media and text commands.

void Widget::copyobject()
{
}

void Widget::pasteobject()
{
}

void Widget::pasteDataSlot()
{
}

void Widget::pasteImageSlot()
{
}

void Widget::cutobject()
{
}

void Widget::cloneobject()
{
}

void Widget::deleteobject()
{
}

void Widget::slotcombin()
{
}

void Widget::editRichText()
{
}

void Widget::slotUrlShow()
{
}

void Widget::slotZoom()
{
}

void Widget::editText()
{
}

void Widget::slotPaintReview()
{
}

void Widget::slotMediaPlay()
{
}

void Widget::slotWebMediaPlay()
{
}

void Widget::slotOpenOffice()
{
}

void Widget::slotDict()
{
}

void Widget::slotCentre()
{
}

void Widget::ToLock()
{
}

void Widget::topObject()
{
}

void Widget::slotFlushleft()
{
}

void Widget::slotFlushmiddle()
{
}

void Widget::slotFlushright()
{
}

void Widget::slotAddTrans()
{
}

void Widget::slotSubTrans()
{
}
