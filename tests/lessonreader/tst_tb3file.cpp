/*
 * Checks how Tb3File opens a lesson book and decodes its texts, links, frame header and sentence
 * spans. For a whole book, a test fills a LessonBookFixture::Book, has the fixture lay it out as
 * bytes, stores them in a temporary folder and opens the file with the fixture's key. The text
 * decoders, the descrambler and the frame header parser are also called directly on short byte
 * strings, with no file involved. Data-driven tests take their rows from the function of the same
 * name ending in _data.
 */
#include "LessonBookFixture.h"
#include "BookFixture.h"
#include "lessonreader/Tb3File.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <functional>

using LessonBookFixture::Book;
using LessonBookFixture::Sentence;

// Lesson books read back from bytes laid out by the test.
class tst_tb3file : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void goldenBook();
    void longFirstTextIsCut();
    void wrongOffsetGarbles();
    void emptyBookOpens();
    void failedOpens_data();
    void failedOpens();
    void keyMustHaveItsShape();
    void links_data();
    void links();
    void decodedTexts_data();
    void decodedTexts();
    void frameHeaders_data();
    void frameHeaders();
    void spans_data();
    void spans();

private:
    QString save(const QString &name, const QByteArray &bytes);
    static Book golden();
    static QByteArray gbk(const QString &text);

    // Made with the test object and shared by the tests; the folder and its files go when the
    // object does.
    QTemporaryDir m_dir;
};

void tst_tb3file::init()
{
    // Qt Test skips the test function when init fails, so a folder that could not be made is
    // reported here and not as a puzzling open error.
    QVERIFY(m_dir.isValid());
}

// Gives the path written, or a null string if the file could not be opened or was written short.
// WriteOnly truncates, so a name can be used again without old bytes trailing behind a shorter
// book.
QString tst_tb3file::save(const QString &name, const QByteArray &bytes)
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return f.fileName();
}

