/*
 * Loads a lesson book into memory and works out where each sentence's audio lies. openFile checks
 * the key, then readBook takes the header, the sentence records, a five-word block and the first
 * audio frame header. Bytes other than audio pass through tb3Descramble, which needs the file
 * offset they came from, and the texts then get a second XOR with textKey. They stay GBK bytes
 * until a getter converts them. AudioSpan combines sentence times, frame data and block.
 */
#include "lessonreader/Tb3File.h"

#include "platform/InstallSettings.h"

#include <QTextCodec>

#include <cstring>

namespace {
uint32_t le32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

// A stored link is a record's file offset; -1 and offsets outside the table are none.
int linkIndex(uint32_t link, uint32_t count)
{
    if (link == 0xFFFFFFFFu)
        return -1;
    // Records start at byte 24 and are 32 bytes long, so link 24 gives 0 and link 88 gives 2. A
    // link below 24 wraps to a huge index and fails the count test.
    const uint32_t index = (link - 24u) >> 5;
    return index < count ? int(index) : -1;
}

const char *const phoneticLetters = "RENQCVP2OZAN";

QString fromGbk(const QByteArray &bytes)
{
    static QTextCodec *gbk = QTextCodec::codecForName("GBK");
    return gbk ? gbk->toUnicode(bytes) : QString::fromLatin1(bytes);
}

bool endsEnglishSentence(const QByteArray &in, int j)
{
    if (j < 1)
        return false;
    const char c = in[j - 1];
    return c == '.' || c == '!' || c == '?';
}

// Looks for the GBK full stop, exclamation mark or question mark in the two bytes before j. With
// fewer than two, the break counts as a sentence end, unlike in the English test.
bool endsChineseSentence(const QByteArray &in, int j)
{
    if (j < 2)
        return true;
    const auto a = uint8_t(in[j - 2]);
    const auto b = uint8_t(in[j - 1]);
    return (a == 0xA1 && b == 0xA3) || (a == 0xA3 && b == 0xA1) || (a == 0xA3 && b == 0xBF);
}
} // namespace

Tb3File::Tb3File(const QByteArray &key, QObject *parent)
    : QFile(parent)
    , m_key(key.isEmpty() ? InstallSettings::text(QStringLiteral("LessonBookKey")).toLatin1() : key)
{
}

Tb3File::~Tb3File() = default;

bool Tb3File::isValidKey(const QByteArray &key)
{
    if (key.size() != KeyBytes)
        return false;
    for (int i = 0; i < KeyBytes; ++i) {
        const char c = key[i];
        const bool ok = i < 2 ? (c >= 'A' && c <= 'Z') : i < 8 ? (c >= 'a' && c <= 'z') : (c >= '0' && c <= '9');
        if (!ok)
            return false;
    }
    return true;
}

// The key repeats every 9 bytes counted from the start of the file, so offset must be the file
// position of buffer[0]: a record at byte 56 starts with key byte 2. A key of another size leaves
// the buffer unchanged.
void Tb3File::tb3Descramble(char *buffer, uint64_t offset, uint64_t length) const
{
    if (m_key.size() != KeyBytes)
        return;
    for (uint64_t k = 0; k < length; ++k)
        buffer[k] = char(buffer[k] ^ m_key[int((offset + k) % KeyBytes)]);
}

int Tb3File::openFile(const QString &path)
{
    if (path.isEmpty() || !isValidKey(m_key))
        return -1;
    setFileName(path);
    m_reader = std::make_unique<QFile>(path);
    if (!m_reader->open(QIODevice::ReadOnly))
        return -1;
    const int result = readBook(*m_reader);
    m_reader->close();
    return result;
}

int Tb3File::readBook(QFile &file)
{
    char head[24];
    if (file.read(head, 24) != 24) {
        m_header = BookHeader();
        return -1;
    }
    tb3Descramble(head, 0, 24);
    m_header = {le32(head), le32(head + 4), le32(head + 8), le32(head + 12), le32(head + 16), le32(head + 20)};
    // The table has room for so many sentences; a larger count is not a book of ours.
    if (m_header.count > uint32_t(MaxSentences))
        return -1;
    if (readSentences(file, m_header.count, m_slots, uint8_t(m_header.textKey)) != 0)
        return -1;

    char block[20];
    if (!file.seek(m_header.blockOffset) || file.read(block, 20) != 20)
        return -1;
    tb3Descramble(block, m_header.blockOffset, 20);
    for (int i = 0; i < 5; ++i)
        m_block[i] = le32(block + 4 * i);

    // The audio is stored unscrambled, so these bytes are parsed as they are. An unusable frame
    // header does not fail the book: m_frame stays zeroed and AudioSpan returns empty spans.
    unsigned char frame[4];
    if (!file.seek(m_header.audioOffset) || file.read(reinterpret_cast<char *>(frame), 4) != 4)
        return -1;
    m_frame = FrameInfo();
    FrameInfo parsed;
    if (parseFrameHeader(frame, parsed))
        m_frame = parsed;
    currentSentence = 0;
    return 0;
}

