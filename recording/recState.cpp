#include "recording/recState.h"

#include "main/ProgramGlobals.h"

#include <QLabel>

recState::recState(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_playing(new QLabel(this))
    , m_paused(new QLabel(this))
{
    setFixedSize(32, 32);
    setAttribute(Qt::WA_TranslucentBackground);
    m_playing->setFixedSize(32, 32);
    m_playing->setStyleSheet(QStringLiteral(
        "QLabel {border-image: url(:/images/rec_play.png);background-color: transparent;}"));
    m_paused->setFixedSize(32, 32);
    m_paused->setStyleSheet(QStringLiteral("QLabel {background-image: url(:/images/rec_pause.png);}"));
    m_paused->hide();
    move(ScreenWidth - 64, ScreenHeight - 64);
}

void recState::sltSetState(bool recording)
{
    m_recording = recording;
    m_playing->setVisible(recording);
    m_paused->setVisible(!recording);
}