QByteArray tst_tb3file::gbk(const QString &text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// Three sentences at 24, 56 and 88: 0 has 1 below it and 2 after it; texts from 120.
Book tst_tb3file::golden()
{
    Book book;
    Sentence s0;
    // Links are file offsets: records are 32 bytes and the first starts at 24, so 56 is (56 - 24)
    // / 32 = sentence 1 and 88 is sentence 2.
    s0.lowerLink = 56;
    s0.nextSiblingLink = 88;
    s0.time = 0;
    s0.text1 = "Hello.\r\nWorld";
    s0.text2 = gbk(QStringLiteral("你好。\r\n"));
    Sentence s1;
    s1.parentLink = 24;
    s1.time = 150;
    s1.text1 = "ab\r\ncd";
    s1.text2 = "x\ny";
    Sentence s2;
    s2.time = 420;
    s2.text1 = QByteArray("\x83\x8a\x92z", 4);
    s2.text2 = "\r\n";
    book.sentences = {s0, s1, s2};
    book.audio = BookFixture::silentFrames(200);
    return book;
}

void tst_tb3file::goldenBook()
{
    const QString path = save(QStringLiteral("golden.cvs"), LessonBookFixture::write(golden()));
    Tb3File book(LessonBookFixture::testKey());
    QCOMPARE(book.openFile(path), 0);
    QCOMPARE(book.fileName(), path);
    QCOMPARE(book.header().count, 3u);
    QCOMPARE(book.header().audioOffset, 2048u);
    // The end counts from the start of the audio, so 200 frames of 417 bytes give 83400, with no
    // 2048 added.
    QCOMPARE(book.audioEnd(), 200u * 417u);
    const auto &s = book.sentences();
    QCOMPARE(int(s.size()), 3);
    QCOMPARE(s[0].lower, 1);
    QCOMPARE(s[1].parent, 0);
    QCOMPARE(s[0].nextSibling, 2);
    QCOMPARE(s[0].parent, -1);
    QCOMPARE(s[2].sameLevel, -1);
    QCOMPARE(s[2].sentenceTime, 420u);

    // After the full stop \r becomes <br>, but \n then follows \r and not the stop, so it becomes
    // a space.
    QCOMPARE(book.text1Html(0), QStringLiteral("Hello.<br> World"));
    QCOMPARE(book.text1Plain(0), QStringLiteral("Hello.\n\nWorld"));
    QCOMPARE(book.text2Html(0), QStringLiteral("你好。<br> "));
    QCOMPARE(book.text1Html(1), QStringLiteral("ab  cd"));
    // Near the start of text 2 the rule differs: a line end as second byte gives <br> although x
    // is no full stop. Likewise the \r\n that makes up the text 2 of sentence 2 gives <br> twice.
    QCOMPARE(book.text2Html(1), QStringLiteral("x<br>y"));
    QCOMPARE(book.text1Html(2), QStringLiteral("<font face=\"StarPhonetic\">R</font>"
                                               "<font face=\"StarPhonetic\">2</font> z"));
    QCOMPARE(book.text2Html(2), QStringLiteral("<br><br>"));
    QCOMPARE(book.frameInfo().bitRate, 128);
    QCOMPARE(book.frameInfo().frameLength, 417);

    // The header and frame details must go too, or a reused object would answer with the former
    // book's values.
    book.clear();
    QVERIFY(book.sentences().empty());
    QCOMPARE(book.header().audioOffset, 0u);
    QCOMPARE(book.frameInfo().frameLength, 0);
}

void tst_tb3file::longFirstTextIsCut()
{
    Book book;
    Sentence s;
    for (int i = 0; i < 600; ++i)
        s.text1 += char('a' + i % 26);
    // Only this text's length, 6, shows in the result: the bytes read for text 2 are those from
    // 500 on, "ghijkl", as 500 % 26 is 6 and the 501st letter is g.
    s.text2 = "unread";
    book.sentences = {s};
    book.audio = BookFixture::silentFrames(2);
    Tb3File file(LessonBookFixture::testKey());
    QCOMPARE(file.openFile(save(QStringLiteral("long.cvs"), LessonBookFixture::write(book))), 0);
    QCOMPARE(file.sentences()[0].text1Html, s.text1.left(500));
    // Text 2 is read, and descrambled, from the 501st byte of text 1 on.
    QCOMPARE(file.sentences()[0].text2Html, s.text1.mid(500, 6));
}

// Scrambling depends on a byte's position, so a piece cut from the whole comes back only with the
// offset it was cut at.
void tst_tb3file::wrongOffsetGarbles()
{
    const QByteArray plain("a piece of some book");
    // The 40 leading bytes move the text away from 0, which would expose a descrambler counting
    // from the start of its buffer.
    QByteArray stored = QByteArray(40, '\0') + plain;
    LessonBookFixture::scramble(stored, 0, stored.size());
    Tb3File book(LessonBookFixture::testKey());
    QByteArray right = stored.mid(40);
    book.tb3Descramble(right.data(), 40, uint64_t(right.size()));
    QCOMPARE(right, plain);
    QByteArray wrong = stored.mid(40);
    book.tb3Descramble(wrong.data(), 41, uint64_t(wrong.size()));
    QVERIFY(wrong != plain);
}

// Having no sentences is not an error, and the audio's frame header is parsed all the same.
void tst_tb3file::emptyBookOpens()
{
    Book empty;
    empty.audio = BookFixture::silentFrames(2);
    Tb3File book(LessonBookFixture::testKey());
    QCOMPARE(book.openFile(save(QStringLiteral("empty.cvs"), LessonBookFixture::write(empty))), 0);
    QVERIFY(book.sentences().empty());
    QCOMPARE(book.frameInfo().frameLength, 417);
}

void tst_tb3file::failedOpens_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("empty path") << "empty path";
    QTest::newRow("missing file") << "missing";
    // The first record starts at 24, so 20 bytes do not fill the header.
    QTest::newRow("short header") << "cut:20";
    // The third record covers bytes 88 to 119, and a cut at 100 ends the file inside it.
    QTest::newRow("short sentence record") << "cut:100";
    QTest::newRow("more sentences than the table holds") << "count:261";
    QTest::newRow("block beyond the file") << "block";
    QTest::newRow("no frame header") << "audio";
}

void tst_tb3file::failedOpens()
{
    QFETCH(QString, how);
    Book book = golden();
    QString path = m_dir.filePath(QStringLiteral("absent.cvs"));
    if (how == QLatin1String("empty path"))
        path.clear();
    if (how.startsWith(QLatin1String("count:")))
        book.countField = how.mid(6).toUInt();
    if (how == QLatin1String("block"))
        book.blockOffset = 2040;   // its 20 bytes would run into the audio
    // The book's fields have to be set before the bytes are laid out; the cuts can only be made
    // afterwards.
    QByteArray bytes = LessonBookFixture::write(book);
    // The block needs bytes 2040 to 2059, so a cut at 2050 leaves it 10 of its 20.
    if (how == QLatin1String("block"))
        bytes.truncate(2050);
    if (how.startsWith(QLatin1String("cut:")))
        bytes.truncate(how.mid(4).toInt());
    // Audio starts at 2048, which leaves 2 bytes of a 4-byte frame header.
    if (how == QLatin1String("audio"))
        bytes.truncate(2050);
    // The missing row keeps the path of a file that no test here writes, and the empty row its
    // cleared path.
    if (how != QLatin1String("missing") && !path.isEmpty())
        path = save(QStringLiteral("bad.cvs"), bytes);
    Tb3File file(LessonBookFixture::testKey());
    QCOMPARE(file.openFile(path), -1);
}

