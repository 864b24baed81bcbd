#ifndef ACTIONBAR_H
#define ACTIONBAR_H

#include <QImage>
#include <QWidget>

#include <functional>

class LoadFileBar;
class MyPageBrowse;
class OpenLabelBar;
class QLabel;
class QPushButton;
class QTimer;

// The small translucent bar at the bottom of the board: page buttons, the file and export
// pop-ups, the page strip and the recording panel with its clock. It does no board work;
// its clicks become signals for the board window and the recording controller.
class ActionBar : public QWidget
{
    Q_OBJECT
public:
    explicit ActionBar(QWidget *parent = nullptr);
    ~ActionBar() override;

    // "hh:mm:ss" of a recording time; wraps after a day.
    static QString clockText(int seconds);

    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    QString pageText() const;
    bool pointerAway() const { return m_pointerAway; }
    bool isMovable() const { return m_movable; }
    void setMovable(bool movable) { m_movable = movable; }
    int elapsedSeconds() const { return m_elapsed; }
    int accumulatedSeconds() const { return m_accumulated; }
    bool isClockRunning() const { return m_running; }
    QString clockLabelText() const;

    // The board window starts the clock itself right before a recording starts.
    QTimer *clockTimer() const { return m_clockTimer; }
    void setClockRunning(bool running) { m_running = running; }
    // Milliseconds since the epoch; tests drive the clock through it.
    void setTimeSource(std::function<qint64()> now);
    void setPopupHideDelay(int ms);
    // The board window enables it when a new page leaves the first page behind.
    void setPreviousPageEnabled(bool enabled);

    OpenLabelBar *filePopup() const { return m_filePopup; }
    LoadFileBar *exportPopup() const { return m_exportPopup; }
    MyPageBrowse *pageBrowser() const { return m_pageBrowser; }
    QLabel *recordingPanel() const { return m_recordPanel; }
    QPushButton *button(const QString &name) const;   // by its tool-tip key

signals:
    void sendPageUpSig();
    void sendPageDownSig();
    void sendNewPageSig();
    void sendDelPageSig(int index);
    void sendStartRecordSig();
    void sendPauseRecordSig();
    void sendStopRecordSig();
    void sendSelectPageSig(int index);
    void sendOpenWbbSig();
    void sendCreateNewFileSig();
    void sendSaveFileSignal();
    void sendUpLoad();
    void sigExportToPPT();
    void sigPrint();
    void sigAddToEmail();

public slots:
    void setPageNumber(int index, int count);
    void set_browseButton();
    void setPageButtonsEnabled(bool enabled);
    void showRecordingButtons(bool started);
    void slotStartRecordBtn();
    void slotPauseRecordBtn();
    void slotContinueRecordBtn();
    void slotStopRecord();
    void sltCloudUpLoad();
    void sltUpdateTimerlabel();
    void sltWebexRec(bool started);
    void sltAddEmail();
    void slotRecordControl();

    void slotOpen();
    void slotLoadFile();
    void slotBrowseGlide();
    void slotPageBrowse(int frame);
    void slotRecordGlide(bool open);
    void slotRecord(int frame);
    void slotDelCurPage();
    void sltUpLoad();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createBarButtons();
    void createRecordingPanel();
    void createPopups();
    void connectButtons();
    void hidePopupsOnClick(QPushButton *button);
    void startGlide(void (ActionBar::*frameSlot)(int));
    void stopPopupHideTimers();
    void startPopupHideTimers();
    void setBackground(const QString &picture);

    QTimer *m_clockTimer = nullptr;
    int m_elapsed = 0;
    qint64 m_startTime = 0;
    int m_accumulated = 0;
    bool m_running = false;
    QString m_backgroundPicture;
    QImage m_background;

    QPushButton *m_newPage = nullptr;
    QPushButton *m_delPage = nullptr;
    QPushButton *m_fileControl = nullptr;
    QPushButton *m_pageUp = nullptr;
    QPushButton *m_pageBrowse = nullptr;
    QPushButton *m_pageDown = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_exportFile = nullptr;

    int m_currentPage = 1;
    int m_pageCount = 1;

    QLabel *m_recordPanel = nullptr;
    QPushButton *m_startRecord = nullptr;
    QPushButton *m_continueRecord = nullptr;
    QPushButton *m_pauseRecord = nullptr;
    QLabel *m_clockLabel = nullptr;
    QPushButton *m_stopRecord = nullptr;
    QPushButton *m_cloudUp = nullptr;

    OpenLabelBar *m_filePopup = nullptr;
    LoadFileBar *m_exportPopup = nullptr;
    MyPageBrowse *m_pageBrowser = nullptr;

    QPoint m_pressOffset;
    bool m_dragging = false;
    bool m_pointerAway = false;
    // Nothing moves the bar but the board window; dragging stays off.
    bool m_movable = false;
    int m_popupHideDelay = 1000;
    std::function<qint64()> m_now;
};

#endif
