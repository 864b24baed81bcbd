#ifndef CLOUDUPLOAD_H
#define CLOUDUPLOAD_H

#include "cloud/USERINFO.h"
#include "recording/MadeOnFirstUse.h"
#include "recording/QuietTimer.h"
#include "recording/UploadTask.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSharedMemory>
#include <QStringList>

class ClassRecordWin;
class ProgressWindow;
class RecordingBoard;
class frmMain;

// "ScreenRecShareMemory": the tag of the program that records the screen.
extern QSharedMemory screenRecMemory;
// The upload side's user, refreshed from "UserInformation" by every teacher check.
extern USERINFO UploadUser;

// The user published in the shared "UserInformation" list, or a cleared record.
USERINFO readSharedUserInfo();

// The board's claim on a marker segment: -1 free (then tagged "Vantrel" when write is
// set) or not usable at all, 0 held by "Mirrolantis", 1 held by "Tessaron". A claim
// stays attached; a look without write leaves the attachments as they were.
int claimScreenRecSegment(QSharedMemory &segment, bool write);
// Zeroes the segment when it holds the board's tag, then detaches.
void releaseScreenRecSegment(QSharedMemory &segment);

// The board window's controller of a lesson recording and of its hand-over to the upload
// queue: the record, stop and pause buttons and hot keys become the steps of a
// recording; the upload button checks the teacher and the network, asks for the lesson's
// details and queues the upload. One lives as long as the board window.
class CloudUpLoad : public QObject
{
    Q_OBJECT
public:
    explicit CloudUpLoad(RecordingBoard *board);
    ~CloudUpLoad() override;

    static const int StartQuietMs = 2000;
    static const int PauseQuietMs = 1000;
    static const int MarkerBytes = 20;

    RecordingBoard *boardWindow;
    int recordCommand = 0;            // the last button: 1 start, 2 stop, 3 upload
    bool recording = false;           // a board recording runs or is being started
    bool pendingUpload = false;       // an upload asked for and not handed over
    QPointer<frmMain> regionOverlay;  // made on demand, deleted by the board at a stop
    bool uploadStarted = false;       // a lesson was handed to the upload queue
    MadeOnFirstUse<ClassRecordWin> lessonDetails;
    MadeOnFirstUse<ProgressWindow> progressWindow;
    bool selecting = false;
    bool paused = false;
    QString recordFile;               // the file of the last board recording
    QuietTimer pauseTimer;
    QuietTimer startTimer;

    void startCaptureInRect();
    void cancelCaptureStart();
    void stopCaptureOnClose();
    void uploadRecording();
    void setRecordFile(const QString &file) { recordFile = file; }
    QStringList recordedFiles() const { return m_recordedFiles; }
    void addRecordedFile(const QString &file) { m_recordedFiles << file; }
    // A new board starts without recordings beside it.
    void clearRecordedFiles() { m_recordedFiles.clear(); }
    void stopUpload();

    // claimScreenRecSegment on screenRecMemory.
    int claimScreenRecMarker(bool write = true);
    void releaseScreenRecMarker();
    bool isCaptureBusy(bool claim = true);
    bool checkTeacherLogin();
    bool checkNetwork();
    void showLessonDetails(const QString &file);
    UploadTask takeLessonDetails();
    void queueUpload();

signals:
    void mStopScreenCapSig();
    void sigChecLoginAndNetStateSuc();
    void mSigSetCaptureRect(QRect rc);
    void sigEscFrm();
    void mStartScreenCap();
    void mScreenCapSig(QString mediaFileName);

public slots:
    void respond_AVIRecord();
    void respond_StartAVIRecord();
    void respond_PauseAVIRecord();
    void respond_KillStartTimer();
    void PauseAviRecordTimeOut();
    void sltSelectRegion();
    void respond_CaptureSet();

private:
    // Whatever stopped the recording, the next one starts unpaused.
    void endRecording();

    QStringList m_recordedFiles;
};

#endif