void tst_tb3file::keyMustHaveItsShape()
{
    // The keys vary length and letter case: eight characters, nine with the wrong case in two
    // ways, and ten.
    for (const QByteArray &key : {QByteArray("TSlesson"), QByteArray("tslesson7"), QByteArray("TSLesson7"), QByteArray("TSlesson77")}) {
        QVERIFY2(!Tb3File::isValidKey(key), key.constData());
        // A bad key can be passed to the constructor; openFile is what refuses, and the good book
        // rules out the file as the cause.
        Tb3File book(key);
        QCOMPARE(book.openFile(save(QStringLiteral("g.cvs"), LessonBookFixture::write(golden()))), -1);
    }
    QVERIFY(Tb3File::isValidKey(LessonBookFixture::testKey()));
}

void tst_tb3file::links_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("parentOfLast");
    QTest::addColumn<int>("lowerOfFirst");
    QTest::newRow("in the table") << 24 << 0 << 0;
    QTest::newRow("none") << -1 << -1 << -1;
    // Offset 120 is just past the third record and would be index 3, one more than the last valid
    // index.
    QTest::newRow("index N") << 24 + 32 * 3 << -1 << -1;
    QTest::newRow("far beyond") << 0x7FFF0000 << -1 << -1;
    // (8 - 24) / 32 is 0 in integer division, so a range check made only after dividing would take
    // this for sentence 0.
    QTest::newRow("below the table") << 8 << -1 << -1;
}

void tst_tb3file::links()
{
    QFETCH(int, link);
    QFETCH(int, parentOfLast);
    QFETCH(int, lowerOfFirst);
    Book book = golden();
    book.sentences[2].parentLink = link;
    book.sentences[0].lowerLink = link;
    Tb3File file(LessonBookFixture::testKey());
    // A link outside the table does not fail the open; it reads as -1, no sentence.
    QCOMPARE(file.openFile(save(QStringLiteral("links.cvs"), LessonBookFixture::write(book))), 0);
    QCOMPARE(file.sentences()[2].parent, parentOfLast);
    QCOMPARE(file.sentences()[0].lower, lowerOfFirst);
}

void tst_tb3file::decodedTexts_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("chinese");
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("line end after a full stop") << QByteArray("Hello.\r\nWorld") << 0 << QByteArray("Hello.<br> World") << QByteArray("Hello.\n\nWorld");
    QTest::newRow("line end after a letter") << QByteArray("ab\r\ncd") << 0 << QByteArray("ab  cd") << QByteArray("ab\n\ncd");
    QTest::newRow("question and exclamation") << QByteArray("a?\nb!\n") << 0 << QByteArray("a?<br>b!<br>") << QByteArray("a?\nb!\n");
    // With no byte before it, a line end is treated as one in mid text and gives a space.
    QTest::newRow("first byte a line end") << QByteArray("\nab") << 0 << QByteArray(" ab") << QByteArray("\nab");
    QTest::newRow("phonetic and space bytes") << QByteArray("\x83\x8e\x92", 3) << 0
                                              << QByteArray("<font face=\"StarPhonetic\">R</font><font face=\"StarPhonetic\">N</font> ")
                                              << QByteArray("\x83\x8e ", 3);
    // Chinese marks take two GBK bytes, a1 a3 for the full stop and a3 bf for the question mark,
    // so two bytes before the line end decide.
    QTest::newRow("chinese full stop") << QByteArray("\xc4\xe3\xa1\xa3\r\n") << 1 << QByteArray("\xc4\xe3\xa1\xa3<br> ") << QByteArray("\xc4\xe3\xa1\xa3\n\n");
    QTest::newRow("chinese question mark") << QByteArray("\xc4\xe3\xa3\xbf\n") << 1 << QByteArray("\xc4\xe3\xa3\xbf<br>") << QByteArray("\xc4\xe3\xa3\xbf\n");
    QTest::newRow("chinese line end mid text") << QByteArray("\xc4\xe3\n") << 1 << QByteArray("\xc4\xe3 ") << QByteArray("\xc4\xe3\n");
}

void tst_tb3file::decodedTexts()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, chinese);
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, plain);
    // XOR with the same byte undoes itself, so keying the raw text here produces the decoders'
    // input.
    const uint8_t key = 0xA7;
    QByteArray keyed = raw;
    for (char &c : keyed)
        c = char(c ^ key);
    // Decoding works in place and can change the length, so each decoder gets its own copy of the
    // keyed bytes.
    QByteArray a = keyed;
    Tb3File::decodeText(a, a.size(), key, chinese);
    QCOMPARE(a, html);
    QByteArray b = keyed;
    Tb3File::decodePlainText(b, b.size(), key);
    QCOMPARE(b, plain);
}

