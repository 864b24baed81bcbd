// Reading a board or note file. The file is read through once to check it before the
// open board is given up; then the history read with it is taken over and its records
// unpacked into "tmp/".
#include "board/BoardFile.h"

#include "board/BoardReadFile.h"
#include "board/BoardUnpacker.h"
#include "board/MessageBoxCount.h"
#include "board/MyPageBrowse.h"
#include "board/PageMgr.h"
#include "board/RecordStream.h"
#include "board/Work.h"
#include "board/ezItemStore.h"
#include "board/prepareTmpFolder.h"
#include "platform/LargeImage.h"
#include "platform/PromptService.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QVector>
#include <QtDebug>

#include <future>
#include <memory>

namespace {
enum IndexResult { IndexRead = 0, WrongMagic, NewerVersion, Damaged };

const int VersionBits = 0xfff;
const qint64 PageCopyChunk = 1 << 20;

void showWarning(const char *text)
{
    setMessageBoxActive(true);
    PromptService::message(nullptr, QMessageBox::Warning,
                           QCoreApplication::translate("BoardFile", "error"),
                           QCoreApplication::translate("BoardFile", text));
    setMessageBoxActive(false);
}

void reportRefused(int result)
{
    if (result == WrongMagic)
        showWarning("Can not open the file!\nMay not be the supporttype!");
    else if (result == NewerVersion)
        showWarning("Can not open the file!\nThis is the higher version file ,please update software!");
    else
        showWarning("Can not open the file!\nThe file is damaged!");
}

// The files of the pages after the first one: their page files and page pictures. The
// rest (the first page's files, the strip's snapshots, the recording) is needed at once.
bool belongsToAnotherPage(const QString &name, int firstPageId)
{
    static const QRegularExpression pageFile(
        QStringLiteral("^(?:\\.(\\d+)\\.tpg|background(\\d+)\\.png|backgroundView(\\d+)\\.png|\\.(\\d+)\\.png)$"));
    const QRegularExpressionMatch match = pageFile.match(name);
    if (!match.hasMatch())
        return false;
    for (int group = 1; group <= 4; ++group) {
        if (match.capturedLength(group) > 0)
            return match.captured(group) != QString::number(firstPageId);
    }
    return false;
}

// A screen-size picture decoded into memory the system can map in large pages: mapping
// 8 MB a small page at a time, as it is first written, costs more here than decoding.
QImage boardFileDecodeScreenPicture(const QByteArray &png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    QImage picture = LargeImage::make(reader.size(), reader.imageFormat());
    if (!reader.read(&picture))
        return QImage();
    return picture;
}
}

struct BoardFile::Index
{
    struct Record
    {
        QString name;
        qint64 offset = 0;
        qint64 length = 0;   // -1: an empty file
    };

    int version = 0;
    QString officeSuffix;
    // Read once, while the file is checked; the board takes it over when unpacked.
    std::unique_ptr<Work> history = std::make_unique<Work>();
    int pageCount = 0;
    int nextPageId = 0;
    QStringList names;
    QVector<Record> records;
};

int BoardFile::readIndex(QIODevice &file, bool note, Index &index) const
{
    QDataStream in(&file);
    prepareStream(in);
    qint32 magic = 0;
    qint16 version = 0;
    in >> magic >> version;
    if (magic != (note ? NoteMagic : BoardMagic))
        return WrongMagic;
    index.version = quint16(version);
    if ((index.version & VersionBits) > FileVersion)
        return NewerVersion;
    if (note && (!readBoardString(in, index.officeSuffix)
                 || (!index.officeSuffix.isEmpty() && !isPlainSuffix(index.officeSuffix))))
        return Damaged;

    index.history->read(in);
    qint32 pageCount = 0;
    qint32 nextPageId = 0;
    quint32 nameCount = 0;
    in >> pageCount >> nextPageId >> nameCount;
    // Every name takes at least its length word.
    if (in.status() != QDataStream::Ok || pageCount < 1 || nameCount < quint32(pageCount)
        || qint64(nameCount) * 4 > file.bytesAvailable()
        || nextPageId > PageEntry::MaxPageId)
        return Damaged;
    index.pageCount = pageCount;
    index.nextPageId = nextPageId;
    for (quint32 i = 0; i < nameCount; ++i) {
        QString name;
        if (!readBoardString(in, name))
            return Damaged;
        if (int(i) < pageCount
            && (!PageEntry::isPlainFileName(name) || PageEntry::idOfName(name) < 0))
            return Damaged;
        index.names << name;
    }
    qint32 fileCount = 0;
    in >> fileCount;   // not needed: the records run to the end of the file
    if (in.status() != QDataStream::Ok)
        return Damaged;

    while (!in.atEnd()) {
        Index::Record record;
        qint32 length = 0;
        if (!readBoardString(in, record.name) || !PageEntry::isPlainFileName(record.name))
            return Damaged;
        in >> length;
        if (in.status() != QDataStream::Ok || length < -1 || length > file.bytesAvailable())
            return Damaged;
        record.offset = file.pos();
        record.length = length;
        if (length > 0 && !file.seek(record.offset + length))
            return Damaged;
        index.records << record;
    }
    return IndexRead;
}

