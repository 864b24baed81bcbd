// The board's upload button up to the moment the lesson details show: the shared user
// read, the user's subjects and grades and the upload server's address from localcloud
// on loopback, and the dialog's fill. It must stay far under 100 ms so the button
// answers at once. KOVA_BENCH_TINY=1 only checks that it still runs.
#include "bench/BenchCloud.h"
#include "bench/BenchMain.h"
#include "cloud/CloudApi.h"
#include "cloud/MonitorThread.h"
#include "cloud/USERINFO.h"
#include "main/ProgramGlobals.h"
#include "platform/SharedSegment.h"
#include "recording/ClassRecordWin.h"
#include "recording/CloudUpLoad.h"
#include "recording/RecordingBoard.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

BenchCloud &uploadButtonCloud()
{
    static BenchCloud c;
    return c;
}

// Only the window itself: the button's checks reach nothing else of the board.
class UploadButtonBoard : public RecordingBoard
{
public:
    QWidget *recordingWindow() override { return &window; }
    ActionBar *recordingBar() const override { return nullptr; }
    ScreenCapWid *recorder() const override { return nullptr; }
    recState *recordingIndicator() const override { return nullptr; }
    CloudUpLoad *recordingController() const override { return nullptr; }
    bool hasCaptureFrame() const override { return false; }
    void setCaptureFrameShown(bool) override {}
    void stepAsideForRegion() override {}

    QWidget window;
};

void BM_UploadButtonBeforeDialog(benchmark::State &state)
{
    if (uploadButtonCloud().url().isEmpty()) {
        state.SkipWithError("localcloud missing");
        return;
    }
    QTemporaryDir folder;
    AppDirPath = folder.path();
    ScreenWidth = 1366;
    ScreenHeight = 768;
    CloudApi::setDomainName(uploadButtonCloud().url());
    QSharedMemory user(SharedSegment::key(QStringLiteral("UserInformation")));
    SharedSegment::create(user, MonitorThread::UserInfoSize);
    USERINFO teacher;
    teacher.clear();
    teacher.UserID = QStringLiteral("10002");
    teacher.UserType = QStringLiteral("2");
    teacher.UserRealname = QStringLiteral("王芳");
    const QByteArray bytes = MonitorThread::textListBytes(userRecordToList(teacher));
    user.lock();
    memcpy(user.data(), bytes.constData(), size_t(bytes.size()));
    user.unlock();

    UploadButtonBoard board;
    CloudUpLoad controller(&board);
    const QString file = folder.filePath(QStringLiteral("lesson.flv"));
    qint64 worstNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool passed = controller.checkTeacherLogin() && controller.checkNetwork();
        controller.lessonDetails->prepare(file);
        worstNs = qMax(worstNs, clock.nsecsElapsed());
        if (!passed || controller.lessonDetails->subjectBox()->count() != 2) {
            state.SkipWithError("the checks did not pass against localcloud");
            return;
        }
    }
    state.counters["worst_ms"] = worstNs / 1e6;
}
BENCHMARK(BM_UploadButtonBeforeDialog)->Unit(benchmark::kMillisecond);

}

int main(int argc, char *argv[])
{
    return runGuiBenchmarks<QApplication>(argc, argv);
}
