// The pictures of a page: background, view, thumbnail and strip snapshot. They are
// turned into QImages here, on the GUI thread, and saved by the picture thread.
#include "board/PageMgr.h"

#include "board/MessageBoxCount.h"
#include "board/MyPageBrowse.h"
#include "board/SavePixmapThreah.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

QString PageMgr::picturePath(const QString &pattern, int pageId) const
{
    return QStringLiteral("%1tmp/").arg(m_workDir) + pattern.arg(pageId);
}

QImage PageMgr::scaledLayer(const QImage &layer, int width, int height) const
{
    if (layer.isNull() || width <= 0 || height <= 0)
        return QImage();
    return layer.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void PageMgr::snapshot(int kind)
{
    const int id = currentPageId();
    const int edits = m_history->countPageEdits(id);
    // A page whose render is still on its way shows its kept picture: the same pixels.
    const QImage layer = kind == 3 || edits < 1 ? m_canvas->background().toImage()
                         : m_canvas->renderPending() ? m_canvas->shownPicture()
                                                     : m_canvas->drawingLayer()->toImage();
    const QString name = QStringLiteral("%1tmp/currentpage.%2.%3.png")
                             .arg(m_workDir)
                             .arg(id)
                             .arg(m_now().toString(QStringLiteral("hhmmss")));
    // The strip shows the file, so give the picture its moment to reach the disk.
    if (m_pictureSaver->enqueue(scaledLayer(layer, 100, 100), name))
        m_pictureSaver->waitUntilSaved(name, m_snapshotPauseMs);
    // A snapshot that could not be written leaves the strip its previous picture; the
    // failure is reported with the other pictures'.
    if (m_pictureSaver->failedPaths().contains(name))
        return;
    if (m_strip)
        m_strip->SetModel(name, m_currentIndex, kind);
}

void PageMgr::saveBackground()
{
    m_pictureSaver->enqueue(m_canvas->background().toImage(),
                            picturePath(QStringLiteral("background%1.png"), currentPageId()));
}

void PageMgr::saveViews()
{
    const int id = currentPageId();
    const QImage layer = m_canvas->drawingLayer()->toImage();
    m_pictureSaver->enqueue(scaledLayer(layer, 100, 100), picturePath(QStringLiteral(".%1.png"), id));
    m_pictureSaver->enqueue(scaledLayer(layer, ScreenWidth, ScreenHeight),
                            picturePath(QStringLiteral("backgroundView%1.png"), id));
}

bool PageMgr::hasBackgroundPicture() const
{
    const int id = currentPageId();
    if (m_history->countPageEdits(id) == 0)
        return true;
    const QString path = picturePath(QStringLiteral("background%1.png"), id);
    return QFile::exists(path) || m_pictureSaver->isPending(path);
}

void PageMgr::removePagePictures(int index)
{
    const PageEntry *entry = page(index);
    if (!entry)
        return;
    for (const QString &pattern : {QStringLiteral("background%1.png"), QStringLiteral(".%1.png")}) {
        const QString path = picturePath(pattern, entry->id);
        // A picture still queued would come back after the removal.
        m_pictureSaver->waitUntilSaved(path);
        if (QFile::exists(path))
            QFile::remove(path);
    }
}

bool PageMgr::waitForPictures(int ms)
{
    waitForFiles();
    const bool idle = m_pictureSaver->waitForIdle(ms);
    reportPictureFailures();
    return idle;
}

void PageMgr::reportPictureFailures() const
{
    const QStringList failed = m_pictureSaver->takeFailedPaths();
    if (failed.isEmpty())
        return;
    QStringList names;
    for (const QString &path : failed)
        names << QFileInfo(path).fileName();
    qWarning("page pictures not written: %s", qPrintable(names.join(QStringLiteral(", "))));
    setMessageBoxActive(true);
    PromptService::message(nullptr, QMessageBox::Warning,
                           QCoreApplication::translate("PageMgr", "error"),
                           QCoreApplication::translate(
                               "PageMgr", "Pictures of the pages could not be saved (%1).\n"
                                          "The disk may be full: make room before saving the board.")
                               .arg(names.join(QStringLiteral(", "))));
    setMessageBoxActive(false);
}

void PageMgr::setKeptPictureLimit(int count)
{
    m_keptPictureLimit = qMax(0, count);
    if (int(m_keptPictures.size()) > m_keptPictureLimit)
        m_keptPictures.resize(size_t(m_keptPictureLimit));
}

void PageMgr::keepPicture()
{
    // A page left before its render was in place was not changed (a change waits for
    // the render): the picture it shows is still the one kept for it.
    if (m_canvas->renderPending())
        return;
    const int id = currentPageId();
    forgetPicture(id);
    if (m_keptPictureLimit < 1 || !m_canvas->drawingLayerWhole())
        return;
    // Shares the layer's pixels; the surface replaces its layers rather than paint over
    // them when the next page is shown.
    m_keptPictures.insert(m_keptPictures.begin(),
                          KeptPicture{id, m_history->countPageEdits(id),
                                      m_canvas->drawingLayer()->toImage()});
    if (int(m_keptPictures.size()) > m_keptPictureLimit)
        m_keptPictures.pop_back();
}

void PageMgr::showKeptPicture(int index)
{
    const PageEntry *entry = page(index);
    const QImage kept = entry ? keptPicture(entry->id) : QImage();
    if (!kept.isNull())
        m_canvas->showPicture(kept);
}

QImage PageMgr::keptPicture(int pageId)
{
    for (auto it = m_keptPictures.begin(); it != m_keptPictures.end(); ++it) {
        if (it->pageId != pageId)
            continue;
        if (it->edits == m_history->countPageEdits(pageId))
            return it->picture;
        m_keptPictures.erase(it);
        return QImage();
    }
    return QImage();
}

void PageMgr::forgetPicture(int pageId)
{
    for (auto it = m_keptPictures.begin(); it != m_keptPictures.end(); ++it) {
        if (it->pageId == pageId) {
            m_keptPictures.erase(it);
            return;
        }
    }
}
