#ifndef BOARDROAD_H
#define BOARDROAD_H

#include "board/BoardManage.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDataStream>
#include <QMouseEvent>
#include <QVector>
#include <QtTest>

// What the road tests do as a person: the pointer on the board window, clicks on visible
// buttons, and the current page as its record bytes.

// A left-button pointer event at a window position.
inline void send(QWidget &window, QEvent::Type type, const QPoint &p)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                         : Qt::LeftButton;
    const QPointF at(p);
    QMouseEvent event(type, at, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

// Press, eight moves along the way, release.
inline void dragOn(QWidget &window, const QPoint &from, const QPoint &to)
{
    send(window, QEvent::MouseButtonPress, from);
    for (int k = 1; k <= 8; ++k)
        send(window, QEvent::MouseMove, from + (to - from) * k / 8);
    send(window, QEvent::MouseButtonRelease, to);
}

// Each stroke as a person draws it: press at its first point, moves, release at its last.
inline void drawStrokes(QWidget &window, const QVector<QVector<QPoint>> &strokes)
{
    for (const QVector<QPoint> &stroke : strokes) {
        send(window, QEvent::MouseButtonPress, stroke.first());
        for (int i = 1; i < stroke.size(); ++i)
            send(window, QEvent::MouseMove, stroke[i]);
        send(window, QEvent::MouseButtonRelease, stroke.last());
    }
}

// A click on a button a person can see.
inline void click(QAbstractButton *button)
{
    QVERIFY(button);
    QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Every item of the current page as its type code and record bytes, bottom first.
inline QList<QByteArray> pageRecords(BoardManage &board)
{
    QList<QByteArray> records;
    for (ezPaint *item : board.store()->items()) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_4);
        out << item->typeCode();
        item->writeTo(out);
        records << bytes;
    }
    return records;
}

#endif
