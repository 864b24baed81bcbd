#include "board/Widget.h"

#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "main/Startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>

Widget::Widget(QWidget *parent)
    : QWidget(parent)
{
    setWindowState(Qt::WindowFullScreen);
    applyAppStyleSheet();
    fitToScreen();

    m_desk = new DeskTopWidget(this);
    m_desk->setAttribute(Qt::WA_TranslucentBackground);
    m_desk->setFixedSize(224, 667);
    m_desk->move(ScreenWidth - 350, 100);
}

Widget::~Widget() = default;

void Widget::fitToScreen()
{
    setGeometry(0, 0, ScreenWidth, ScreenHeight);
}

void Widget::mClose()
{
    close();
}

void Widget::closeEvent(QCloseEvent *event)
{
    qDebug() << "[Widget close()]";
    m_desk->close();
    event->accept();
    qApp->quit();
}
