/*
 * Swaps in a message handler that stores lines in one process-wide list, guarded by a mutex
 * because any thread may log. Each new capture empties the list; destruction restores the previous
 * handler.
 */
#include "tests/support/MessageCapture.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex capturedMutex;
QStringList captured;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QMutexLocker locker(&capturedMutex);
    captured << text;
}
}

MessageCapture::MessageCapture()
{
    {
        QMutexLocker locker(&capturedMutex);
        captured.clear();
    }
    m_previous = qInstallMessageHandler(captureMessage);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList MessageCapture::lines() const
{
    QMutexLocker locker(&capturedMutex);
    return captured;
}
