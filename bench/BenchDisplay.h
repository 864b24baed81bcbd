/*
 * Makes sure DISPLAY names an X server, starting a private Xvfb if needed, so the object must
 * exist before anything connects to the display.
 */
#ifndef BENCHDISPLAY_H
#define BENCHDISPLAY_H

#include <QProcess>
#include <QString>

// The display a benchmark grabs: $DISPLAY, else an Xvfb of its own of the given size,
// ended with the object.
class BenchDisplay
{
public:
    BenchDisplay(int width, int height)
    {
        // With a display already set, m_server never starts and the destructor has nothing to end.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // Xvfb picks a free number and prints it once ready: "99\n" becomes ":99". On a timeout
        // DISPLAY stays unset.
        if (m_server.waitForStarted(5000) && m_server.waitForReadyRead(10000))
            qputenv("DISPLAY", ":" + m_server.readAllStandardOutput().trimmed());
    }
    ~BenchDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }
    BenchDisplay(const BenchDisplay &) = delete;
    BenchDisplay &operator=(const BenchDisplay &) = delete;

private:
    QProcess m_server;
};

#endif
