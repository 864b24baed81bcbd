#ifndef EZPAINT_GIF_H
#define EZPAINT_GIF_H

#include "items/LinkedShapeItem.h"

#include <QImage>
#include <QPointer>

class QGifWin;
class QWidget;

// An animated GIF on a page. The board paints its first frame; the animation plays in a
// small player window over the item's box. A click shows or hides the player, a drag
// carries it along.
class ezPaint_gif : public LinkedShapeItem
{
public:
    enum : int { TypeCode = 429 };

    ezPaint_gif();
    // Copies the file into the page folder and, with a board window, opens the player.
    ezPaint_gif(const QString &path, int x, int y, QWidget *window = nullptr);
    ~ezPaint_gif() override;

    void paint(QPainter *painter, int dx, int dy) override;
    bool dragEvent(QMouseEvent *event) override;
    bool rotateEvent(QMouseEvent *event) override;
    bool undoRedo(bool undo) override;
    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;

    // A new player window over the box, child of parent; without a parent only the
    // first frame is read.
    void showGifWin(QWidget *parent);
    // Hides the player and lets its movie go.
    void closeGifWin();

    QString fileName() const { return link; }
    QImage firstFrame() const { return m_frame; }
    QGifWin *player() const { return m_player; }
    bool playerCreated() const { return m_created; }
    bool hiddenByUser() const { return m_hiddenByUser; }
    // The file the frame and the movie come from: the copy in this board's page folder
    // when it is there, else the stored path when that is a file, else none.
    QString sourcePath() const;

private:
    void copyIntoPageFolder();
    void loadFrame();
    void stopPlayer();

    QImage m_frame;
    bool m_frameLoaded = false;
    QPointer<QGifWin> m_player;
    bool m_created = false;
    bool m_hiddenByUser = false;
    bool m_clickToggle = false;
    bool m_dragMoved = false;
};

#endif
