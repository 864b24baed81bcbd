// The load time-out of the store window.
#include "store/CloudStore.h"

#include "store/LoadThread.h"

#include <QPixmap>
#include <QTimer>

void CloudStore::timerStop()
{
    if (m_loadThread)
        m_loadThread->abandon();
    const QString key = m_curListKey;
    static const QStringList lists = {QStringLiteral("commendRes"), QStringLiteral("storeRes"),
                                      QStringLiteral("allRes"),     QStringLiteral("usualApp"),
                                      QStringLiteral("subjectApp"), QStringLiteral("updateApp")};
    if (!lists.contains(key) || !m_loadThread) {
        // Nothing awaited: the timer has nothing left to watch.
        m_timeoutTimer->stop();
        return;
    }
    // The list's slot runs at once with nothing; during the first load it moves the
    // time-out on to the next list.
    m_loadThread->emitEmptyResult(key);
    QLabel *result = listView(key).resultLabel;
    result->setPixmap(QPixmap(QStringLiteral(":/images/require_timeout.png")).scaled(result->size()));
    result->show();
}
