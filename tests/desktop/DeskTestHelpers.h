#ifndef DESKTESTHELPERS_H
#define DESKTESTHELPERS_H

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Answers the next modal box by clicking one of its buttons ("sureBtn", "CancleBtn",
// "closebutton"), ticking its check box first when asked.
inline void answerModalBox(const QString &button, bool tick = false)
{
    QTimer::singleShot(0, [button, tick] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            answerModalBox(button, tick);
            return;
        }
        if (tick)
            QTest::mouseClick(box->findChild<QCheckBox *>(QStringLiteral("checkbox")), Qt::LeftButton);
        QTest::mouseClick(box->findChild<QPushButton *>(button), Qt::LeftButton);
    });
}

// A mouse move with held buttons, as a real drag sends it (QTest::mouseMove holds none).
inline void dragTo(QWidget *widget, const QPoint &global, Qt::MouseButtons held)
{
    QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(global), global, Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

inline bool samePicture(const QPixmap &shown, const QString &resource)
{
    return !shown.isNull() && shown.toImage() == QPixmap(resource).toImage();
}

#endif