bool BoardFile::unpackRecord(QIODevice &file, const QString &target, qint64 offset, qint64 length) const
{
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (length <= 0)
        return true;
    if (!file.seek(offset))
        return false;
    QByteArray chunk;
    for (qint64 left = length; left > 0;) {
        chunk = file.read(qMin(left, PageCopyChunk));
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
        left -= chunk.size();
    }
    return true;
}

int BoardFile::unpack(QIODevice &file, Index &index, bool note, const QStringList &later)
{
    m_pages->history()->takeRecords(*index.history);
    m_pages->setSavedHistorySize(m_pages->history()->count());

    for (const Index::Record &record : index.records) {
        if (later.contains(record.name))
            continue;
        const QString target = QStringLiteral("%1tmp/%2").arg(m_workDir, record.name);
        if (note)
            qDebug().noquote() << "breakdown Temp file:" << target;
        else if (target.contains(QLatin1String("currentpage")))
            m_snapshotFiles << target;
        if (!unpackRecord(file, target, record.offset, record.length)) {
            qWarning("board file record not unpacked: %s", qPrintable(target));
            return Failed;
        }
    }
    return 0;
}

// A current board with much in its other pages shows the first page once that page's
// files are out; the other pages' files follow on the unpacker's thread, started once
// that page is shown, and everything that needs them waits for it.
bool BoardFile::unpackFirstPage(QIODevice &file, Index &index, const QString &path)
{
    QStringList later;
    QVector<BoardUnpacker::Record> laterRecords;
    if (index.version == FileVersion && !index.names.isEmpty()) {
        PageEntry first(index.names.first(), m_workDir, false);
        first.keepFile();
        qint64 bytes = 0;
        for (const Index::Record &record : index.records) {
            if (!belongsToAnotherPage(record.name, first.id))
                continue;
            later << record.name;
            laterRecords.append({record.name, record.offset, record.length});
            bytes += qMax<qint64>(record.length, 0);
        }
        if (bytes <= m_backgroundUnpackBytes) {
            later.clear();
            laterRecords.clear();
        }
    }
    if (unpack(file, index, false, later) != 0)
        return false;
    if (laterRecords.isEmpty())
        return true;
    m_unpacker = std::make_unique<BoardUnpacker>(path, QStringLiteral("%1tmp/").arg(m_workDir),
                                                 laterRecords);
    BoardUnpacker *unpacker = m_unpacker.get();
    QObject::connect(unpacker, &QThread::finished, unpacker,
                     [this, unpacker] { unpackFinished(unpacker); }, Qt::QueuedConnection);
    m_pages->setFilesPending([unpacker] { unpacker->finish(); });
    return true;
}

bool BoardFile::waitForUnpack()
{
    if (!m_unpacker)
        return true;
    BoardUnpacker *unpacker = m_unpacker.get();
    unpacker->finish();
    const bool whole = !unpacker->failed();
    unpackFinished(unpacker);
    return whole;
}

// A board whose files did not all come out is given up the way a failed load gives it
// up: said so, and a new board in its place, so it can never be saved without them.
void BoardFile::unpackFinished(BoardUnpacker *unpacker)
{
    if (m_unpacker.get() != unpacker)
        return;
    const bool failed = unpacker->failed();
    // This may run inside the unpacker's own queued call: it goes once that is over.
    m_unpacker.release()->deleteLater();
    m_pages->setFilesPending(nullptr);
    if (!failed)
        return;
    qDebug("[end loadfile] error");
    reportRefused(Damaged);
    reset();
}

void BoardFile::takeRecording(const QString &path) const
{
    const QString recording = besideFile(path, QStringLiteral("wav"));
    if (QFileInfo::exists(recording))
        QFile::copy(recording, QStringLiteral("%1tmp/Rec.wav").arg(m_workDir));
}

void BoardFile::showSnapshots() const
{
    MyPageBrowse *strip = m_pages->pageStrip();
    if (!strip)
        return;
    for (int k = 0; k < m_snapshotFiles.size(); ++k)
        strip->SetModel(m_snapshotFiles.at(k), k, 0);
}

