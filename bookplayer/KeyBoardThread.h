#ifndef KEYBOARDTHREAD_H
#define KEYBOARDTHREAD_H

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// Starts the on-screen keyboard program and watches it as our own process: the thread
// runs while the keyboard does, and closeKeyboard ends that process and nothing else.
class KeyBoardThread : public QThread
{
    Q_OBJECT
public:
    explicit KeyBoardThread(QObject *parent = nullptr);
    ~KeyBoardThread() override;

    // The program's original name; the launcher maps it to the file run here.
    void setProgramPath(const QString &path);
    QString programPath() const { return m_programPath; }
    // How long the thread sleeps between two looks at the keyboard (tests shorten it).
    void setCheckInterval(int ms) { m_checkMs = ms; }

    // Starts the thread, which starts the keyboard; a closeKeyboard from now on ends it.
    void startKeyboard(QThread::Priority priority = QThread::InheritPriority);
    bool keyboardRunning() const { return running.load(); }
    // Ends the keyboard this thread started and waits until the thread has seen it go.
    void closeKeyboard();

protected:
    void run() override;

private:
    QString m_programPath;
    int m_checkMs = 200;
    std::atomic_bool running{false};
    QMutex m_lock;
    bool m_closeAsked = false;   // guarded by m_lock
    QWaitCondition m_wake;
};

#endif
