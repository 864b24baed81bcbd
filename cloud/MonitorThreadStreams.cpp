/*
 * Converts lists of texts to and from the QDataStream form kept in the segments: a big-endian
 * 32-bit count, then for each text its length in bytes and its UTF-16 units. A list holding just
 * "ab" takes 12 bytes: count 1, length 4, two units. SegmentReader checks each length against the
 * bytes left before it moves on, and the readers turn its first failure into an empty result.
 */
#include "cloud/MonitorThread.h"

#include <QBuffer>
#include <QDataStream>
#include <QtEndian>

namespace {

// Reads the data-stream forms of texts from bytes that anybody may have written.
class SegmentReader
{
public:
    // A null pointer or a negative size leaves nothing to read, so the first count fails.
    SegmentReader(const char *bytes, int size) : m_bytes(bytes), m_left(bytes ? qMax(size, 0) : 0) {}

    int left() const { return m_left; }

    bool count(quint32 *value)
    {
        if (m_left < 4)
            return false;
        *value = qFromBigEndian<quint32>(m_bytes);
        skip(4);
        return true;
    }

    bool text(QString *text)
    {
        quint32 length = 0;
        if (!count(&length))
            return false;
        // This length marks a null text; a length of 0 gives an empty, non-null one.
        if (length == 0xffffffffu) {
            *text = QString();
            return true;
        }
        if (length % 2 != 0 || length > quint32(m_left))
            return false;
        const int units = int(length / 2);
        QString read(units, Qt::Uninitialized);
        for (int i = 0; i < units; ++i)
            read[i] = QChar(qFromBigEndian<quint16>(m_bytes + 2 * i));
        skip(int(length));
        *text = units == 0 ? QStringLiteral("") : read;
        return true;
    }

private:
    void skip(int bytes)
    {
        m_bytes += bytes;
        m_left -= bytes;
    }

    const char *m_bytes;
    int m_left;
};

}

QStringList MonitorThread::readTextList(const char *bytes, int size)
{
    SegmentReader reader(bytes, size);
    // In a 100-byte segment 96 bytes follow the count, so at most 24 texts are accepted.
    quint32 count = 0;
    // Every text takes at least its four length bytes: a larger count is damage.
    if (!reader.count(&count) || count > quint32(reader.left() / 4))
        return QStringList();
    QStringList texts;
    texts.reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        QString text;
        if (!reader.text(&text))
            return QStringList();
        texts << text;
    }
    return texts;
}

QString MonitorThread::readText(const char *bytes, int size)
{
    SegmentReader reader(bytes, size);
    QString text;
    if (!reader.text(&text))
        return QString();
    return text;
}

QByteArray MonitorThread::textListBytes(const QStringList &texts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream << texts;
    return bytes;
}
