/*
 * Shares the login state with other processes through shared memory segments and watches them for
 * changes. A publisher writes the contents first and then raises the matching counter in the flag
 * segment; a reader takes the contents and stores the counter as last seen. run polls by comparing
 * the counters with those last-seen values and emits signals. Segment contents are reached through
 * access, which attaches, locks and unlocks. The last-seen values are shared between threads, so a
 * read elsewhere can use up a change before the watcher reports it.
 */
#include "cloud/MonitorThread.h"

#include "cloud/ChangeFlagSegment.h"
#include "platform/SharedSegment.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QMutexLocker>

#include <cstring>

namespace {

const char ConnectedText[] = "connected";
const char BreakText[] = "break";

// A NUL-terminated text that may lack its NUL within the segment.
QByteArray terminatedText(const char *bytes, int size)
{
    // After "connected" is overwritten by "break" the segment holds break, NUL, ted, NUL; stopping
    // at the first NUL gives "break".
    const void *nul = std::memchr(bytes, 0, size_t(size));
    return QByteArray(bytes, nul ? int(static_cast<const char *>(nul) - bytes) : size);
}

}

MonitorThread::MonitorThread()
    : flagSegment(SharedSegment::key(QStringLiteral("EduChangeFlagSection")))
    , netStateSegment(SharedSegment::key(QStringLiteral("TessaronNetState")))
    , userInfoSegment(SharedSegment::key(QStringLiteral("UserInformation")))
    , commandSegment(SharedSegment::key(QStringLiteral("APPCommand")))
    , publicSegment(SharedSegment::key(QStringLiteral("PublicResourceData")))
{
    struct Wanted
    {
        QSharedMemory *segment;
        int size;
        const char *sizeName;
    };
    const Wanted wanted[] = {
        {&flagSegment, ChangeFlagSegment::Size, nullptr},
        {&netStateSegment, NetStateSize, "NETSTATEMEMSIZE"},
        {&userInfoSegment, UserInfoSize, "USERINFOMEMSIZE"},
        {&commandSegment, CommandSize, "COMMANDMEMSIZE"},
        {&publicSegment, PublicDataSize, "PUBLICMEMSIZE"},
    };
    // A segment that exists already belongs to a companion program: its contents and
    // counters stay, and the handle attaches at its first use.
    for (const Wanted &want : wanted) {
        if (!SharedSegment::create(*want.segment, want.size))
            qDebug().noquote() << want.segment->errorString();
        else if (want.sizeName)
            qDebug().noquote() << QStringLiteral("create ShareMem : %1 success!").arg(QLatin1String(want.sizeName));
    }
    lastNetCounter.storeRelaxed(0);
    lastUserCounter.storeRelaxed(0);
    lastCommandCounter.storeRelaxed(0);
    lastPublicCounter.storeRelaxed(0);
}

MonitorThread::~MonitorThread()
{
    // The poll loop ends only through m_stopping, so waiting without stop would hang.
    stop();
    wait();
}

void MonitorThread::stop()
{
    QMutexLocker locker(&m_stopMutex);
    // Never set back to false: a thread started again after stop makes one pass and ends.
    m_stopping = true;
    m_stopWake.wakeAll();
}

bool MonitorThread::pause()
{
    QMutexLocker locker(&m_stopMutex);
    // One deadline serves the whole loop, so after a spurious wake-up only the remaining time is
    // waited for.
    const QDeadlineTimer deadline(m_pollIntervalMs);
    while (!m_stopping && !deadline.hasExpired())
        m_stopWake.wait(&m_stopMutex, deadline);
    return !m_stopping;
}

// Runs work on the mapped bytes with both the handle mutex and the segment lock held. Skipped
// means there is no attachment; NotLocked means attached, but work did not run. work must not call
// access again, since m_handleMutex is not recursive.
MonitorThread::Access MonitorThread::access(QSharedMemory &segment, const Work &work)
{
    QMutexLocker locker(&m_handleMutex);
    if (!segment.isAttached() && !segment.attach(QSharedMemory::ReadWrite))
        return Access::Skipped;
    if (!segment.lock())
        return Access::NotLocked;
    work(static_cast<char *>(segment.data()), segment.size());
    segment.unlock();
    return Access::Done;
}

bool MonitorThread::readCounter(int offset, qint32 *counter)
{
    bool found = false;
    access(flagSegment, [&](char *bytes, int size) {
        found = ChangeFlagSegment::read(bytes, size, offset, counter);
    });
    return found;
}

