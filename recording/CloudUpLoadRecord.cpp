// The controller's recording steps: the region overlay, the start in the chosen area
// and the marker other recording programs look at.
#include "recording/CloudUpLoad.h"

#include "board/MessageBoxCount.h"
#include "main/ProgramGlobals.h"
#include "platform/SharedSegment.h"
#include "tools/frmMain.h"

#include <QDebug>
#include <QWidget>

#include <cstring>

namespace {
const char RecordBoardMarker[] = "Vantrel";
const int MarkerBytes = 20;

QByteArray markerText(const QSharedMemory &segment)
{
    const char *data = static_cast<const char *>(segment.constData());
    return QByteArray(data, int(strnlen(data, size_t(qMin(segment.size(), MarkerBytes)))));
}

void writeBoardMarker(QSharedMemory &segment)
{
    memset(segment.data(), 0, size_t(qMin(segment.size(), MarkerBytes)));
    memcpy(segment.data(), RecordBoardMarker, sizeof RecordBoardMarker - 1);
}
}

void CloudUpLoad::respond_AVIRecord()
{
    if (recording) {
        // The board window stops the recorder and the bar's clock on this signal.
        emit mStopScreenCapSig();
        recording = false;
        releaseScreenRecMarker();
        return;
    }
    if (claimScreenRecMarker() != -1) {
        qWarning() << "[record] another program records the screen";
        return;
    }
    if (requestCode != 0 && requestCode != 1)
        return;
    if (QObject *board = parent())
        QMetaObject::invokeMethod(board, "originalState", Qt::DirectConnection);
    selectRecordRegion();
}

void CloudUpLoad::selectRecordRegion()
{
    setMessageBoxActive(true);
    if (!m_selecting) {
        m_selecting = true;
        if (!regionOverlay) {
            regionOverlay = new frmMain(qobject_cast<QWidget *>(parent()));
            connect(this, &CloudUpLoad::sigEscFrm, regionOverlay, &frmMain::exitFrmMain);
        } else {
            regionOverlay->grabScreen();
        }
        m_selecting = false;
    }
    setMessageBoxActive(false);
}

void CloudUpLoad::startCaptureInRect()
{
    if (recording)
        return;
    recording = true;
    uploadPending = false;
    emit mStartScreenCap();
    if (!recording)
        return;
    if (auto *board = qobject_cast<QWidget *>(parent()))
        board->showFullScreen();
}

void CloudUpLoad::cancelCaptureStart()
{
    recording = false;
    releaseScreenRecMarker();
}

int CloudUpLoad::claimScreenRecMarker()
{
    QSharedMemory &segment = ScreenRecMemory;
    if (!segment.isAttached()) {
        if (SharedSegment::create(segment, MarkerBytes)) {
            if (segment.lock()) {
                writeBoardMarker(segment);
                segment.unlock();
            }
            return -1;
        }
        if (!segment.attach())
            return -1;
    }
    if (!segment.lock())
        return -1;
    const QByteArray text = markerText(segment);
    int answer = -1;
    if (text == "Mirrolantis")
        answer = 0;
    else if (text == "Tessaron")
        answer = 1;
    else
        writeBoardMarker(segment);
    segment.unlock();
    return answer;
}

void CloudUpLoad::releaseScreenRecMarker()
{
    QSharedMemory &segment = ScreenRecMemory;
    if (!segment.isAttached())
        segment.attach();
    if (segment.isAttached() && segment.lock()) {
        if (markerText(segment) == RecordBoardMarker)
            memset(segment.data(), 0, size_t(qMin(segment.size(), MarkerBytes)));
        segment.unlock();
    }
    segment.detach();
}
