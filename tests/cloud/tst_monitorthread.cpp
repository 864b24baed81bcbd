/*
 * Tests MonitorThread by looking at its shared memory from outside: a Peer attaches to the same
 * segments and compares raw bytes with bytes built here by hand. Data goes through two places, a
 * content segment and a counter in the flag segment, and the watcher polls the counters and emits
 * signals that SignalTrace or a lambda collects. The expected streams come from the helpers at the
 * top, so an error in the class's own encoding cannot hide itself. Tests expect counters to start
 * at zero, so nothing may still be attached to the segments when the next test begins.
 */
#include "cloud/MonitorThread.h"
#include "platform/SharedSegment.h"
#include "tests/support/KovaTest.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/SignalTrace.h"

#include <QFile>
#include <QSharedMemory>
#include <QtEndian>

#include <memory>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace {

const int Poll = 20;   // ms between polls in tests that run the watcher

// The name goes through SharedSegment::key before use, and the size is the exact byte count that
// the tests compare against.
struct SegmentName
{
    const char *key;
    int size;
};
// The order matters: companionSegmentsAreKept pairs these entries by index with its own array of
// contents.
const SegmentName Segments[] = {
    {"EduChangeFlagSection", 50}, {"TessaronNetState", 100}, {"UserInformation", 32768},
    {"APPCommand", 100},          {"PublicResourceData", 1024},
};

// A second program's view of one segment.
class Peer
{
public:
    // Sets the key and nothing more, so a Peer may be declared before its segment exists.
    // Attaching happens at the first bytes() or write().
    explicit Peer(const char *name) : m_memory(SharedSegment::key(QLatin1String(name))) {}

    // QSharedMemory::attach() returns false when already attached, so the isAttached() test makes
    // repeated calls succeed.
    bool attach() { return m_memory.isAttached() || m_memory.attach(); }
    // Creating also attaches. It fails if the segment already exists, so it has to run before a
    // MonitorThread is constructed.
    bool hold(int size) { return m_memory.create(size); }
    // When the last attached user detaches, the system drops the segment and its contents.
    void release() { m_memory.detach(); }
    QSharedMemory &memory() { return m_memory; }

    // Returns a deep copy taken under the segment's lock, so a publish that uses the same lock
    // cannot change it midway. A failed attach gives an empty array, which makes a size or content
    // comparison fail.
    QByteArray bytes()
    {
        if (!attach())
            return QByteArray();
        m_memory.lock();
        const QByteArray copy(static_cast<const char *>(m_memory.constData()), m_memory.size());
        m_memory.unlock();
        return copy;
    }
    // Changes data.size() bytes from offset and leaves the rest as it was. It does not raise a
    // counter, so a test that wants a signal must write the flag segment as well.
    void write(int offset, const QByteArray &data)
    {
        attach();
        m_memory.lock();
        memcpy(static_cast<char *>(m_memory.data()) + offset, data.constData(), size_t(data.size()));
        m_memory.unlock();
    }

private:
    QSharedMemory m_memory;
};

// Counters are little-endian whatever the host order: 1 becomes 01 00 00 00.
QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Counts and lengths in the stream form are big-endian, the reverse of the counters: 32 becomes 00
// 00 00 20.
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A text in the shared stream form, written out by hand.
QByteArray streamText(const QString &text)
{
    // A null text is a length of all ones with no data after it. An empty but non-null text has
    // length 0 instead, so the two differ in the bytes.
    if (text.isNull())
        return be32(0xffffffffu);
    // The length counts bytes, not characters. "T001" gives 8, followed by 00 54 00 30 00 30 00
    // 31.
    QByteArray bytes = be32(quint32(text.size() * 2));
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xff));
    }
    return bytes;
}

// The number of texts comes first, then the texts back to back. An empty list is four zero bytes.
QByteArray streamList(const QStringList &texts)
{
    QByteArray bytes = be32(quint32(texts.size()));
    for (const QString &text : texts)
        bytes += streamText(text);
    return bytes;
}

