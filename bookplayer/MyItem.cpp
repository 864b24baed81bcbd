/*
 * Lays out one book row at fixed pixel positions and reports its three buttons through a single
 * signal. A click runs the button's own slot, which emits clickedBookName with the name given at
 * construction and a code: 1 for up, 2 for down, 3 for delete. The row moves or removes nothing
 * itself; that is left to the receiver.
 */
#include "bookplayer/MyItem.h"

#include <QLabel>
#include <QPushButton>

MyItem::MyItem(const QString &name, QWidget *parent)
    : QWidget(parent)
    , name(name)
    , nameLabel(new QLabel(name, this))
    , upBtn(new QPushButton(this))
    , downBtn(new QPushButton(this))
    , delBtn(new QPushButton(this))
{
    nameLabel->setFont(rowFont());
    nameLabel->setGeometry(40, 14, 450, 30);
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The buttons are 16 pixels wide and start 35 pixels apart, which leaves 19 pixels free
    // between neighbours.
    setRowButton(upBtn, QPoint(833, 14), QStringLiteral("up"), tr("Up"));
    setRowButton(downBtn, QPoint(868, 14), QStringLiteral("down"), tr("Down"));
    setRowButton(delBtn, QPoint(903, 14), QStringLiteral("delete"), tr("Delete"));
    upBtn->setObjectName(QStringLiteral("upBtn"));
    downBtn->setObjectName(QStringLiteral("downBtn"));
    delBtn->setObjectName(QStringLiteral("delBtn"));
    connect(upBtn, &QPushButton::clicked, this, &MyItem::btnUp);
    connect(downBtn, &QPushButton::clicked, this, &MyItem::btnDown);
    connect(delBtn, &QPushButton::clicked, this, &MyItem::btnDel);
}

QFont MyItem::rowFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(14);
    return font;
}

void MyItem::setRowButton(QPushButton *button, const QPoint &at, const QString &picture, const QString &tip)
{
    button->setGeometry(at.x(), at.y(), 16, 16);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tip);
    // The picture name fills both places: "up" gives up.png at rest and up_press.png while
    // pressed, so a new button needs both pictures in the resources.
    button->setStyleSheet(QStringLiteral(" QPushButton {border-image: url(:/images/%1.png);} "
                                         "QPushButton:pressed {  border-image: url(:/images/%1_press.png); }")
                              .arg(picture));
}

void MyItem::btnUp()
{
    emit clickedBookName(name, 1);
}

void MyItem::btnDown()
{
    emit clickedBookName(name, 2);
}

void MyItem::btnDel()
{
    emit clickedBookName(name, 3);
}
