/*
 * Builds the head row from a caption and a picture button, both styled by MyItem's shared helpers
 * so that it matches the book rows, and passes the button's click on as btnAddClick.
 */
#include "bookplayer/MyHeadItem.h"

#include "bookplayer/MyItem.h"

#include <QLabel>
#include <QPushButton>

MyHeadItem::MyHeadItem(QWidget *parent)
    : QWidget(parent)
    , addLabel(new QLabel(tr("Add"), this))
    , addBtn(new QPushButton(this))
{
    addLabel->setFont(MyItem::rowFont());
    addLabel->setGeometry(65, 14, 40, 30);
    addLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MyItem::setRowButton(addBtn, QPoint(40, 14), QStringLiteral("add"), tr("Add Button"));
    addBtn->setObjectName(QStringLiteral("addBtn"));
    connect(addBtn, &QPushButton::clicked, this, &MyHeadItem::btnAdd);
}

void MyHeadItem::btnAdd()
{
    emit btnAddClick();
}