// The counter segment with the four counters at 0, 10, 20 and 30.
QByteArray flagBytes(quint32 net, quint32 user, quint32 command, quint32 publicData)
{
    // Each counter takes 4 bytes at a step of 10, so bytes 4 to 9, 14 to 19, 24 to 29 and 34 to 49
    // stay zero. Comparing all 50 also catches a write into these gaps.
    QByteArray bytes(50, '\0');
    bytes.replace(0, 4, le32(net));
    bytes.replace(10, 4, le32(user));
    bytes.replace(20, 4, le32(command));
    bytes.replace(30, 4, le32(publicData));
    return bytes;
}

// Fills up with zeros, as a fresh segment would have behind the written part. head must not be
// longer than size.
QByteArray padded(const QByteArray &head, int size)
{
    return head + QByteArray(size - head.size(), '\0');
}

// clear() runs first because several fields, such as UserIco and Birthday, are not set below. The
// Chinese texts make sure both bytes of a character are checked, and Integral covers an empty
// text.
USERINFO sampleUser()
{
    USERINFO u;
    u.clear();
    u.UserID = QStringLiteral("10086");
    u.NetUserID = QStringLiteral("10086");
    u.UserName = QStringLiteral("teacher");
    u.UserEmail = QStringLiteral("t@school.example");
    u.UserCode = QStringLiteral("T001");
    u.UserPwd = QStringLiteral("e10adc3949ba59abbe56e057f20f883e");
    u.UserType = QStringLiteral("2");
    u.UserRealname = QStringLiteral("王老师");
    u.WebIp = QStringLiteral("127.0.0.1:8765");
    u.Wealth = QStringLiteral("12");
    u.Integral = QStringLiteral("");
    u.UserSex = 2;
    u.Province = QStringLiteral("P");
    u.City = QStringLiteral("C");
    u.UserAddress = QStringLiteral("Street 1");
    u.ConnectState = true;
    u.School = QStringLiteral("第一中学");
    u.Grade = QStringLiteral("7");
    u.Reserved1 = QStringLiteral("r1");
    u.SiteUrl = QStringLiteral("http://school.example");
    return u;
}

// The user's 32 texts in the shared order, spelt out here rather than taken from the
// code under test.
QStringList sharedOrder(const USERINFO &u)
{
    // The position is the only thing that identifies a field in the stream, so swapping two
    // entries changes the format. UserSex travels as decimal text and ConnectState as "1" or "0".
    return {u.UserID,       u.UserEmail,  u.UserCode,  u.UserPwd,      u.UserType,
            u.UserRealname, u.WebIp,      u.Wealth,    u.Integral,     u.NetUserID,
            u.UserName,     QString::number(u.UserSex),
            u.Province,     u.City,       u.UserIco,   u.Birthday,     u.UserGroup,
            u.LastLoginTime, u.LoginIP,   u.AreaID,    u.StuID,        u.UserTel,
            u.UserMobile,   u.UserAddress, QString(u.ConnectState ? QStringLiteral("1") : QStringLiteral("0")),
            u.School,       u.DefaultClass, u.Subject, u.Duty,         u.Grade,
            u.Reserved1,    u.SiteUrl};
}

// Mode bits of the System V segment behind a key (how Qt keeps segments on Linux).
int segmentMode(const QSharedMemory &memory, uid_t *owner)
{
    // ftok must get the same file and the same 'Q' that Qt uses, or it yields another key. shmget
    // with size 0 and no flags looks up an existing segment and never creates one.
    const key_t key = ftok(QFile::encodeName(memory.nativeKey()).constData(), 'Q');
    const int id = shmget(key, 0, 0);
    shmid_ds info;
    if (key == -1 || id == -1 || shmctl(id, IPC_STAT, &info) != 0)
        return -1;
    *owner = info.shm_perm.uid;
    // The mask keeps the nine permission bits and drops status flags that the kernel stores in the
    // same field. On failure the function returns -1 and leaves owner untouched.
    return int(info.shm_perm.mode & 0777);
}

}

