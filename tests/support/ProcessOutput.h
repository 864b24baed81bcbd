#ifndef PROCESSOUTPUT_H
#define PROCESSOUTPUT_H

#include <QByteArray>
#include <QDebug>
#include <QElapsedTimer>
#include <QProcess>

// Reads a started program's output until it holds text; false (with what was read) when
// the program ends or the time runs out first.
inline bool waitForProcessOutput(QProcess &p, const QByteArray &text, int timeoutMs = 20000)
{
    QByteArray seen;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (p.waitForReadyRead(200))
            seen += p.readAll();
        if (seen.contains(text))
            return true;
        if (p.state() == QProcess::NotRunning && !p.bytesAvailable())
            break;
    }
    qWarning() << "output so far:" << seen;
    return false;
}

#endif
