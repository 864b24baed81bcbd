#ifndef CLOUDUPLOAD_H
#define CLOUDUPLOAD_H

#include <QObject>
#include <QRect>
#include <QStringList>

class QTimer;
class QWidget;
class frmMain;

// The board-side recording and upload controller. So far it holds its state, the
// signals the board window connects, the debounce of the record key and the pause key's
// timer; recording and uploading themselves come with the recorder.
class CloudUpLoad : public QObject
{
    Q_OBJECT
public:
    explicit CloudUpLoad(QWidget *parent = nullptr);

    static const int StartDebounceMs = 2000;
    static const int PauseDelayMs = 1000;

    int requestCode = 0;           // 1 start, 2 stop, 3 upload
    bool uploadPending = false;
    bool uploadRequested = false;
    bool recording = false;
    bool uploading = false;
    bool paused = false;
    frmMain *regionOverlay = nullptr;   // made at the first region request, kept
    QString recordingFileName;

    // Starts or stops recording unless the record key was used within the debounce time.
    void respond_StartAVIRecord();
    // Stops a running recording as the program closes.
    void stopCaptureOnClose();
    QStringList recordedFiles() const { return m_recordedFiles; }
    // The recorder adds each finished recording; a new board starts with none.
    void addRecordedFile(const QString &file) { m_recordedFiles << file; }
    void clearRecordedFiles() { m_recordedFiles.clear(); }
    void setRecordFileName(const QString &file) { recordingFileName = file; }

    bool startDebounceRunning() const;
    bool pauseTimerRunning() const;

    // The region step of a recording: the overlay over the whole screen; the rectangle
    // chosen reaches the board window, which records it and calls startCaptureInRect.
    void selectRecordRegion();
    // Marks recording, lets the board start the recorder and shows the board.
    void startCaptureInRect();
    // The recorder could not start: recording cleared, the board's marker released.
    void cancelCaptureStart();
    // The board's claim on the screen recorder shared with other programs: -1 claimed,
    // 0 or 1 another recorder holds it.
    int claimScreenRecMarker();
    void releaseScreenRecMarker();

signals:
    void mSigSetCaptureRect(QRect rect);
    void mScreenCapSig(QString file);
    void mStartScreenCap();
    void mStopScreenCapSig();
    void sigEscFrm();

public slots:
    void respond_AVIRecord();
    void respond_PauseAVIRecord();

private:
    void togglePause();

    QTimer *m_startDebounce;
    QTimer *m_pauseTimer;
    QStringList m_recordedFiles;
    bool m_selecting = false;
};

#endif