// The background picture of the first page, decoded on its own thread from the record
// that becomes "tmp/background<id>.png"; not valid when the board has none.
std::shared_future<QImage> BoardFile::decodeFirstBackground(QIODevice &file, const Index &index) const
{
    // Older boards have their pages converted after unpacking.
    if (index.version != FileVersion || index.names.isEmpty())
        return {};
    PageEntry first(index.names.first(), m_workDir, false);
    first.keepFile();
    const QString name = QStringLiteral("background%1.png").arg(first.id);
    // A name written twice ends up as its last record.
    const Index::Record *found = nullptr;
    for (const Index::Record &record : index.records) {
        if (record.name == name)
            found = &record;
    }
    if (!found || found->length <= 0 || !file.seek(found->offset))
        return {};
    const QByteArray bytes = file.read(found->length);
    if (bytes.size() != found->length)
        return {};
    return std::async(std::launch::async, [bytes] { return boardFileDecodeScreenPicture(bytes); }).share();
}

int BoardFile::load(const QString &path)
{
    if (!m_currentFile.isEmpty() && path == m_currentFile)
        return AlreadyOpen;
    qDebug("[begin loadfile]");
    BoardReadFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failed;
    Index index;
    const int read = readIndex(file, false, index);
    if (read != IndexRead) {
        reportRefused(read);
        qDebug("[end loadfile] error");
        return Failed;
    }

    // Page 1's background is decoded from the board file while the open board gives way
    // and the files are unpacked.
    std::shared_future<QImage> background = decodeFirstBackground(file, index);
    // From here on the open board gives way.
    waitForUnpack();
    m_pages->waitForPictures();
    prepareTmpFolder(m_workDir, true);
    m_pages->reset();
    m_upgradedName.clear();
    m_snapshotFiles.clear();
    if (!takePages(file, index, false, path)) {
        removeDiscardedTmpFiles(m_workDir);
        qDebug("[end loadfile] error");
        return Failed;
    }
    m_pages->showPage(0, [&background] { return background.valid() ? background.get() : QImage(); });
    // The other pages come out once page 1 is up, not in its way.
    if (m_unpacker)
        m_unpacker->begin();
    removeDiscardedTmpFiles(m_workDir);
    showSnapshots();
    takeRecording(path);
    m_currentFile = path;
    qDebug("[end loadfile] successed");
    return 0;
}

bool BoardFile::takePages(QIODevice &file, Index &index, bool note, const QString &path)
{
    // A board shows its first page while the others come out in the background.
    const bool unpacked = note ? unpack(file, index, true) == 0 : unpackFirstPage(file, index, path);
    if (!unpacked)
        return false;
    file.close();
    m_pages->setPages(index.pageCount, index.nextPageId, index.names, false);
    if (index.version == FileVersion) {
        m_pages->store()->setRecordFormat(FileVersion);
        return true;
    }
    const int shown = qMin(index.pageCount, 3);
    const int upgraded = note ? upgradeNotePages(index.version, shown, path)
                              : upgradePages(index.version, shown, path);
    if (upgraded == Failed) {
        reportRefused(Damaged);
        return false;
    }
    m_pages->resetView();
    return true;
}

int BoardFile::loadNote(const QString &notePath)
{
    if (!m_currentFile.isEmpty() && notePath == m_currentFile)
        return AlreadyOpen;
    waitForUnpack();
    if (QFileInfo::exists(notePath)) {
        qDebug("[begin loadNoteFile]");
        BoardReadFile file(notePath);
        if (!file.open(QIODevice::ReadOnly))
            return Failed;
        Index index;
        const int read = readIndex(file, true, index);
        if (read != IndexRead) {
            reportRefused(read);
            qDebug("[end loadNoteFile] error");
            return Failed;
        }
        // "tmp/" already holds the pages the converter made of the document.
        m_officeSuffix = index.officeSuffix;
        m_pages->reset();
        m_upgradedName.clear();
        if (!takePages(file, index, true, notePath)) {
            qDebug("[end loadNoteFile] error");
            return Failed;
        }
    } else {
        m_pages->reset();
        if (m_officePageCount < 1) {
            showWarning("Can not note the null officefile!");
            qDebug("[end loadNoteFile] error");
            return Failed;
        }
        // One page per imported office page, ids 0 up.
        QStringList names{QStringLiteral(".0.tpg")};
        Work *history = m_pages->history();
        for (int id = 1; id < m_officePageCount; ++id) {
            names << QStringLiteral(".%1.tpg").arg(id);
            history->record(id, -1, Work::PageCreated, false);
        }
        m_pages->setSavedHistorySize(history->count());
        m_pages->setPages(m_officePageCount, m_officePageCount, names, true);
        m_upgradedName.clear();
    }
    m_pages->setPageMode(m_pages->pageMode() | PageMgr::NoteBoardBit);
    m_pages->showPage(0);
    m_currentFile = notePath;
    takeRecording(notePath);
    return 1;
}

bool BoardFile::noteFileIsWhole(const QString &notePath) const
{
    QFile file(notePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Index index;
    return readIndex(file, true, index) == IndexRead;
}