// The five shared segments of the cloud login state, as another program sees them.
class tst_monitorthread : public QObject
{
    Q_OBJECT
private slots:
    void createsEmptyOwnerOnlySegments();
    void netStateBytesAndCounter();
    void userBytesAndCounterWithoutTrace();
    void cutUserListReadsEmpty();
    // QtTest calls this slot to get the rows for the test of the same name and does not run it as
    // a test itself.
    void damagedUserSegmentReadsEmpty_data();
    void damagedUserSegmentReadsEmpty();
    void userChangeRepeatsUntilRead();
    void clearingRaisesNothing();
    void otherProgramLogsUserOut();
    void commandFromOtherProgram();
    void companionSegmentsAreKept();
    void publishingWithoutSegmentRaisesNothing();
    void counterWrapsAndStillSignals();
    void stopsWithoutWaitingForPoll();
};

void tst_monitorthread::createsEmptyOwnerOnlySegments()
{
    // The capture must exist before the monitor, because the constructor writes these messages.
    MessageCapture capture;
    MonitorThread monitor;
    // Four lines for five segments: creating the counter segment is not reported.
    QCOMPARE(capture.lines(), QStringList({QStringLiteral("create ShareMem : NETSTATEMEMSIZE success!"),
                                           QStringLiteral("create ShareMem : USERINFOMEMSIZE success!"),
                                           QStringLiteral("create ShareMem : COMMANDMEMSIZE success!"),
                                           QStringLiteral("create ShareMem : PUBLICMEMSIZE success!")}));
    for (const SegmentName &segment : Segments) {
        Peer peer(segment.key);
        QVERIFY2(peer.attach(), segment.key);
        QCOMPARE(peer.bytes(), QByteArray(segment.size, '\0'));
        uid_t owner = 0;
        // 0600 lets the owner read and write and shuts out group and others; the next check ties
        // that owner to the current user.
        QCOMPARE(segmentMode(peer.memory(), &owner), 0600);
        QCOMPARE(owner, getuid());
    }
    QVERIFY(!monitor.readNetState());
    QVERIFY(monitor.readUserInfo().UserID.isEmpty());
    QCOMPARE(monitor.readCommand(), QString());
    QVERIFY(!monitor.userInfoChanged());
    QVERIFY(!monitor.commandChanged());
    QVERIFY(!monitor.publicDataChanged());
}

void tst_monitorthread::netStateBytesAndCounter()
{
    MonitorThread monitor;
    Peer net("TessaronNetState");
    Peer flags("EduChangeFlagSection");
    SignalTrace trace;
    // Passing the trace as context runs the lambda in the trace's thread, so signals from the
    // watcher thread arrive while the test's event loop is running.
    connect(&monitor, &MonitorThread::netStateChange, &trace,
            [&trace](bool connected) { trace.add(connected ? QStringLiteral("connected") : QStringLiteral("break")); });
    monitor.setPollIntervalMs(Poll);
    monitor.start();

    monitor.publishNetState(true);
    // The explicit length 10 keeps the NUL after the nine letters, which a plain C string would
    // lose.
    QCOMPARE(net.bytes(), padded(QByteArray("connected\0", 10), 100));
    QCOMPARE(flags.bytes(), flagBytes(1, 0, 0, 0));
    // Waiting here before publishing again keeps the two changes from falling between the same two
    // polls.
    QTRY_COMPARE(trace.entries(), QStringList{QStringLiteral("connected")});

    // "break" and its NUL overwrite the front; the rest of "connected" stays.
    monitor.publishNetState(false);
    QCOMPARE(net.bytes(), padded(QByteArray("break\0ted\0", 10), 100));
    QCOMPARE(flags.bytes(), flagBytes(2, 0, 0, 0));
    QTRY_COMPARE(trace.entries(), QStringList({QStringLiteral("connected"), QStringLiteral("break")}));
    QVERIFY(!monitor.readNetState());

    // Seen once per change only.
    QTest::qWait(5 * Poll);
    QCOMPARE(trace.size(), 2);

    // Another program's text without its NUL right up to the end of the segment.
    net.write(0, QByteArray(100, 'c'));
    QVERIFY(!monitor.readNetState());
    // No counter is written here: readNetState goes by the text in the segment, whether or not a
    // change was announced.
    net.write(0, QByteArray("connected\0", 10));
    QVERIFY(monitor.readNetState());
}

