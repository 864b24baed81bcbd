/*
 * Paints the stock combo box first, then a picture, unscaled, from the top left corner, and last
 * the current text, so that each layer covers the one before.
 */
#include "camerapreview/QImageList.h"

#include <QPainter>

namespace quadrivo {

QImageList::QImageList(const QString &toolTip, QWidget *parent)
    : QComboBox(parent), m_normal(QStringLiteral(":/image/PreviewCombox.png"))
{
    setToolTip(toolTip);
    setEditable(false);
}

void QImageList::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, isEnabled() ? m_normal : m_disabled);
    if (!currentText().isEmpty() && m_showText)
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, currentText());
}

} // namespace quadrivo
