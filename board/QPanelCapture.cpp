// The tool panel's screen-shot button: the desktop as it is becomes the page background.
#include "board/QPanel.h"

#include "board/Widget.h"

#include <QHBoxLayout>
#include <QToolButton>

void QPanel::addCaptureButton(QHBoxLayout *row)
{
    QToolButton *shot = makeButton(QStringLiteral("screencap"), tr("Screen shot"), false);
    if (owner)
        connect(shot, &QToolButton::clicked, owner, &Widget::slotScreanCap);
    row->addWidget(shot);
}