void tst_monitorthread::userBytesAndCounterWithoutTrace()
{
    MonitorThread monitor;
    Peer user("UserInformation");
    Peer flags("EduChangeFlagSection");
    const USERINFO sample = sampleUser();

    MessageCapture capture;
    monitor.publishUserInfo(sample);
    const QByteArray stream = streamList(sharedOrder(sample));
    QCOMPARE(user.bytes(), padded(stream, 32768));
    QCOMPARE(flags.bytes(), flagBytes(0, 1, 0, 0));

    const USERINFO read = monitor.readUserInfo();
    // Compares the records as lists; the next two checks make sure that the texts for UserSex and
    // ConnectState turn back into a number and a bool.
    QCOMPARE(userRecordToList(read), userRecordToList(sample));
    QCOMPARE(read.UserSex, 2);
    QVERIFY(read.ConnectState);

    // A shorter user leaves the bytes after its stream as they were.
    USERINFO shorter;
    shorter.clear();
    shorter.UserID = QStringLiteral("7");
    monitor.publishUserInfo(shorter);
    const QByteArray shortStream = streamList(sharedOrder(shorter));
    QCOMPARE(user.bytes().left(shortStream.size()), shortStream);
    // Checks the old bytes from the end of the short stream to the end of the long one. The
    // stream's own count and lengths tell a reader where to stop, so these leftovers do no harm to
    // the read.
    QCOMPARE(user.bytes().mid(shortStream.size(), stream.size() - shortStream.size()),
             stream.mid(shortStream.size()));
    QCOMPARE(flags.bytes(), flagBytes(0, 2, 0, 0));
    QCOMPARE(monitor.readUserInfo().UserID, QStringLiteral("7"));

    // Neither the password text nor the user ID may appear in a message written while publishing
    // or reading.
    for (const QString &line : capture.lines()) {
        QVERIFY2(!line.contains(sample.UserPwd), qPrintable(line));
        QVERIFY2(!line.contains(sample.UserID), qPrintable(line));
    }
}

void tst_monitorthread::cutUserListReadsEmpty()
{
    MonitorThread monitor;
    Peer user("UserInformation");
    USERINFO big = sampleUser();
    // 20000 characters take 40000 bytes, more than the 32768 of the segment, so the stream is cut
    // inside this text.
    big.UserAddress = QString(20000, QLatin1Char('x'));
    monitor.publishUserInfo(big);
    QCOMPARE(user.bytes(), streamList(sharedOrder(big)).left(32768));
    // UserAddress is the 24th text, so the ID and password lie whole before the cut. They must
    // still read as empty: a user is taken completely or not at all.
    const USERINFO read = monitor.readUserInfo();
    QVERIFY(read.UserID.isEmpty());
    QVERIFY(read.UserPwd.isEmpty());
}

void tst_monitorthread::damagedUserSegmentReadsEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray valid = streamList(sharedOrder(sampleUser()));
    QTest::newRow("count all ones") << be32(0xffffffffu);
    // In the segment, zeros follow this row, and each four of them form a valid empty text. It is
    // the count that can never be met.
    QTest::newRow("count past the segment") << be32(0x7fffffffu) + streamText(QStringLiteral("1"));
    // The length is even, so a check for odd lengths does not catch it; it has to be compared with
    // the bytes left.
    QTest::newRow("text length past the segment") << be32(32) + be32(0x7ffffffeu);
    // One below the mark for a null text, and -2 if taken as a signed number.
    QTest::newRow("text length all ones but one") << be32(32) + be32(0xfffffffeu);
    // Three bytes cannot hold whole 16-bit characters.
    QTest::newRow("odd text length") << be32(32) + be32(3) + QByteArray("abc");
    // This is a well-formed list, but one text short of a user.
    QTest::newRow("fewer than 32 texts") << streamList(sharedOrder(sampleUser()).mid(0, 31));
    QTest::newRow("all bytes set") << QByteArray(32768, '\xff');
}

