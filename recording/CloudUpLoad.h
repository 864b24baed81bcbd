#ifndef CLOUDUPLOAD_H
#define CLOUDUPLOAD_H

#include <QObject>
#include <QRect>
#include <QStringList>

class QTimer;
class QWidget;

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
    QWidget *frmMain = nullptr;    // the region-selection overlay, when one is open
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

signals:
    void mSigSetCaptureRect(QRect rect);
    void mScreenCapSig(QString file);
    void mStartScreenCap();
    void mStopScreenCapSig();

public slots:
    void respond_AVIRecord();
    void respond_PauseAVIRecord();

private:
    void togglePause();

    QTimer *m_startDebounce;
    QTimer *m_pauseTimer;
    QStringList m_recordedFiles;
};

#endif
