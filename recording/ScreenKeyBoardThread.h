#ifndef SCREENKEYBOARDTHREAD_H
#define SCREENKEYBOARDTHREAD_H

#include <QProcess>
#include <QThread>

// Starts the on-screen keyboard, ending one it started before. The recorder owns one
// and never starts it.
class ScreenKeyBoardThread : public QThread
{
    Q_OBJECT
public:
    explicit ScreenKeyBoardThread(QObject *parent = nullptr);
    ~ScreenKeyBoardThread() override;

protected:
    void run() override;

private:
    QProcess m_process;
};

#endif