void tst_monitorthread::damagedUserSegmentReadsEmpty()
{
    QFETCH(QByteArray, bytes);
    MonitorThread monitor;
    Peer user("UserInformation");
    // The monitor's constructor has made the segment by now, so the peer can attach and overwrite
    // its front.
    user.write(0, bytes);
    const USERINFO read = monitor.readUserInfo();
    QVERIFY(read.UserID.isEmpty());
    QVERIFY(read.UserPwd.isEmpty());
    QVERIFY(!read.ConnectState);
    // Calls the parser on the row alone, without the zeros that follow it in the segment. Fewer
    // than 32 texts is what marks the bytes as no user.
    QVERIFY(MonitorThread::readTextList(bytes.constData(), bytes.size()).size() < 32);
}

void tst_monitorthread::userChangeRepeatsUntilRead()
{
    MonitorThread monitor;
    SignalTrace trace;
    connect(&monitor, &MonitorThread::userInfoChange, &trace, [&trace] { trace.add(QStringLiteral("user")); });
    monitor.setPollIntervalMs(Poll);
    monitor.start();
    QTest::qWait(3 * Poll);
    QCOMPARE(trace.size(), 0);

    monitor.publishUserInfo(sampleUser());
    // One publish gives several signals: the user change is repeated on later polls until
    // readUserInfo() marks it as seen.
    QTRY_VERIFY(trace.size() >= 3);
    QCOMPARE(monitor.readUserInfo().UserID, QStringLiteral("10086"));
    QTest::qWait(2 * Poll);   // signals emitted before the read may still be queued
    const int seen = trace.size();
    QTest::qWait(6 * Poll);
    QCOMPARE(trace.size(), seen);
}

void tst_monitorthread::clearingRaisesNothing()
{
    MonitorThread monitor;
    Peer user("UserInformation");
    Peer flags("EduChangeFlagSection");
    monitor.publishUserInfo(sampleUser());
    QCOMPARE(monitor.readUserInfo().UserID, QStringLiteral("10086"));

    SignalTrace trace;
    connect(&monitor, &MonitorThread::userInfoChange, &trace, [&trace] { trace.add(QStringLiteral("user")); });
    monitor.setPollIntervalMs(Poll);
    monitor.start();
    // The watcher starts from zero and reports the published user once before it is read.
    QTRY_VERIFY(trace.size() >= 1);
    // Reading ends the repeats; the wait after it lets signals already queued arrive before the
    // count is taken.
    monitor.readUserInfo();
    QTest::qWait(2 * Poll);
    const int seen = trace.size();

    monitor.clearUserInfo();
    QCOMPARE(user.bytes(), QByteArray(32768, '\0'));
    // The counter stays at 1 from the earlier publish. Clearing wipes the contents without
    // announcing it, so the watcher has nothing to report.
    QCOMPARE(flags.bytes(), flagBytes(0, 1, 0, 0));
    QTest::qWait(6 * Poll);
    QCOMPARE(trace.size(), seen);
    QVERIFY(monitor.readUserInfo().UserID.isEmpty());
}

