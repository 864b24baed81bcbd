#include "desktop/MySlider.h"

#include <QMouseEvent>

void MySlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && width() > 0) {
        const double share = double(event->pos().x()) / width();
        setValue(int(minimum() + share * (maximum() - minimum())));
    }
    // The ordinary press follows, so the handle now under the pointer starts a drag.
    QSlider::mousePressEvent(event);
}
