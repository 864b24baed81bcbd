/*
 * Tests MessageBus against Qt's local sockets in both directions, with the wire format built by
 * hand. frame() and qtPost() stand for a sending program and QtReceiver for a receiving one, while
 * recorder() gathers in m_got what the bus delivers. Further tests cut the byte stream at awkward
 * places, drop the sender in the middle of a message, or listen on a name that is already taken.
 * The test slots share m_got, so each clears it before its bus listens.
 */
#include "platform/MessageBus.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtTest>

#include <climits>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Message = QList<qint64>;   // message, wParam, lParam

// Four bytes of message and eight each of wParam and lParam.
constexpr int FrameSize = 20;

// QDataStream writes big-endian by default and adds no header or length, so message 2024 starts
// the frame as 00 00 07 E8. The first entry is cut to 32 bits and must fit in them to compare
// equal on arrival.
QByteArray frame(const Message &message)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(message.at(0)) << message.at(1) << message.at(2);
    return bytes;
}

// On Unix, Qt's local server puts a plain name in the temporary directory, which is where the
// tests look for the file.
QString socketFile(const QString &title)
{
    return QDir::tempPath() + QLatin1Char('/') + MessageBus::serverName(title);
}

// Posts as programs built on Qt's local sockets do.
bool qtPost(const QString &title, const Message &message)
{
    QLocalSocket socket;
    socket.connectToServer(MessageBus::serverName(title));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(frame(message));
    // True means the bytes were handed to the system, not that the receiver has read them.
    const bool written = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return written;
}

// Listens as programs built on Qt's local server do.
class QtReceiver : public QObject
{
public:
    bool listen(const QString &title)
    {
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            // Takes every connection waiting at this signal, not just the first.
            while (QLocalSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        });
        return m_server.listen(MessageBus::serverName(title));
    }
    QList<Message> got;

private:
    void read(QLocalSocket *socket)
    {
        // Only whole frames are taken; with 31 bytes waiting, one message is read and 11 bytes
        // stay in the socket until more arrive.
        while (socket->bytesAvailable() >= FrameSize) {
            QDataStream in(socket->read(FrameSize));
            quint32 message = 0;
            qint64 wParam = 0;
            qint64 lParam = 0;
            in >> message >> wParam >> lParam;
            got << Message{message, wParam, lParam};
        }
    }

    QLocalServer m_server;
};

// The socket file a killed receiver leaves: nobody accepts on it.
bool leaveStaleSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Cuts a path too long for the fixed array but still ends it with a zero; the exists() check
    // on the full path would then fail.
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                       && ::listen(fd, 1) == 0;
    ::close(fd);
    // Closing a bound socket does not remove its file, and that is what leaves it stale.
    return bound && QFile::exists(path);
}

}

// The bus against Qt's local sockets, which the programs around it may still use, and
// against senders that write in pieces or go away.
class tst_messagebus : public QObject
{
    Q_OBJECT
private slots:
    void crossesWithQtLocalSockets_data();
    void crossesWithQtLocalSockets();
    void reassemblesSplitMessages_data();
    void reassemblesSplitMessages();
    void dropsMessageCutShortBySender_data();
    void dropsMessageCutShortBySender();
    void listenTakesTheName_data();
    void listenTakesTheName();

private:
    // The handler keeps a pointer to this object, which outlives the local bus in each test.
    MessageBus::Handler recorder() { return [this](quint32 m, qint64 w, qint64 l) { m_got << Message{m, w, l}; }; }

    QList<Message> m_got;
};

void tst_messagebus::crossesWithQtLocalSockets_data()
{
    QTest::addColumn<bool>("busReceives");
    QTest::newRow("a Qt sender posts to the bus") << true;
    QTest::newRow("the bus posts to a Qt receiver") << false;
}

void tst_messagebus::crossesWithQtLocalSockets()
{
    QFETCH(bool, busReceives);
    const QString title = QStringLiteral("Crossing window ✓");
    // The last message holds the limits of each field, so a lost sign or a narrowed value would
    // show.
    const QList<Message> sent = {{2024, 300, -40}, {2127, 0, 0}, {qint64(UINT_MAX), LLONG_MIN, LLONG_MAX}};
    m_got.clear();
    MessageBus bus;
    QtReceiver qt;
    // Only one side listens, since both would claim the same name.
    QVERIFY(busReceives ? bus.listen(title, recorder()) : qt.listen(title));
    for (const Message &message : sent) {
        // qtPost() connects anew for each message, so order must hold across connections too.
        QVERIFY(busReceives ? qtPost(title, message)
                            : MessageBus::post(title, quint32(message.at(0)), message.at(1), message.at(2)));
    }
    QTRY_COMPARE(busReceives ? m_got : qt.got, sent);
}

void tst_messagebus::reassemblesSplitMessages_data()
{
    QTest::addColumn<QList<int>>("cuts");   // where the bytes of two messages are split between writes
    QTest::newRow("inside the first field") << QList<int>{2};
    QTest::newRow("between fields") << QList<int>{12};
    QTest::newRow("one byte short") << QList<int>{19};
    QTest::newRow("between the messages") << QList<int>{20};
    QTest::newRow("three pieces across both") << QList<int>{7, 27, 39};
}