void tst_monitorthread::otherProgramLogsUserOut()
{
    MonitorThread monitor;
    // What the desktop panel does on the change signal: read the user, log out when empty.
    QStringList readIds;
    // Reading inside the handler also marks the change as seen, which stops further repeats.
    connect(&monitor, &MonitorThread::userInfoChange, this,
            [&] { readIds << monitor.readUserInfo().UserID; });
    monitor.setPollIntervalMs(Poll);
    monitor.start();
    monitor.publishUserInfo(sampleUser());
    QTRY_VERIFY(!readIds.isEmpty());
    QTest::qWait(2 * Poll);
    QCOMPARE(readIds.last(), QStringLiteral("10086"));
    const int seen = readIds.size();

    Peer user("UserInformation");
    Peer flags("EduChangeFlagSection");
    // Contents first, counter second. In the other order a poll in between could announce the
    // change while the old user is still there.
    user.write(0, QByteArray(32768, '\0'));
    // Offset 10 is the user counter, and 2 is one more than the 1 left by the publish above.
    flags.write(10, le32(2));
    QTRY_VERIFY(readIds.size() > seen);
    QTest::qWait(2 * Poll);
    const int after = readIds.size();
    // Several signals may have been queued for this one change, and each of them must have read an
    // empty user.
    for (int i = seen; i < after; ++i)
        QVERIFY(readIds.at(i).isEmpty());
    QTest::qWait(4 * Poll);
    QCOMPARE(readIds.size(), after);
}

void tst_monitorthread::commandFromOtherProgram()
{
    MonitorThread monitor;
    SignalTrace trace;
    connect(&monitor, &MonitorThread::commandChange, &trace,
            [&trace](const QString &command) { trace.add(command); });
    monitor.setPollIntervalMs(Poll);
    monitor.start();
    QCOMPARE(monitor.readCommand(), QString());
    QTest::qWait(4 * Poll);
    QCOMPARE(trace.size(), 0);

    Peer command("APPCommand");
    Peer flags("EduChangeFlagSection");
    const QString text = QStringLiteral("openApp 应用");
    // The text goes in before its counter, so the signal carries the new command. Ten characters
    // make 4 + 20 = 24 bytes.
    command.write(0, streamText(text));
    flags.write(20, le32(1));
    QTRY_COMPARE(trace.entries(), QStringList{text});
    // Unlike a user change, a command is announced once and not repeated.
    QTest::qWait(4 * Poll);
    QCOMPARE(trace.size(), 1);

    // A damaged text reads as empty.
    command.write(0, be32(1000));
    // The length claims 1000 bytes where 96 are left after it.
    QCOMPARE(monitor.readCommand(), QString());
    // The longest text that fits: 4 bytes of length and 48 * 2 = 96 of text fill the 100 bytes
    // exactly.
    command.write(0, streamText(QString(48, QLatin1Char('z'))));
    QCOMPARE(monitor.readCommand(), QString(48, QLatin1Char('z')));
}

