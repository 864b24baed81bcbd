#ifndef PLAYMAINWIN_H
#define PLAYMAINWIN_H

#include <QByteArray>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

class CtrlWin;
class PlayWin;
class QTimer;

// The media player window: each file of the playing list runs in its own player
// process in slave mode, drawing into one video surface of the window. The window writes
// commands to the processes and reads the answers of the first one.
class PlayMainWin : public QWidget
{
    Q_OBJECT
public:
    explicit PlayMainWin(QWidget *parent = nullptr);
    ~PlayMainWin() override;

    // Shared by every player window and surface: 0 stopped, 1 playing, 3 paused.
    enum { Stopped = 0, Playing = 1, Paused = 3 };
    static int playState;

    // The least time between two position queries, and the time after which unanswered
    // queries go again; tests set them.
    static void setQueryInterval(int ms, int retryMs = 1000);
    static int queryInterval();

    bool m_showFlag = true;
    bool m_clickPending = false;
    CtrlWin *m_ctrlWin = nullptr;

    QStringList playList() const { return m_playList; }
    QStringList rememberedList() const { return m_rememberedList; }
    QList<PlayWin *> surfaces() const { return m_surfaces; }
    QList<QProcess *> players() const { return m_players; }
    int volume() const { return m_volume; }
    int seekGuard() const { return m_seekGuard; }
    int position() const { return m_position; }
    bool isMini() const { return m_mini; }
    QString lastFolder() const { return m_lastFolder; }
    QDialogButtonBox *titleButtons() const { return m_titleBox; }
    QGroupBox *videoBox() const { return m_videoBox; }
    QGroupBox *controlBox() const { return m_controlBox; }
    QPushButton *closeButton() const { return m_closeBtn; }
    QPushButton *minButton() const { return m_minBtn; }

signals:
    void Printscreen(QString s);
    void quitSignal();

public slots:
    void SlotPauseContinueBtn();
    void SlotStopBtn();
    int SlotOpenBtn();
    void SlotPlayBtn(QString filename);
    void SlotHideBtn();
    void SlotScreenShotBtn();
    void SlotFullScreenBtn();
    void SlotMinWinBtn();
    void slotPlaySlider(int value);
    void slotPlaySlider_show(int value);
    void slotVolumeSlider(int value);
    void slotPlayEnd(int exitCode, QProcess::ExitStatus exitS);
    void slotmediaclose();
    void MPlayerDataRecieve();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void playerError(QProcess::ProcessError error);
    void queryPaceDue();

private:
    void buildVideoBox();
    void buildControlBox();
    void buildTitleBox();
    void createSurfaces(int count);
    void createPlayers(int count);
    void startPlayers();
    void togglePause();
    void restoreFromMini();
    void stopAllPlayers();
    void resetControls();
    void setControlsEnabled(bool enabled);
    void setPauseLook(bool pause);
    void connectAnswers();
    void disconnectAnswers();
    void sendQueries();
    void queueQueries();
    void writeTo(QProcess *process, const QByteArray &command);
    void writeToPlayers(const QByteArray &command);
    void copyScreenshot(const QString &shotName);
    void limitPlayList();
    void acceptProgramDrag(QDropEvent *event);
    void tellPlayerFailed();

    int m_fileCount = 0;
    int m_position = 0;
    QByteArray m_command;
    int m_volume = 50;
    int m_seekGuard = 0;
    int m_normalWidth = 640;
    int m_normalHeight = 540;
    int m_guardCount = 0;
    bool m_surfacesShown = false;
    bool m_mini = false;
    int m_savedLeft = 0, m_savedTop = 0, m_savedRight = 0, m_savedBottom = 0;
    QPixmap m_background;
    QPixmap m_topBand;
    QPixmap m_logo;
    QPixmap m_miniPicture;
    QPoint m_dragOffset;
    QPoint m_savedPos;
    QGridLayout *m_videoGrid = nullptr;
    QGroupBox *m_videoBox = nullptr;
    QGroupBox *m_controlBox = nullptr;
    QDialogButtonBox *m_titleBox = nullptr;
    QPushButton *m_closeBtn = nullptr;
    QPushButton *m_minBtn = nullptr;
    QStringList m_newList;
    QStringList m_playList;
    QStringList m_rememberedList;
    QList<PlayWin *> m_surfaces;
    QList<QProcess *> m_players;
    QString m_lastFolder = QStringLiteral("./");
    // Queries sent and not yet answered: a new triple goes out only when none is, so
    // stray output never starts a second query loop.
    int m_queriesOutstanding = 0;
    bool m_answered = false;
    qint64 m_lastQueryMs = 0;
    QTimer *m_queryPace = nullptr;
    bool m_failureTold = false;
};

#endif
