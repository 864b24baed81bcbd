#ifndef QGIFWIN_H
#define QGIFWIN_H

#include <QWidget>

#include <memory>

class QLabel;
class QMovie;
class ezPaint_gif;

// The small frameless window that plays an animated picture over its item's box.
class QGifWin : public QWidget
{
    Q_OBJECT
public:
    QGifWin(const QString &fileName, QWidget *parent, ezPaint_gif *item);
    ~QGifWin() override;

    // Plays the file anew; an empty name plays nothing.
    void startMovie(const QString &fileName);
    // Stops and forgets the movie.
    void releaseMovie();

    QMovie *movie() const { return m_movie.get(); }
    QLabel *label() const { return m_label; }
    ezPaint_gif *item() const { return m_item; }

public slots:
    void gifScreenMove();
    void slotGifreview(bool state = false);
    void slotGiffull_del(bool state = false);
    void slotGifscreen_move(bool state = false);
    void sltCloseMovie();

private:
    QLabel *m_label;
    std::unique_ptr<QMovie> m_movie;
    ezPaint_gif *m_item;
};

#endif