// Works in two passes: the records are read in sequence from the current position, and seeking to
// a text in between would lose the place.
int Tb3File::readSentences(QFile &file, uint32_t count, std::vector<SentenceSlot> &entries, uint8_t textKey)
{
    entries.assign(count, SentenceSlot());
    for (uint32_t i = 0; i < count; ++i) {
        char rec[32];
        if (file.read(rec, 32) != 32)
            return -1;
        tb3Descramble(rec, 24 + 32 * uint64_t(i), 32);
        SentenceSlot &s = entries[i];
        s.parent = linkIndex(le32(rec), count);
        // A parent is read before its children; a later one would make a loop.
        if (s.parent >= int(i))
            s.parent = -1;
        s.lower = linkIndex(le32(rec + 4), count);
        s.sameLevel = linkIndex(le32(rec + 8), count);
        s.nextSibling = linkIndex(le32(rec + 12), count);
        s.sentenceTime = le32(rec + 16);
        s.textOffset = le32(rec + 20);
        s.length1 = qMin(le32(rec + 24), MaxTextBytes);
        s.length2 = qMin(le32(rec + 28), MaxTextBytes);
    }
    for (SentenceSlot &s : entries) {
        if (!file.seek(s.textOffset))
            continue;   // texts out of reach stay empty
        QByteArray text1 = file.read(s.length1);
        tb3Descramble(text1.data(), s.textOffset, uint64_t(text1.size()));
        // Copied before decodeText, which replaces its buffer with marked-up text; the copy still
        // carries the textKey XOR for decodePlainText to remove.
        s.text1Plain = text1;
        decodeText(text1, text1.size(), textKey, 0);
        s.text1Html = text1;
        decodePlainText(s.text1Plain, s.text1Plain.size(), textKey);
        QByteArray text2 = file.read(s.length2);
        // Text 2 lies right behind text 1, so its key position starts at textOffset plus length1.
        tb3Descramble(text2.data(), uint64_t(s.textOffset) + s.length1, uint64_t(text2.size()));
        decodeText(text2, text2.size(), textKey, 1);
        s.text2Html = text2;
    }
    return 0;
}

// Builds HTML from one text, where a line break becomes a br tag after a sentence end and a space
// elsewhere. In English text ending in a full stop, CR and LF, the CR sees the full stop and gives
// the tag, then the LF sees the CR and gives a space.
void Tb3File::decodeText(QByteArray &buffer, int length, uint8_t textKey, int chinese)
{
    length = qMin(length, buffer.size());
    QByteArray out;
    out.reserve(length * 2);
    for (int j = 0; j < length; ++j) {
        // Written back in place because the sentence-end tests read the decoded bytes before j.
        buffer[j] = char(uint8_t(buffer[j]) ^ textKey);
        const auto c = uint8_t(buffer[j]);
        if (c >= 131 && c <= 142) {
            out += "<font face=\"StarPhonetic\">";
            out += phoneticLetters[c - 131];
            out += "</font>";
        } else if (c == 13 || c == 10) {
            const bool end = chinese ? endsChineseSentence(buffer, j) : endsEnglishSentence(buffer, j);
            out += end ? "<br>" : " ";
        } else if (c == 146) {
            out += ' ';
        } else {
            out += char(c);
        }
    }
    buffer = out;
}

// Maps byte for byte, so the length is kept. CR becomes LF, and a CR LF pair therefore gives two
// line feeds.
void Tb3File::decodePlainText(QByteArray &buffer, int length, uint8_t textKey)
{
    length = qMin(length, buffer.size());
    buffer.truncate(length);
    for (int j = 0; j < length; ++j) {
        const auto c = uint8_t(uint8_t(buffer[j]) ^ textKey);
        buffer[j] = char(c == 13 ? 10 : c == 146 ? 32 : c);
    }
}

