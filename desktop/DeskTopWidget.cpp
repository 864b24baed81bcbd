#include "desktop/DeskTopWidget.h"

#include "cloud/LoginDialog.h"
#include "main/Startup.h"

#include <QDebug>
#include <QPainter>
#include <QTimer>

DeskTopWidget::DeskTopWidget(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    , m_background(QStringLiteral(":/images/background.png"))
{
    setWindowTitle(QStringLiteral("TZDesk"));
    applyAppStyleSheet();
    currentUser.clear();
    createTrayIcon();
    createLoginPages();
    // The panel shows itself once start-up has handed control to the event loop.
    QTimer::singleShot(0, this, &QWidget::show);
}

void DeskTopWidget::startAppListLoad()
{
}

void DeskTopWidget::setMouseModeBackground(bool mouseMode)
{
    m_background = mouseMode ? QStringLiteral(":/images/mousemodebackground.png")
                             : QStringLiteral(":/images/background.png");
    update();
}

void DeskTopWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first window a teacher sees: start-up is over from their point of view.
    if (!m_shownOnce) {
        m_shownOnce = true;
        qDebug() << "[startup] shown";
        QTimer::singleShot(0, m_loginDialog, &LoginDialog::autoLogin);
    }
}

void DeskTopWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), QPixmap(m_background));
}