void tst_messagebus::reassemblesSplitMessages()
{
    QFETCH(QList<int>, cuts);
    const QString title = QStringLiteral("split window");
    // Minus one sets all 64 bits and 1 << 40 needs more than 32, so both halves of a field must
    // survive the split.
    const QList<Message> sent = {{2025, 300, 150}, {2026, -1, qint64(1) << 40}};
    const QByteArray bytes = frame(sent.at(0)) + frame(sent.at(1));
    m_got.clear();
    MessageBus bus;
    QVERIFY(bus.listen(title, recorder()));
    QLocalSocket sender;
    sender.connectToServer(MessageBus::serverName(title));
    QVERIFY(sender.waitForConnected(1000));
    int from = 0;
    // Cuts are offsets from the start, closed by the full length of 40; {7, 27, 39} thus sends
    // pieces of 7, 20, 12 and 1 bytes.
    for (int cut : cuts + QList<int>{bytes.size()}) {
        sender.write(bytes.mid(from, cut - from));
        QVERIFY(sender.waitForBytesWritten(1000));
        from = cut;
        QTest::qWait(40);   // the bus reads each piece on its own
        // Counts the messages complete so far: 0 after 7 bytes, 1 after 27 and still 1 after 39.
        // The last piece is left to the patient check after the loop.
        if (from < bytes.size())
            QCOMPARE(m_got, sent.mid(0, from / FrameSize));
    }
    QTRY_COMPARE(m_got, sent);
}

void tst_messagebus::dropsMessageCutShortBySender_data()
{
    QTest::addColumn<int>("length");   // bytes written before the sender goes
    // Messages complete within that length: 11 / 20 gives 0, and 31 / 20 gives 1 with 11 bytes
    // over.
    QTest::addColumn<int>("whole");
    QTest::newRow("inside the only message") << 11 << 0;
    QTest::newRow("inside the second message") << 31 << 1;
}

void tst_messagebus::dropsMessageCutShortBySender()
{
    QFETCH(int, length);
    QFETCH(int, whole);
    const QString title = QStringLiteral("abandoned window");
    const QList<Message> sent = {{2024, 1, 2}, {2025, 3, 4}};
    m_got.clear();
    MessageBus bus;
    QVERIFY(bus.listen(title, recorder()));
    {
        QLocalSocket sender;
        sender.connectToServer(MessageBus::serverName(title));
        QVERIFY(sender.waitForConnected(1000));
        sender.write((frame(sent.at(0)) + frame(sent.at(1))).left(length));
        QVERIFY(sender.waitForBytesWritten(1000));
        // Drops the connection at once; the wait above has already sent the bytes on their way.
        sender.abort();
    }
    // A fixed wait, because a retrying compare would pass at once when nothing is expected and
    // miss a message delivered late.
    QTest::qWait(50);
    QCOMPARE(m_got, sent.mid(0, whole));
    QVERIFY(bus.isListening());
    // Bytes left from the broken connection must not be joined to this one, or the new message
    // would come out garbled.
    QVERIFY(MessageBus::post(title, 2027, 5, 6));
    const QList<Message> expected = sent.mid(0, whole) + QList<Message>{{2027, 5, 6}};
    QTRY_COMPARE(m_got, expected);
}

void tst_messagebus::listenTakesTheName_data()
{
    QTest::addColumn<bool>("liveHolder");
    QTest::newRow("a stale file of a killed receiver") << false;
    QTest::newRow("a Qt receiver still listening") << true;
}

void tst_messagebus::listenTakesTheName()
{
    // As Qt's owner-only local server does: the newest receiver takes the name.
    QFETCH(bool, liveHolder);
    const QString title = QStringLiteral("held window");
    const QString path = socketFile(title);
    m_got.clear();
    QtReceiver holder;
    if (liveHolder) {
        QVERIFY(holder.listen(title));
    } else {
        QVERIFY(leaveStaleSocket(path));
        // The file is there but nobody answers, so the post has to report failure.
        QVERIFY(!MessageBus::post(title, 2124));
    }
    MessageBus bus;
    QVERIFY(bus.listen(title, recorder()));
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QVERIFY(S_ISSOCK(status.st_mode));
    // The mask keeps the permission bits, which must be 0700: the owner and nobody else.
    QCOMPARE(status.st_mode & 0777, mode_t(S_IRWXU));

    QVERIFY(MessageBus::post(title, 2124, 5, 6));
    QTRY_COMPARE(m_got, (QList<Message>{{2124, 5, 6}}));
    // The older receiver is still open, yet the path now leads to the bus.
    QVERIFY(holder.got.isEmpty());
    bus.close();
    // The file must go with the bus, so the next post finds no one, not even an older receiver
    // that is still open.
    QVERIFY(!QFile::exists(path));
    QVERIFY(!MessageBus::post(title, 2124));
}

QTEST_GUILESS_MAIN(tst_messagebus)
#include "tst_messagebus.moc"