// Bytes FF FB 90 00 give MPEG-1 layer III at 128 kbit/s and 44100 Hz, hence 144 * 128000 / 44100 =
// 417 bytes a frame. When 0 is returned, the raw fields are filled but the derived ones are
// untouched.
int Tb3File::parseFrameHeader(const unsigned char bytes[4], FrameInfo &info)
{
    static const int bitRates[5][16] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},   // MPEG-1 I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},      // MPEG-1 II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},       // MPEG-1 III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},      // MPEG-2 I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},           // MPEG-2 II, III
    };
    static const int sampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

    const uint32_t h = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    info.sync = h >> 21;
    info.versionBits = (h >> 19) & 3;
    info.layerBits = (h >> 17) & 3;
    info.protection = (h >> 16) & 1;
    info.bitRateIndex = (h >> 12) & 15;
    info.sampleRateIndex = (h >> 10) & 3;
    info.padding = (h >> 9) & 1;
    info.privateBit = (h >> 8) & 1;
    info.channelMode = (h >> 6) & 3;
    info.modeExtension = (h >> 4) & 3;
    info.bit3 = (h >> 3) & 1;
    info.bit2 = (h >> 2) & 1;
    info.emphasis = h & 3;
    // Keeps unusable values away from the tables: sample rate index 3 would read past its row, and
    // bit rate index 0 would give a rate of zero.
    if (info.sync != 2047 || info.versionBits == 1 || info.layerBits == 0 || info.bitRateIndex == 0
        || info.bitRateIndex == 15 || info.sampleRateIndex == 3)
        return 0;

    info.version = info.versionBits == 3 ? 1 : info.versionBits == 2 ? 2 : 3;
    const int layer = 4 - int(info.layerBits);
    const int table = info.version == 1 ? layer - 1 : (layer == 1 ? 3 : 4);
    info.bitRate = bitRates[table][info.bitRateIndex];
    info.sampleRate = sampleRates[info.version - 1][info.sampleRateIndex];
    const int samples = layer == 1 ? 384 : (layer == 2 || info.version == 1) ? 1152 : 576;
    info.frameLength = int(info.padding) + (samples / 8) * info.bitRate * 1000 / info.sampleRate;
    info.msPerFrame = float(samples * 1000.0 / info.sampleRate);
    info.channels = info.channelMode == 3 ? 1 : 2;
    info.valid = 1;
    return 1;
}

void Tb3File::clear()
{
    m_slots.clear();
    m_header = BookHeader();
    std::memset(m_block, 0, sizeof m_block);
    m_frame = FrameInfo();
    currentSentence = 0;
}

QString Tb3File::text1Html(int i) const
{
    return fromGbk(m_slots.at(size_t(i)).text1Html);
}

QString Tb3File::text2Html(int i) const
{
    return fromGbk(m_slots.at(size_t(i)).text2Html);
}

QString Tb3File::text1Plain(int i) const
{
    return fromGbk(m_slots.at(size_t(i)).text1Plain);
}

SentenceSpan AudioSpan(const Tb3File &book, int i)
{
    const FrameInfo &fi = book.frameInfo();
    const auto &entries = book.sentences();
    const uint32_t R = uint32_t(fi.bitRate);
    const uint32_t F = uint32_t(fi.frameLength);
    if (F == 0 || R == 0 || i < 0 || size_t(i) >= entries.size())
        return {};
    const uint32_t t = entries[size_t(i)].sentenceTime;
    // Milliseconds times kbit/s are bits, so dividing by 8 gives bytes: time 500 at 128 kbit/s is
    // 5000 ms or 80000 bytes.
    const uint32_t s = (t * 10u * R) / 8u;
    // Moves on to the next multiple of F, by a whole frame if s already is one: with F 417, 80000
    // becomes 80064 and 0 becomes 417.
    const uint32_t S = s + F - (s % F);
    SentenceSpan span;
    span.offset = book.header().audioOffset + S;
    if (size_t(i) + 1 < entries.size()) {
        // The span lasts until the next sentence starts: times 500 and 800 give 3000 ms, 48000
        // bytes rounded up to 48372, and 3 seconds.
        const uint32_t d = entries[size_t(i) + 1].sentenceTime * 10u - t * 10u;
        const uint32_t l = (d * R) / 8u;
        span.length = l + F - (l % F);
        span.seconds = d / 1000u;
    } else {
        // The last sentence has no successor, so its length is taken from audioEnd, counted from
        // the audio offset like S, and its seconds from that length.
        const uint32_t l = book.audioEnd() - S;
        span.length = l + F - (l % F);
        span.seconds = (span.length * 8u) / (R * 1000u);
    }
    return span;
}