void MonitorThread::raiseCounter(int offset)
{
    access(flagSegment, [&](char *bytes, int size) { ChangeFlagSegment::raise(bytes, size, offset); });
}

bool MonitorThread::counterDiffers(int offset, const QAtomicInt &lastSeen)
{
    qint32 counter = 0;
    // Inequality rather than greater-than, so a counter that wrapped or restarted at a lower value
    // still counts as a change. An unreadable counter counts as none.
    return readCounter(offset, &counter) && counter != lastSeen.loadRelaxed();
}

// --- net state ------------------------------------------------------------------------

void MonitorThread::publishNetState(bool connected)
{
    const char *text = connected ? ConnectedText : BreakText;
    const int length = int(std::strlen(text)) + 1;   // with its NUL; the rest stays
    const Access written = access(netStateSegment, [&](char *bytes, int size) {
        std::memcpy(bytes, text, size_t(qMin(length, size)));
    });
    if (written != Access::Skipped)
        raiseCounter(ChangeFlagSegment::NetState);
}

bool MonitorThread::readNetState()
{
    bool connected = false;
    access(netStateSegment, [&](char *bytes, int size) {
        connected = terminatedText(bytes, size) == ConnectedText;
    });
    qint32 counter = 0;
    if (readCounter(ChangeFlagSegment::NetState, &counter))
        lastNetCounter.storeRelaxed(counter);
    return connected;
}

// --- user -----------------------------------------------------------------------------

void MonitorThread::publishUserInfo(const USERINFO &user)
{
    const QByteArray stream = textListBytes(userRecordToList(user));
    // A list longer than the segment is cut at its end.
    const Access written = access(userInfoSegment, [&](char *bytes, int size) {
        // A shorter list leaves old bytes behind it, which readTextList ignores because it stops
        // at its count. A list that was cut reads back as empty.
        std::memcpy(bytes, stream.constData(), size_t(qMin(stream.size(), size)));
    });
    if (written != Access::Skipped)
        raiseCounter(ChangeFlagSegment::UserInfo);
}

USERINFO MonitorThread::readUserInfo()
{
    USERINFO user;
    user.clear();
    QStringList texts;
    access(userInfoSegment, [&](char *bytes, int size) { texts = readTextList(bytes, size); });
    qint32 counter = 0;
    if (readCounter(ChangeFlagSegment::UserInfo, &counter))
        lastUserCounter.storeRelaxed(counter);
    // With no texts the cleared record is returned.
    if (!texts.isEmpty())
        user = userRecordFromList(texts, user);
    return user;
}

void MonitorThread::clearUserInfo()
{
    // A zeroed segment reads as a count of 0, so readUserInfo then gives a cleared record. The
    // counter is not raised, so watchers are not told.
    access(userInfoSegment, [](char *bytes, int size) { std::memset(bytes, 0, size_t(size)); });
}

// --- command and counters -------------------------------------------------------------

QString MonitorThread::readCommand()
{
    QString command;
    access(commandSegment, [&](char *bytes, int size) { command = readText(bytes, size); });
    qint32 counter = 0;
    if (readCounter(ChangeFlagSegment::Command, &counter))
        lastCommandCounter.storeRelaxed(counter);
    return command;
}

bool MonitorThread::userInfoChanged()
{
    return counterDiffers(ChangeFlagSegment::UserInfo, lastUserCounter);
}

bool MonitorThread::commandChanged()
{
    return counterDiffers(ChangeFlagSegment::Command, lastCommandCounter);
}

bool MonitorThread::publicDataChanged()
{
    return counterDiffers(ChangeFlagSegment::PublicData, lastPublicCounter);
}

// --- watcher --------------------------------------------------------------------------

void MonitorThread::run()
{
    // Starting from zero, any nonzero counter differs, so the first pass reports state that was
    // published before the watcher started.
    lastNetCounter.storeRelaxed(0);
    lastUserCounter.storeRelaxed(0);
    lastCommandCounter.storeRelaxed(0);
    lastPublicCounter.storeRelaxed(0);
    do {
        // readNetState stores the counter it saw, so a change is not signalled again at the next
        // poll; readCommand does the same below.
        if (counterDiffers(ChangeFlagSegment::NetState, lastNetCounter))
            emit netStateChange(readNetState());
        // Raised again every poll until somebody reads the user.
        if (userInfoChanged())
            emit userInfoChange();
        if (commandChanged())
            emit commandChange(readCommand());
    } while (pause());
}
