#ifndef TB3FILE_H
#define TB3FILE_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct BookHeader
{
    uint32_t reserved0 = 0;
    uint32_t reserved1 = 0;
    uint32_t count = 0;         // N
    uint32_t textKey = 0;       // only the low byte is used
    uint32_t blockOffset = 0;
    uint32_t audioOffset = 0;   // A
};

struct FrameInfo
{
    uint32_t sync = 0, versionBits = 0, layerBits = 0, protection = 0, bitRateIndex = 0,
             sampleRateIndex = 0, padding = 0, privateBit = 0, channelMode = 0,
             modeExtension = 0, bit3 = 0, bit2 = 0, emphasis = 0;
    int valid = 0;
    int version = 0;        // 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
    int channels = 0;
    int sampleRate = 0;
    int bitRate = 0;        // R, kbit/s
    int frameLength = 0;    // F, bytes
    float msPerFrame = 0;
};

struct SentenceSlot
{
    int parent = -1;
    int lower = -1;
    int sameLevel = -1;
    int nextSibling = -1;
    uint32_t sentenceTime = 0;   // 10 ms units from the audio offset
    uint32_t textOffset = 0;
    uint32_t length1 = 0;        // capped at MaxTextBytes
    uint32_t length2 = 0;
    QByteArray text1Html;        // GBK with mark-up
    QByteArray text2Html;
    QByteArray text1Plain;
};

// One lesson book (".cvs") read whole into memory: its sentence tree, the decoded texts
// and what is needed to find a sentence's audio. Everything but the MPEG audio is stored
// XORed with a 9-byte key, the installation setting "LessonBookKey".
class Tb3File : public QFile
{
    Q_OBJECT
public:
    static constexpr int MaxSentences = 260;
    static constexpr uint32_t MaxTextBytes = 500;
    static constexpr int KeyBytes = 9;

    // key empty: the installation setting "LessonBookKey".
    explicit Tb3File(const QByteArray &key = QByteArray(), QObject *parent = nullptr);
    ~Tb3File() override;

    // Two capitals, six small letters, one digit.
    static bool isValidKey(const QByteArray &key);

    int currentSentence = 0;

    int openFile(const QString &path);
    int readSentences(QFile &file, uint32_t count, std::vector<SentenceSlot> &entries, uint8_t textKey);
    void clear();

    void tb3Descramble(char *buffer, uint64_t offset, uint64_t length) const;
    static void decodeText(QByteArray &buffer, int length, uint8_t textKey, int chinese);
    static void decodePlainText(QByteArray &buffer, int length, uint8_t textKey);
    static int parseFrameHeader(const unsigned char bytes[4], FrameInfo &info);

    const BookHeader &header() const { return m_header; }
    const std::vector<SentenceSlot> &sentences() const { return m_slots; }
    uint32_t blockField(int i) const { return m_block[i]; }
    uint32_t audioEnd() const { return m_block[1]; }
    const FrameInfo &frameInfo() const { return m_frame; }

    // The decoded texts as shown: text 2 is GBK.
    QString text1Html(int i) const;
    QString text2Html(int i) const;
    QString text1Plain(int i) const;

private:
    int readBook(QFile &file);

    QByteArray m_key;
    BookHeader m_header;
    std::vector<SentenceSlot> m_slots;
    uint32_t m_block[5] = {0, 0, 0, 0, 0};
    FrameInfo m_frame;
    std::unique_ptr<QFile> m_reader;
};

// The byte range of sentence i's audio in the book file, and its length in whole seconds.
struct SentenceSpan
{
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t seconds = 0;
};
SentenceSpan AudioSpan(const Tb3File &book, int i);

#endif
