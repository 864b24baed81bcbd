/*
 * Starts a converter as a separate process and waits for it in a nested event loop, so the caller
 * blocks while painting and timers continue. Whichever comes first ends the wait: the process
 * finishing, a failed start or the timer. The outcome is then read from the process and the
 * time-out flag into one error text, and that text being empty is what counts as success.
 */
#include "board/OfficeExport.h"

#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/ProgramLauncher.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWidget>

namespace {
const int OfficeExportDefaultTimeoutMs = 120000;

// Swallows the user's input while a conversion runs; painting and timers go on.
class OfficeExportInputBlock : public QObject
{
public:
    // The filter sits on the application object and so sees the events of all widgets; it lasts
    // exactly as long as this object, which makes the block end on leaving the scope.
    OfficeExportInputBlock() { qApp->installEventFilter(this); }
    ~OfficeExportInputBlock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            // True stops delivery for good: a click made during the conversion is dropped, not
            // replayed afterwards.
            return true;
        default:
            return false;
        }
    }
};
}

QString OfficeExport::programOf(int kind)
{
    return kind == TextDocument ? QStringLiteral("outputword.exe")
                                : QStringLiteral("outputppt.exe");
}

int OfficeExport::timeoutMs() const
{
    if (m_timeoutMs > 0)
        return m_timeoutMs;
    bool ok = false;
    const int ms = InstallSettings::value(QStringLiteral("Office/ConvertTimeoutMs"),
                                          OfficeExportDefaultTimeoutMs).toInt(&ok);
    // A setting that is not a number, zero or negative falls back to 120000 ms, so the timer never
    // gets a useless interval.
    return ok && ms > 0 ? ms : OfficeExportDefaultTimeoutMs;
}

bool OfficeExport::run(int kind, const QString &documentPath, int n)
{
    m_kind = kind;
    m_documentPath = documentPath;
    m_lastError.clear();

    QProcess process;
    ProgramLauncher::prepare(process, programOf(kind), {documentPath, QString::number(n)},
                             WorkDirPath);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVA_SCREEN_SIZE"),
               QStringLiteral("%1x%2").arg(ScreenWidth).arg(ScreenHeight));
    process.setProcessEnvironment(env);

    OfficeExportInputBlock block;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QEventLoop loop;
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished),
                     &loop, &QEventLoop::quit);
    // A program that can't start never emits finished; without this the loop would run until the
    // time-out. Other errors are left to finished or the timer.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    // The start can fail inside start() itself. A quit sent before exec() has no effect, so the
    // loop is entered only while the process is still alive.
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart) {
        timer.start(timeoutMs());
        if (process.state() != QProcess::NotRunning)
            loop.exec();
    }
    QApplication::restoreOverrideCursor();

    // The order matters: a failed start has no meaningful exit code, and a killed process would
    // otherwise be reported as a plain failure instead of a time-out.
    if (process.error() == QProcess::FailedToStart) {
        m_lastError = QStringLiteral("the converter %1 could not start").arg(programOf(kind));
    } else if (timedOut) {
        process.kill();
        process.waitForFinished(5000);
        m_lastError = QStringLiteral("the converter %1 took longer than %2 ms and was ended")
                          .arg(programOf(kind))
                          .arg(timeoutMs());
    } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_lastError = QStringLiteral("the converter %1 failed (exit code %2)")
                          .arg(programOf(kind))
                          .arg(process.exitCode());
    }
    if (!m_lastError.isEmpty()) {
        qWarning().noquote() << "[OfficeExport]" << m_lastError
                             << "- the document opens without its pictures";
        return false;
    }
    return true;
}
