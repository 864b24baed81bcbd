#ifndef UPDATER_COPYTHREAD_H
#define UPDATER_COPYTHREAD_H

#include <QThread>

class deskMsgBar;

// Moves the update's files off the GUI thread and hands the program folder back to
// the box when it is done.
class copyThread : public QThread
{
    Q_OBJECT
public:
    explicit copyThread(deskMsgBar *owner);

signals:
    void copyFinish(const QString &folder);

public slots:
    void copyFiles();

protected:
    void run() override;

private:
    const QString m_updateFolder;
};

#endif
