#ifndef LESSONBOOKFIXTURE_H
#define LESSONBOOKFIXTURE_H

#include <QByteArray>
#include <QList>

#include <cstdint>

// Lesson books built in the test from the book layout, scrambled with a key the test
// chooses (no book of the field is needed).
namespace LessonBookFixture {

// The key the tests write and read books with.
inline const QByteArray testKey() { return QByteArrayLiteral("TSlesson7"); }

struct Sentence
{
    int32_t parentLink = -1;      // stored file offsets of records, or -1
    int32_t lowerLink = -1;
    int32_t sameLevelLink = -1;
    int32_t nextSiblingLink = -1;
    uint32_t time = 0;            // 10 ms units
    QByteArray text1;
    QByteArray text2;
    int32_t storedLength1 = -1;   // -1: the text's own length
};

struct Book
{
    QList<Sentence> sentences;
    uint32_t countField = 0xFFFFFFFFu;   // all ones: the number of sentences
    uint8_t textKey = 0x5A;
    uint32_t textStart = 0;              // 0: directly after the table
    uint32_t blockOffset = 2000;
    uint32_t audioOffset = 2048;
    uint32_t audioEnd = 0;               // 0: the audio's length
    QByteArray audio;
};

QByteArray write(const Book &book, const QByteArray &key = testKey());
void scramble(QByteArray &bytes, int from, int to, const QByteArray &key = testKey());

}

#endif
