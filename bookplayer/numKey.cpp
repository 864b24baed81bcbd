/*
 * Builds a frameless popup keypad whose twelve buttons come from one table of key texts. Each
 * button's clicks are tied by its object name to a slot in the header, which emits the key text.
 * Nothing typed is kept here; the receiver collects it.
 */
#include "bookplayer/numKey.h"

#include "bookplayer/ButtonLook.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

numKey::numKey(QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFixedSize(252, 256);
    frame->setStyleSheet(QStringLiteral("QFrame#frame{border-image:url(:/images/numkey.png);}"));
    outer->addWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    column->addLayout(grid);

    // Rows top to bottom as on a telephone keypad turned over: 7 8 9 at the top.
    const char *keys[4][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"ok", "0", "back"}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QString key = QString::fromLatin1(keys[row][column]);
            auto *button = new QPushButton(frame);
            // btn_7 has to meet on_btn_7_clicked(), so a changed key text needs a changed slot
            // name.
            button->setObjectName(QStringLiteral("btn_") + key);
            button->setFixedSize(64, 44);
            button->setFocusPolicy(Qt::NoFocus);
            setButtonLook(button, key, key + QStringLiteral("_2"));
            grid->addWidget(button, row, column);
        }
    }
    // Must follow the loop, as it connects only children that exist by now.
    QMetaObject::connectSlotsByName(this);
}
