/*
 * Runs the dictionary program from a worker thread and polls it until it ends, stop() is called or
 * the watch time is over. In the last case the process passes to m_process, where the GUI thread
 * can query or kill it. No lock guards m_process: launch() and stop() touch it only while run() is
 * not active.
 */
#include "board/DictThread.h"

#include "platform/ProgramLauncher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QProcess>

namespace {
const int DictThreadPollMs = 50;
}

DictThread::DictThread(QObject *parent)
    : QThread(parent)
{
}

DictThread::~DictThread()
{
    stop();
}

void DictThread::stop()
{
    m_stop = true;
    // run() may still hand over a process, so m_process is looked at only after this.
    wait();
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    m_process.reset();
    m_stop = false;
}

void DictThread::launch()
{
    if (isRunning())
        return;
    // An earlier program's process belongs to this thread's caller: it goes here.
    m_process.reset();
    m_stop = false;
    start(QThread::InheritPriority);
}

bool DictThread::programRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 DictThread::programId() const
{
    return programRunning() ? m_process->processId() : 0;
}

void DictThread::run()
{
    closeWhenEnded = true;
    auto process = std::make_unique<QProcess>();
    ProgramLauncher::prepare(*process, QStringLiteral("Dict.exe"), {});
    process->start(QIODevice::ReadWrite);
    if (!process->waitForStarted(5000)) {
        qWarning() << "[DictThread] the dictionary program could not start";
        return;
    }
    QElapsedTimer watch;
    watch.start();
    bool ended = false;
    // m_stop is read between waits of 50 ms, which is about how long stop() is held up.
    while (!m_stop && watch.elapsed() < m_watchMs) {
        if (process->waitForFinished(DictThreadPollMs)) {
            ended = true;
            break;
        }
    }
    if (ended || process->state() == QProcess::NotRunning) {
        if (closeWhenEnded)
            process->close();
        return;
    }
    if (m_stop) {
        process->kill();
        process->waitForFinished(2000);
        return;
    }
    // Still open when the watch ends: the program window stays with the GUI thread.
    process->moveToThread(QCoreApplication::instance()->thread());
    // Comes after the move, which Qt allows only from the thread the object lives in.
    m_process = std::move(process);
}
