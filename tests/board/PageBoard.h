/*
 * Builds a small working board for tests out of the real store, canvas, history and page manager,
 * with probes as its items. A test draws items by their text, lets the manager switch or add
 * pages, and then compares texts, page ids or the raw page files in "tmp/". The screen size and
 * the item orders are globals, so one board at a time should be alive, and the probe rows must be
 * joined before pages are read back.
 */
#ifndef PAGEBOARD_H
#define PAGEBOARD_H

#include "board/BoardItemOrder.h"
#include "board/PageMgr.h"
#include "board/Work.h"
#include "board/ezCanvas.h"
#include "board/ezItemStore.h"
#include "board/prepareTmpFolder.h"
#include "main/ProgramGlobals.h"
#include "tests/board/ItemTableProbes.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>

#include <memory>

// A board of pages in a temporary working folder: item store, drawing surface, history
// and page manager over a small screen. Items are table probes of type 400 whose text
// tells them apart.
struct PageBoard
{
    enum : int { Width = 64, Height = 48 };

    TestAppDir dir;
    // Members are initialised in the order they stand, so this runs once dir exists and before the
    // canvas and the manager are built. Moving it down would build them before the screen size and
    // the folders are set.
    bool prepared = prepare();
    ezItemStore store;
    ezCanvas canvas;
    Work history;
    PageMgr mgr{&store, &canvas, &history, WorkDirPath};

    ~PageBoard()
    {
        // Runs before the members go, so pending pictures are done while the manager and the
        // folder still exist.
        mgr.waitForPictures();
        resetItemOrders();
    }

    static bool prepare()
    {
        ScreenWidth = Width;
        ScreenHeight = Height;
        prepareTmpFolder(WorkDirPath);
        return true;
    }

    // A committed item on the current page, as the controller leaves one.
    TableProbe *draw(const QString &text, const QRect &box = QRect(2, 2, 10, 10))
    {
        auto item = std::make_unique<TableProbe>(400);
        item->text = text;
        item->setBox(box.topLeft(), box.bottomRight());
        item->deathFlag = &probeDeaths();
        TableProbe *raw = item.get();
        // The store takes ownership and hands out the id that the history entry needs, so it comes
        // first.
        const int id = store.addItem(std::move(item));
        canvas.addItem(raw);
        history.record(mgr.currentPageId(), id, Work::ItemDrawn, false);
        return raw;
    }

    static QStringList textsOf(const QList<ezPaint *> &items)
    {
        QStringList texts;
        for (ezPaint *item : items) {
            const auto *probe = dynamic_cast<const TableProbe *>(item);
            texts << (probe ? probe->text : QStringLiteral("?"));
        }
        return texts;
    }
    QStringList itemTexts() const { return textsOf(store.items()); }
    static QStringList orderTexts() { return textsOf(BoardItemOrder); }

    QList<int> pageIds() const
    {
        QList<int> ids;
        for (int i = 0; i < mgr.pageCount(); ++i)
            ids << mgr.page(i)->id;
        return ids;
    }

    QString tmpFile(const QString &name) const { return WorkDirPath + QStringLiteral("tmp/") + name; }
    QByteArray pageBytes(int id) const
    {
        QFile file(tmpFile(QStringLiteral(".%1.tpg").arg(id)));
        // The marker keeps a missing page file apart from one that exists and is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool writePageBytes(int id, const QByteArray &bytes) const
    {
        QFile file(tmpFile(QStringLiteral(".%1.tpg").arg(id)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QStringList tmpFiles(const QString &filter = QString()) const
    {
        QDir tmp(WorkDirPath + QStringLiteral("tmp"));
        const QStringList filters = filter.isEmpty() ? QStringList() : QStringList{filter};
        // Page files such as ".0.tpg" begin with a dot, so they are listed only with QDir::Hidden.
        return tmp.entryList(filters, QDir::Files | QDir::Hidden, QDir::Name);
    }
};

#endif