void tst_tb3file::frameHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("valid");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("bitRate");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("channels");
    // An MPEG-1 layer III frame has 144 * bit rate / sample rate bytes: 144 * 128000 / 44100 =
    // 417.96, cut to 417.
    QTest::newRow("MPEG-1 layer III 128") << QByteArray("\xFF\xFB\x90\x04", 4) << 1 << 1 << 128 << 44100 << 417 << 2;
    // The padding bit, 0x02 in the third byte, adds one byte; the two top bits of the fourth, both
    // set, mean one channel.
    QTest::newRow("padded mono") << QByteArray("\xFF\xFB\x92\xC4", 4) << 1 << 1 << 128 << 44100 << 418 << 1;
    // For MPEG-2 the factor is 72: 72 * 64000 / 22050 = 208.98, cut to 208.
    QTest::newRow("MPEG-2 layer III 64") << QByteArray("\xFF\xF3\x80\xC4", 4) << 1 << 2 << 64 << 22050 << 208 << 1;
    QTest::newRow("reserved version") << QByteArray("\xFF\xEB\x90\x04", 4) << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("reserved layer") << QByteArray("\xFF\xF9\x90\x04", 4) << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("bit rate index 15") << QByteArray("\xFF\xFB\xF0\x04", 4) << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("sample rate index 3") << QByteArray("\xFF\xFB\x9C\x04", 4) << 0 << 0 << 0 << 0 << 0 << 0;
    // The explicit length matters: without it the array would end at the leading zero byte and be
    // empty.
    QTest::newRow("no sync") << QByteArray("\x00\xFB\x90\x04", 4) << 0 << 0 << 0 << 0 << 0 << 0;
}

void tst_tb3file::frameHeaders()
{
    QFETCH(QByteArray, bytes);
    FrameInfo info;
    // For a refused header the fields must be 0, so a caller cannot pick up half-parsed values.
    QTEST(Tb3File::parseFrameHeader(reinterpret_cast<const unsigned char *>(bytes.constData()), info), "valid");
    QTEST(info.version, "version");
    QTEST(info.bitRate, "bitRate");
    QTEST(info.sampleRate, "rate");
    QTEST(info.frameLength, "frame");
    QTEST(info.channels, "channels");
}

void tst_tb3file::spans_data()
{
    QTest::addColumn<QList<uint>>("times");
    QTest::addColumn<uint>("end");
    QTest::addColumn<int>("sentence");
    QTest::addColumn<uint>("offset");
    QTest::addColumn<uint>("length");
    QTest::addColumn<uint>("seconds");
    // At 128 kbit/s a second takes 16000 bytes, and times count hundredths of a second: 150 is
    // byte 24000, moved up to frame boundary 58 * 417 = 24186. 420 is 67200, moved up to 162 * 417
    // = 67554; the difference is 43368.
    QTest::newRow("inner sentence") << QList<uint>{150, 420} << 100000u << 0 << 24186u << 43368u << 2u;
    // 100000 - 67554 = 32446 is not a whole number of frames, so the length becomes 78 * 417 =
    // 32526.
    QTest::newRow("last sentence to the audio end") << QList<uint>{150, 420} << 100000u << 1 << 67554u << 32526u << 2u;
    QTest::newRow("start on a boundary moves a frame") << QList<uint>{0, 150} << 100000u << 0 << 417u << 24186u << 1u;
}

void tst_tb3file::spans()
{
    QFETCH(QList<uint>, times);
    QFETCH(uint, end);
    QFETCH(int, sentence);
    QFETCH(uint, offset);
    Book book;
    for (uint t : times) {
        Sentence s;
        s.time = t;
        s.text1 = "x";
        book.sentences << s;
    }
    // The stated end is far beyond the two frames stored: spans follow the header's figure, not
    // the size of the file.
    book.audioEnd = end;
    book.audio = BookFixture::silentFrames(2);
    Tb3File file(LessonBookFixture::testKey());
    QCOMPARE(file.openFile(save(QStringLiteral("span.cvs"), LessonBookFixture::write(book))), 0);
    const SentenceSpan span = AudioSpan(file, sentence);
    // Span offsets count from the start of the file, the row's from the start of the audio.
    QCOMPARE(span.offset, book.audioOffset + offset);
    QTEST(span.length, "length");
    QTEST(span.seconds, "seconds");
}

QTEST_GUILESS_MAIN(tst_tb3file)
#include "tst_tb3file.moc"
