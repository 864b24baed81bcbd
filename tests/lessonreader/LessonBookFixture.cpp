/*
 * Lays out a lesson book in memory: header, 32-byte sentence records, texts, a block, then audio.
 * The key is XORed in last, before the audio is appended, so texts carry two XOR layers and audio
 * none.
 */
#include "LessonBookFixture.h"

namespace LessonBookFixture {

namespace {
void put32(QByteArray &bytes, int at, uint32_t v)
{
    // Low byte first: 0x3300 is stored as 00 33 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}
}

void scramble(QByteArray &bytes, int from, int to, const QByteArray &key)
{
    // The key index follows the absolute offset, so a second pass over the same range restores it;
    // the key must not be empty.
    for (int o = from; o < to && o < bytes.size(); ++o)
        bytes[o] = char(bytes[o] ^ key[o % key.size()]);
}

QByteArray write(const Book &book, const QByteArray &key)
{
    const int n = book.sentences.size();
    const uint32_t tableEnd = 24 + 32 * uint32_t(n);
    // With textStart 0, two sentences put the texts at 24 + 64 = 88.
    uint32_t textAt = book.textStart ? book.textStart : tableEnd;
    QByteArray bytes(int(book.audioOffset), '\0');
    put32(bytes, 8, book.countField == 0xFFFFFFFFu ? uint32_t(n) : book.countField);
    put32(bytes, 12, 0x3300u | book.textKey);
    put32(bytes, 16, book.blockOffset);
    put32(bytes, 20, book.audioOffset);
    for (int i = 0; i < n; ++i) {
        const Sentence &s = book.sentences[i];
        const int rec = 24 + 32 * i;
        put32(bytes, rec, uint32_t(s.parentLink));
        put32(bytes, rec + 4, uint32_t(s.lowerLink));
        put32(bytes, rec + 8, uint32_t(s.sameLevelLink));
        put32(bytes, rec + 12, uint32_t(s.nextSiblingLink));
        put32(bytes, rec + 16, s.time);
        put32(bytes, rec + 20, textAt);
        // A storedLength1 of zero or more replaces only the recorded length; the text written
        // keeps its real size.
        put32(bytes, rec + 24, s.storedLength1 >= 0 ? uint32_t(s.storedLength1) : uint32_t(s.text1.size()));
        put32(bytes, rec + 28, uint32_t(s.text2.size()));
        const QByteArray texts = s.text1 + s.text2;
        if (textAt + uint32_t(texts.size()) > book.blockOffset)
            bytes.resize(int(textAt) + texts.size());
        for (int k = 0; k < texts.size(); ++k)
            bytes[int(textAt) + k] = char(texts[k] ^ book.textKey);
        textAt += uint32_t(texts.size());
    }
    if (bytes.size() < int(book.blockOffset + 20))
        bytes.resize(int(book.blockOffset + 20));
    put32(bytes, int(book.blockOffset) + 4, book.audioEnd ? book.audioEnd : uint32_t(book.audio.size()));
    scramble(bytes, 0, int(book.audioOffset), key);
    bytes.resize(int(book.audioOffset));
    return bytes + book.audio;
}

}
