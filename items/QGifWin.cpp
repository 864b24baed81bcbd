/*
 * Plays an animated picture in a label that fills a translucent widget. The movie belongs to the
 * window and the label merely shows it, so a change of file or a close goes through releaseMovie
 * first.
 */
#include "items/QGifWin.h"

#include "board/BoardView.h"

#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

QGifWin::QGifWin(const QString &fileName, QWidget *parent, ezPaint_gif *item)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_item(item)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    startMovie(fileName);
    m_label->show();
}

// Defined here because QMovie is only forward declared in the header, and unique_ptr needs the
// full type to delete it.
QGifWin::~QGifWin() = default;

void QGifWin::startMovie(const QString &fileName)
{
    releaseMovie();
    m_movie = std::make_unique<QMovie>(fileName);
    m_label->setMovie(m_movie.get());
    if (!fileName.isEmpty())
        m_movie->start();
}

void QGifWin::releaseMovie()
{
    if (!m_movie)
        return;
    m_movie->stop();
    // The label lets go of the movie before it is destroyed.
    m_label->setMovie(nullptr);
    m_movie.reset();
}

void QGifWin::gifScreenMove()
{
    // Relative to the present position, so a second call moves the window again.
    move(pos() + boardView().pageOffset());
}

void QGifWin::slotGifreview(bool state)
{
    if (state)
        hide();
}

void QGifWin::slotGiffull_del(bool)
{
    hide();
}

void QGifWin::slotGifscreen_move(bool state)
{
    if (state)
        hide();
}

void QGifWin::sltCloseMovie()
{
    if (m_movie) {
        m_movie->setFileName(QString());
        releaseMovie();
    }
    close();
    // Closed with its page: the page's items are read anew, with players of their own.
    deleteLater();
}