void tst_monitorthread::companionSegmentsAreKept()
{
    // A companion program made and filled every segment before the program started.
    std::vector<std::unique_ptr<Peer>> companion;
    for (const SegmentName &segment : Segments) {
        companion.push_back(std::make_unique<Peer>(segment.key));
        // The companion must hold the segments before the monitor is constructed, so that the
        // monitor finds them instead of creating them.
        QVERIFY(companion.back()->hold(segment.size));
    }
    const QByteArray flags = flagBytes(3, 5, 7, 9);
    const QByteArray net = padded(QByteArray("connected\0", 10), 100);
    const QByteArray user = padded(streamList(sharedOrder(sampleUser())), 32768);
    const QByteArray command = padded(streamText(QStringLiteral("hello")), 100);
    const QByteArray publicData = padded(QByteArray("public"), 1024);
    // Same order as Segments, since the loops below use one index for both.
    const QByteArray contents[] = {flags, net, user, command, publicData};
    for (int i = 0; i < 5; ++i)
        companion[size_t(i)]->write(0, contents[i]);

    MessageCapture capture;
    MonitorThread monitor;
    // One message for each segment found, and none may claim success in creating it.
    QCOMPARE(capture.lines().size(), 5);
    for (const QString &line : capture.lines())
        QVERIFY2(!line.contains(QLatin1String("success")), qPrintable(line));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(companion[size_t(i)]->bytes(), contents[i]);

    SignalTrace trace;
    connect(&monitor, &MonitorThread::netStateChange, &trace,
            [&trace](bool connected) { trace.add(QStringLiteral("net %1").arg(connected)); });
    connect(&monitor, &MonitorThread::userInfoChange, &trace, [&trace] { trace.add(QStringLiteral("user")); });
    connect(&monitor, &MonitorThread::commandChange, &trace,
            [&trace](const QString &text) { trace.add(QStringLiteral("command ") + text); });
    monitor.setPollIntervalMs(Poll);
    monitor.start();
    QTRY_VERIFY(trace.size() >= 3);
    // The watcher starts from zero, so counters 3, 5 and 7 all count as changes, reported in the
    // order net, user, command.
    QCOMPARE(trace.entries().mid(0, 3), QStringList({QStringLiteral("net 1"), QStringLiteral("user"),
                                                     QStringLiteral("command hello")}));
    QTest::qWait(4 * Poll);
    QCOMPARE(trace.count(QStringLiteral("net 1")), 1);
    QCOMPARE(trace.count(QStringLiteral("command hello")), 1);
    // Nothing here has read the public data, so its counter of 9 still counts as unseen.
    QVERIFY(monitor.publicDataChanged());
    QCOMPARE(monitor.readUserInfo().UserID, QStringLiteral("10086"));
}

void tst_monitorthread::publishingWithoutSegmentRaisesNothing()
{
    // The companion's segments go away before the program first uses them.
    Peer userHolder("UserInformation");
    Peer netHolder("TessaronNetState");
    QVERIFY(userHolder.hold(32768));
    QVERIFY(netHolder.hold(100));
    MonitorThread monitor;
    // The holders were the last ones attached, so both segments disappear. The monitor found them
    // at construction but does not keep them alive.
    userHolder.release();
    netHolder.release();

    monitor.publishUserInfo(sampleUser());
    monitor.publishNetState(true);
    Peer flags("EduChangeFlagSection");
    // A counter may rise only after its contents were written; otherwise other programs would be
    // told of data that does not exist.
    QCOMPARE(flags.bytes(), flagBytes(0, 0, 0, 0));
    QVERIFY(monitor.readUserInfo().UserID.isEmpty());
    QVERIFY(!monitor.readNetState());
}

void tst_monitorthread::counterWrapsAndStillSignals()
{
    MonitorThread monitor;
    Peer flags("EduChangeFlagSection");
    flags.write(10, le32(0xffffffffu));
    // Reading marks the current counter value, here the highest possible one, as seen.
    monitor.readUserInfo();
    QVERIFY(!monitor.userInfoChanged());
    monitor.publishUserInfo(sampleUser());
    // Adding 1 to 0xffffffff wraps to 0.
    QCOMPARE(flags.bytes(), flagBytes(0, 0, 0, 0));
    // The new value 0 is lower than the one seen, so a change has to mean "different" and not
    // "greater".
    QVERIFY(monitor.userInfoChanged());

    // Checks the step past the largest signed value: the counter must go on to 0x80000000 as an
    // unsigned number.
    flags.write(0, le32(0x7fffffffu));
    monitor.publishNetState(true);
    QCOMPARE(flags.bytes(), flagBytes(0x80000000u, 0, 0, 0));
}

void tst_monitorthread::stopsWithoutWaitingForPoll()
{
    // Held by pointer so that the destruction happens at a chosen line and can be timed.
    auto monitor = std::make_unique<MonitorThread>();
    monitor->start();   // the program's one-second poll
    // Gives the thread time to start and enter its wait between polls.
    QTest::qWait(50);
    QElapsedTimer clock;
    clock.start();
    monitor.reset();
    // With about 50 ms of the second gone, a stop that sat out the poll would take some 950 ms,
    // just over this limit.
    QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
}

KOVA_TEST_MAIN(tst_monitorthread)
#include "tst_monitorthread.moc"
