/*
 * A centred, word-wrapped label that keeps its reason as the tool tip and copies it into the
 * visible text by size.
 */
#include "main/ModuleMissingLabel.h"

#include <QResizeEvent>

ModuleMissingLabel::ModuleMissingLabel(const QString &objectName, const QString &reason, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(objectName);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setMargin(4);
    setToolTip(reason);
}

void ModuleMissingLabel::resizeEvent(QResizeEvent *event)
{
    // At 120 by 40 the reason shows; at 119 by 40 the text is emptied.
    setText(event->size().width() >= 120 && event->size().height() >= 40 ? toolTip() : QString());
    QLabel::resizeEvent(event);
}
