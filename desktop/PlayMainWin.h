#ifndef PLAYMAINWIN_H
#define PLAYMAINWIN_H

#include <QWidget>

// The media player window. Only the window and its signals are here so far; playing
// comes with the media player.
class PlayMainWin : public QWidget
{
    Q_OBJECT
public:
    explicit PlayMainWin(QWidget *parent = nullptr);

signals:
    void Printscreen(QString file);
    void quitSignal();
};

#endif
