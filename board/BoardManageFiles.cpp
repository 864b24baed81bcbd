// The board controller's file opening, the dictionary look-up and the replay step.
#include "board/BoardManage.h"

#include "board/BoardFile.h"
#include "board/ItemTypeCodes.h"
#include "board/MessageBoxCount.h"
#include "board/OfficeExport.h"
#include "board/Widget.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/ezPaint.h"
#include "board/ezReview.h"
#include "board/prepareTmpFolder.h"
#include "items/ezPaint_richText.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "platform/SharedSegment.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSharedMemory>

#include <algorithm>
#include <cstring>

namespace {
// Opening a file can ask a question; a second open meanwhile must not ask again.
int BoardManageOpenDepth = 0;

// The match is case-sensitive and expects the suffix without its dot: "pptx" matches, ".pptx" does
// not.
bool boardManageIsPresentation(const QString &suffix)
{
    static const QStringList suffixes{QStringLiteral("ppt"), QStringLiteral("pptx"),
                                      QStringLiteral("pps"), QStringLiteral("pot")};
    return suffixes.contains(suffix);
}

bool boardManageIsTextDocument(const QString &suffix)
{
    static const QStringList suffixes{QStringLiteral("doc"), QStringLiteral("docx"),
                                      QStringLiteral("dot")};
    return suffixes.contains(suffix);
}
}

// Gives room for two bytes per character or for the encoded text and a closing zero, whichever is
// more. Ten characters in 10 bytes give max(20, 11) = 20; five characters in 15 bytes give max(10,
// 16) = 16; empty text gives 1.
int dictionarySegmentSize(const QString &text, int encodedBytes)
{
    return std::max(2 * int(text.size()), encodedBytes + 1);
}

int BoardManage::openFile(const QString &path)
{
    // An outer open sees depth 1 and may ask about the note file. One that starts while that
    // question is on screen sees 2 and goes on without asking.
    ++BoardManageOpenDepth;
    const int result = openFileOnce(path);
    BoardManageOpenDepth = 0;
    return result;
}

int BoardManage::openFileOnce(const QString &path)
{
    // Without a dot lastIndexOf gives -1, so the whole path counts as the suffix.
    QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
    if (suffix == QLatin1String("wb") || suffix == QLatin1String("wbb")) {
        const int result = m_boardFile->load(path);
        // The office suffix is cleared after a load that worked; a failed one leaves it as it was.
        if (result != BoardFile::Failed)
            m_boardFile->setOfficeSuffix(QString());
        return result;
    }

    // The note file lies beside the document under the same name: "lesson.pptx" gives
    // "lesson.wbm". A path that is already a note gives itself.
    const QString notePath = path.left(path.size() - suffix.size()) + QStringLiteral("wbm");
    QString documentPath = path;
    if (suffix == QLatin1String("wbm")) {
        // When the note itself is opened, its document is looked up and exported in its place, and
        // the suffix is taken again from that document. No question is asked on this path.
        documentPath = m_boardFile->noteDocumentPath(path);
        if (documentPath.isEmpty()) {
            qWarning() << "[BoardManage] not a note file:" << path;
            return BoardFile::Failed;
        }
        suffix = QFileInfo(documentPath).suffix();
    } else if (BoardManageOpenDepth == 1 && QFileInfo::exists(notePath)) {
        setMessageBoxActive(true);
        const QMessageBox::StandardButton answer = PromptService::message(
            m_owner, QMessageBox::Question, Widget::tr("look out"),
            Widget::tr("You have note file\nYes:load\nNo:Create new file to cover\nload or not?"),
            QMessageBox::Yes | QMessageBox::No);
        setMessageBoxActive(false);
        // No deletes the old note at once, before the document is imported. Yes leaves it for
        // loadNote.
        if (answer == QMessageBox::No)
            QFile::remove(notePath);
    }

    // An office document is known by its note path, so opening either the document or its note
    // again stops here, before the work folder is touched.
    if (notePath == m_boardFile->currentFile())
        return BoardFile::AlreadyOpen;
    // The open board's pages live in "tmp/": a note that cannot be read must not cost them.
    if (QFileInfo::exists(notePath) && !m_boardFile->noteFileIsWhole(notePath)) {
        qWarning() << "[BoardManage] the note file is damaged and was not opened:" << notePath;
        return BoardFile::Failed;
    }

    // The checks that can refuse the file have to stay above this line, because the open board's
    // pages are in the folder prepared here.
    prepareTmpFolder(WorkDirPath);
    repaintOwner();
    // A document with any other suffix is not exported and goes straight on to the import.
    if (boardManageIsPresentation(suffix))
        m_officeExport->run(OfficeExport::Presentation, documentPath, 1);
    else if (boardManageIsTextDocument(suffix))
        m_officeExport->run(OfficeExport::TextDocument, documentPath, 1);

    repaintOwner();
    if (m_owner)
        m_owner->setCursor(Qt::BusyCursor);
    m_boardFile->setOfficeSuffix(suffix);
    // The order matters: the export has run, its pages are imported and counted, and the note is
    // loaded last, on top of them.
    m_boardFile->setOfficePageCount(m_boardFile->importOfficePages(0));
    const int result = m_boardFile->loadNote(notePath);
    if (m_owner)
        m_owner->setCursor(Qt::ArrowCursor);
    return result;
}

