/*
 * Decides, without any window, what a sentence label says, where the keys lead, how long a
 * recording is and which books a folder offers. Navigation rests on navMask: its bits enable the
 * window's buttons and also gate navigationTarget, so the two agree. readBookList passes raw lines
 * through listLineName and keeps the paths that exist; failures come back as empty results.
 */
#include "lessonreader/LumaretRules.h"

#include "lessonreader/Tb3File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace LumaretRules {

// Each '/' toggles skipping and the opening one leaves a space, so "go/v./home" becomes "go home";
// an unclosed '/' drops the rest. Scanning bytes works because a GBK trail byte is at least 0x40
// and so cannot be '/'.
QString sentenceLabel(const QByteArray &plainText)
{
    QByteArray label;
    label.reserve(plainText.size());
    bool skipping = false;
    for (const char c : plainText) {
        if (c == '\0')
            break;
        if (c == '/') {
            if (!skipping)
                label.append(' ');
            skipping = !skipping;
            continue;
        }
        if (!skipping)
            label.append(c);
    }
    return QTextCodec::codecForName("GBK")->toUnicode(label);
}

namespace {
bool isLink(int link, int count)
{
    return link >= 0 && link < count;
}
}

uint16_t navMask(const Tb3File &book, int current)
{
    const auto &entries = book.sentences();
    const int count = int(entries.size());
    if (current < 0 || current >= count)
        return 0;
    const SentenceSlot &s = entries[size_t(current)];
    uint16_t mask = 0;
    if (current > 0)
        mask |= 1;
    if (current < count - 1)
        mask |= 2;
    if (isLink(s.sameLevel, count))
        mask |= 4;
    if (isLink(s.nextSibling, count))
        mask |= 8;
    if (isLink(s.parent, count))
        mask |= 16;
    if (isLink(s.lower, count))
        mask |= 32;
    return mask;
}

int navigationTarget(const Tb3File &book, int current, int key)
{
    // Key 2 tests bit 0 and key 7 bit 5, so key must be at least 2. An out-of-range current has
    // mask 0 and ends here, before it is used as an index.
    if (!(navMask(book, current) & (1u << (key - 2))))
        return -1;
    const SentenceSlot &s = book.sentences()[size_t(current)];
    switch (key) {
    case 2: return current - 1;
    case 3: return current + 1;
    case 4: return s.sameLevel;
    case 5: return s.nextSibling;
    case 6: return s.parent;
    case 7: return s.lower;
    default: return -1;
    }
}

int nextDisplayMode(int mode)
{
    return mode >= ChineseOnly ? BothTexts : mode + 1;
}

uint32_t followRecordLength(uint32_t seconds)
{
    // Widened first, since 21846 seconds or more would overflow 32 bits. 30 seconds give 5898240
    // bytes, exactly the buffer; longer sentences are cut to it.
    const uint64_t bytes = uint64_t(seconds) * RecordBytesPerSecond;
    return uint32_t(qMin<uint64_t>(bytes, RecordBufferBytes));
}

QString bookFolder(const QString &argument)
{
    QString folder = argument;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder;
}

QString listLineName(const QByteArray &line)
{
    // A line too short to hold its own line end names nothing.
    if (line.size() < 2)
        return QString();
    QByteArray bytes = line;
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.isEmpty())
        return QString();
    QTextCodec::ConverterState state;
    QString name = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // Bytes that are not valid UTF-8 are decoded again as GBK.
    if (state.invalidChars > 0)
        name = QTextCodec::codecForName("GBK")->toUnicode(bytes);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1String("..")))
        return QString();
    return name;
}

namespace {
QString lastComponent(const QString &folder)
{
    QString f = folder;
    // Without this, "books/unit1/" would give an empty name instead of "unit1".
    while (f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f.section(QLatin1Char('/'), -1);
}
}

QStringList readBookList(const QString &folder)
{
    QStringList books;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return books;
    QFile list(QStringLiteral("%1/%2.txt").arg(folder, lastComponent(folder)));
    if (!list.open(QIODevice::ReadOnly))
        return books;
    while (!list.atEnd()) {
        const QString name = listLineName(list.readLine(1024));
        if (name.isEmpty())
            continue;
        const QString path = QStringLiteral("%1/%2.cvs").arg(folder, name);
        if (QFileInfo(path).isFile())
            books << path;
    }
    return books;
}

QString coverPicturePath(const QString &folder)
{
    const QString name = lastComponent(folder) + QStringLiteral(".JPG");
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return exact;
    // Books come from a system that does not tell letter case apart.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString &file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + file;
    }
    return QString();
}

QString bookTitle(const QString &path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    // left() with a negative count returns the whole string, so qMax makes names under four
    // characters empty.
    return name.left(qMax(0, name.size() - 4));
}

}
