#ifndef PLAYMAINWIN_H
#define PLAYMAINWIN_H

#include <QStringList>
#include <QWidget>

class CtrlWin;

// The media player window. So far it holds the video area and the control bar, and
// its slots behind the bar do nothing; playing comes with the media player.
class PlayMainWin : public QWidget
{
    Q_OBJECT
public:
    explicit PlayMainWin(QWidget *parent = nullptr);

    CtrlWin *m_ctrlWin = nullptr;
    // What the window plays, in order.
    QStringList playList() const { return m_playList; }

signals:
    void Printscreen(QString file);
    void quitSignal();

public slots:
    void SlotPauseContinueBtn();
    void SlotStopBtn();
    void SlotOpenBtn();
    void SlotHideBtn();
    void SlotFullScreenBtn();
    void SlotScreenShotBtn();
    void slotVolumeSlider(int value);
    void slotPlaySlider(int value);
    // Stops what plays and plays the file alone.
    void SlotPlayBtn(QString file);

private:
    QStringList m_playList;
};

#endif