void BoardManage::lookUpWord()
{
    ezPaint *item = m_store->selection();
    if (!item || (item->typeCode() != TextBoxType && item->typeCode() != 432))
        return;
    QString text;
    // A rich text item gives its text without markup; other items give their content string.
    if (auto *rich = dynamic_cast<ezPaint_richText *>(item))
        text = rich->plainText();
    else
        text = itemContentString(item);

    // The segment is filled before the program starts, which reads it at once.
    if (!m_dictSegment)
        m_dictSegment = std::make_unique<QSharedMemory>(SharedSegment::key(QStringLiteral("vantrel_dict")));
    // A segment keeps the size it was created with, so the old one is let go and a new one made to
    // fit this text.
    if (m_dictSegment->isAttached())
        m_dictSegment->detach();
    const QByteArray bytes = text.toLocal8Bit();
    const int size = dictionarySegmentSize(text, bytes.size());
    if (!SharedSegment::create(*m_dictSegment, size)) {
        qWarning() << "[BoardManage] no dictionary segment:" << m_dictSegment->errorString();
        return;
    }
    m_dictSegment->lock();
    auto *data = static_cast<char *>(m_dictSegment->data());
    // The segment may be larger than asked for, so its real size is cleared. The copy below stops
    // at size - 1, which leaves at least one zero after the text.
    std::memset(data, 0, size_t(m_dictSegment->size()));
    std::memcpy(data, bytes.constData(), size_t(std::min<int>(bytes.size(), size - 1)));
    m_dictSegment->unlock();

    // A dictionary already open picks the new text up from the segment.
    if (!m_dictThread.isRunning() && !m_dictThread.programRunning())
        m_dictThread.launch();
}

// Returns the whole segment, with the zeros after the text, as a copy made under the lock. Without
// an attached segment the result is empty.
QByteArray BoardManage::dictionaryBytes() const
{
    if (!m_dictSegment || !m_dictSegment->isAttached())
        return QByteArray();
    m_dictSegment->lock();
    const QByteArray bytes(static_cast<const char *>(m_dictSegment->constData()),
                           m_dictSegment->size());
    m_dictSegment->unlock();
    return bytes;
}

void BoardManage::replayStep(int *ids, Work::action op, bool state)
{
    // With state set, a null ids or the flag already up, there is nothing to step and the call
    // just redraws the canvas.
    if (!state && !ReplayStepDone.load() && ids) {
        const QVector<int> &list = Work::itemsAt(ids);
        // An item whose replay never ends must not hold the board.
        int rounds = 0;
        // The body runs at least once and at most 100000 times. An empty list is done after one
        // round; at the limit the flag stays down, so a later call steps again.
        do {
            bool done = true;
            for (int id : list) {
                ezPaint *item = m_store->itemAt(id);
                if (item)
                    done = item->replayStep(int(op));
            }
            ReplayStepDone.store(done);
        } while (!ReplayStepDone.load() && ++rounds < 100000);
    }
    m_canvas->redraw(true);
}
