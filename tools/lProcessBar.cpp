/*
 * Shows a fixed-size, frameless waiting window in the middle of the screen, with a replaceable
 * text above an animation that starts in the constructor.
 */
#include "tools/lProcessBar.h"

#include "main/ProgramGlobals.h"

#include <QLabel>
#include <QMovie>
#include <QPainter>

lProcessBar::lProcessBar(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_label(new QLabel(this))
    , m_movieLabel(new QLabel(this))
    , m_movie(new QMovie(QStringLiteral(":/images/progress.gif"), QByteArray(), this))
    , m_background(QStringLiteral(":images/graphBoard.png"))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(tr("ProcessBar"));
    setFixedSize(173, 58);
    move((ScreenWidth - 173) / 2, (ScreenHeight - 58) / 2);
    setModal(true);
    // Must follow setModal, which makes the dialog modal to the whole application; this narrows it
    // to the parent window.
    setWindowModality(Qt::WindowModal);
    m_label->setGeometry(20, 8, 136, 30);
    m_label->setText(tr("Loading..."));
    m_movieLabel->move(20, 35);
    m_movieLabel->setFixedSize(136, 10);
    m_movieLabel->setMovie(m_movie);
    m_movie->start();
}

void lProcessBar::setText(const QString &text)
{
    m_label->setText(text);
}

QString lProcessBar::text() const
{
    return m_label->text();
}

void lProcessBar::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    // Child widgets are painted after their parent, so the labels appear over this picture.
    p.drawImage(0, 0, m_background);
}
