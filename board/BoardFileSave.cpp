// Writing a board or note file.
#include "board/BoardFile.h"

#include "board/PageMgr.h"
#include "board/Work.h"
#include "platform/ProgramLauncher.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <climits>

namespace {
const char RecordingName[] = "Rec.wav";

// One "tmp/" file as a record: its name, then its bytes as a QByteArray, an empty file
// as a null array. False when it cannot be read whole.
bool writeRecord(QDataStream &out, const QString &folder, const QString &name)
{
    QFile file(folder + name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A file larger than a record can say is not read either.
    if (file.error() != QFileDevice::NoError || file.size() > INT_MAX || bytes.size() < file.size())
        return false;
    out << name;
    if (bytes.isEmpty())
        out << quint32(0xFFFFFFFFu);
    else
        out << bytes;
    return true;
}
}

int BoardFile::saveFailed(int code) const
{
    qDebug("[end savefile] error");
    return code;
}

// The converter puts the note pages into the presentation itself; answers whether it
// ran to a good end.
bool BoardFile::handToPresentation(const QString &path) const
{
    const QString document = besideFile(path, m_officeSuffix);
    const int exitCode = ProgramLauncher::run(QStringLiteral("inputppt.exe"), {document});
    if (exitCode != 0) {
        qWarning("inputppt.exe did not take the notes of %s (%d); they are kept as a note file",
                 qPrintable(document), exitCode);
        return false;
    }
    return true;
}

int BoardFile::save(const QString &path)
{
    qDebug("[begin savefile]");
    // A board whose files did not all come out of its file is never written.
    if (!waitForUnpack())
        return saveFailed(Failed);
    // Only the open file itself can be already up to date; any other path gets the board.
    if (!m_pages->isModified() && path == m_currentFile && QFileInfo::exists(path)) {
        qDebug("[end savefile] successed");
        return 0;
    }

    // The board file replaces the previous one only once it is whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveFailed(file.error() != QFileDevice::NoError ? int(file.error())
                                                               : int(QFileDevice::OpenError));
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_4_4);
    out.setByteOrder(QDataStream::BigEndian);
    const int magic = boardFileMagic(path);
    out << qint32(magic) << qint16(FileVersion);
    if (magic == NoteMagic)
        out << m_officeSuffix;

    if (m_pages->isCurrentPageChanged()) {
        m_pages->takeWriteCopies();
        if (!m_pages->hasBackgroundPicture())
            m_pages->saveBackground();
        m_pages->snapshot(1);
        // The teacher stays on the page with its items.
        const int error = m_pages->flushPage(m_pages->currentIndex(), false);
        if (error != 0)
            return saveFailed(error);
    }
    // Every picture of the board is whole on disk before "tmp/" is listed.
    m_pages->waitForPictures();

    Work *history = m_pages->history();
    const QString folder = QStringLiteral("%1tmp/").arg(m_workDir);
    const bool recorded = QFile::exists(folder + QLatin1String(RecordingName));
    if (isPowerPointSuffix(m_officeSuffix) && !recorded && handToPresentation(path)) {
        // The presentation holds the notes now; a note file left beside it would be
        // older than the presentation.
        file.cancelWriting();
        if (QFileInfo::exists(path))
            QFile::remove(path);
        m_pages->setSavedHistorySize(history->count());
        qDebug("[end savefile] successed");
        return 0;
    }

    history->write(out);
    const int savedSize = history->count();
    out << qint32(m_pages->pageCount()) << qint32(m_pages->nextPageId());
    out << quint32(m_pages->pageCount());
    for (int i = 0; i < m_pages->pageCount(); ++i)
        out << m_pages->page(i)->fileName();

    const QStringList names = boardFileEntries(folder, magic == NoteMagic);
    out << qint32(names.size());
    for (const QString &name : names) {
        if (!writeRecord(out, folder, name)) {
            qWarning("board file not written: %s%s cannot be read", qPrintable(folder), qPrintable(name));
            return saveFailed(Failed);
        }
    }
    if (out.status() != QDataStream::Ok)
        file.cancelWriting();
    if (!file.commit())
        return saveFailed(file.error() != QFileDevice::NoError ? int(file.error())
                                                               : int(QFileDevice::WriteError));

    if (recorded)
        QFile::copy(folder + QLatin1String(RecordingName), besideFile(path, QStringLiteral("wav")));
    // Counted as saved only now: a failed save still asks before the board is closed.
    m_pages->setSavedHistorySize(savedSize);
    m_currentFile = path;
    qDebug("[end savefile] successed");
    return 0;
}
