// The list itself: filling a page, the kind menu, the search, paging and the keys.
#include "desktop/DataObject.h"
#include "desktop/DeskPageSpy.h"
#include "desktop/MyResWin.h"
#include "desktop/PageTools.h"

#include "cloud/dataBaseConn.h"
#include "store/elideToWidth.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>

namespace {

// These widths cut just the texts given to the list; the search runs on the full columns in the
// table.
const int MyResWinTitleWidth = 34;
const int MyResWinKeyWidth = 12;

// instr() compares the bytes, so the search keeps to case even on NOCASE columns.
QString myResWinCondition(bool everyKind)
{
    // Shared by the count and the row query so that both see the same rows. The placeholders come
    // in the order user, kind if asked for, text, text.
    QString where = QStringLiteral(" from LOCAL_RESOURCES where user_name=?");
    if (!everyKind)
        where += QStringLiteral(" and resource_type=?");
    where += QStringLiteral(" and (instr(resource_title, ?) > 0 or instr(ifnull(keyword, ''), ?) > 0)");
    return where;
}

void myResWinBind(QSqlQuery &query, const QString &userId, const QString &kind, bool everyKind,
                  const QString &key)
{
    // Values are bound by position and must follow the placeholders of myResWinCondition. Further
    // ones, such as limit and offset, are added after this call.
    query.addBindValue(userId);
    if (!everyKind)
        query.addBindValue(kind);
    // An empty text is in every text, instr() says so too; a null one would match nothing.
    const QString text = key.isNull() ? QStringLiteral("") : key;
    // Bound twice, once for the title and once for the keywords.
    query.addBindValue(text);
    query.addBindValue(text);
}

}

LocalResourcePage selectLocalResourcePage(const QString &userId, const QString &kind, const QString &key,
                                          int page, int pageSize)
{
    LocalResourcePage result;
    dataBaseConn conn;
    // A database that does not open looks like no matches to the callers, so the page shows its
    // empty tip.
    if (!conn.openDatabase())
        return result;
    const bool everyKind = kind.isEmpty() || kind == QLatin1String("allRes");
    const QString where = myResWinCondition(everyKind);

    QSqlQuery count(conn.database());
    count.prepare(QStringLiteral("select count(*)") + where);
    myResWinBind(count, userId, kind, everyKind, key);
    if (!count.exec() || !count.next())
        return result;
    result.matchCount = count.value(0).toInt();
    // A page below 1 asks for the count alone, as deleteLocalResource does with 0; it also keeps
    // the offset from going negative.
    if (result.matchCount == 0 || page < 1 || pageSize < 1)
        return result;

    QSqlQuery rows(conn.database());
    rows.prepare(QStringLiteral("select resource_id, resource_title, image_path, resource_path, introduction, "
                                "resource_size, keyword")
                 + where + QStringLiteral(" order by ID desc limit ? offset ?"));
    myResWinBind(rows, userId, kind, everyKind, key);
    rows.addBindValue(pageSize);
    // Widened before the multiplication so a large page number cannot overflow an int. Page 3 at
    // 20 rows gives offset 40.
    rows.addBindValue(qint64(page - 1) * pageSize);
    if (!rows.exec())
        return result;
    while (rows.next()) {
        LocalResourceRow row;
        row.id = rows.value(0).toString();
        row.title = rows.value(1).toString();
        row.imagePath = rows.value(2).toString();
        row.resourcePath = rows.value(3).toString();
        row.introduction = rows.value(4).toString();
        row.size = rows.value(5).toString();
        row.keyword = rows.value(6).toString();
        result.rows << row;
    }
    return result;
}

int localResourcePageCount(int count, int pageSize)
{
    if (count <= 0 || pageSize <= 0)
        return 1;
    // Rounds up: 20 rows make (20 + 19) / 20 = 1 page, 21 rows make 2.
    return (count + pageSize - 1) / pageSize;
}

int pageAfterLocalDelete(int curPage, int remaining, int pageSize)
{
    // From page 3 with 40 rows left at 20 a page the result is 2; with 41 left it stays 3.
    return qMax(1, qMin(curPage, localResourcePageCount(remaining, pageSize)));
}

// Each refill of the list ends up here. Callers that page set m_curPage beforehand and pass the
// current kind and text, so the page is kept; a new kind or text starts at page 1.
void MyResWin::selectLocalResourceList(QString type, QString key)
{
    DeskPageSpy::note(QStringLiteral("MyResWin::selectLocalResourceList ") + type + key);
    emit backToView();
    // An empty type means the kind in force, and leaves the page alone.
    if (!type.isEmpty() && !m_curType.isEmpty() && m_curType != type) {
        m_curType = type;
        m_curPage = 1;
    }
    m_matchCount = 0;
    if (m_curKey != key)
        m_curPage = 1;
    // Qt treats a null and an empty text as equal in the comparison above, so going from one to
    // the other does not reset the page.
    m_curKey = key;

    LocalResourcePage page = selectLocalResourcePage(userId(), m_curType, m_curKey, m_curPage, PageSize);
    // A page that emptied under the list (rows gone elsewhere) gives way to the last one.
    const int pages = localResourcePageCount(page.matchCount, PageSize);
    // If page 3 is asked for while 25 rows match, the first read starts at offset 40 and finds
    // nothing. There are 2 pages, so page 2 is read instead and brings the last 5 rows.
    if (m_curPage > pages) {
        m_curPage = pages;
        page = selectLocalResourcePage(userId(), m_curType, m_curKey, m_curPage, PageSize);
    }
    m_matchCount = page.matchCount;
    m_tipLabel->setVisible(m_matchCount == 0);

    // Not deleted yet, because the view's model still names them; publishEntries frees them after
    // the new list is handed over.
    m_retired.append(m_entries);
    m_entries.clear();
    for (const LocalResourceRow &row : qAsConst(page.rows)) {
        m_entries << new DataObject(row.id, elideToWidth(row.title, MyResWinTitleWidth), row.imagePath,
                                    row.resourcePath, row.introduction, row.size,
                                    elideToWidth(row.keyword, MyResWinKeyWidth), this);
    }
    // Worked out again from the final read, which may have counted differently from the first.
    m_pageCount = localResourcePageCount(m_matchCount, PageSize);
    m_skipPageBtn->setText(QStringLiteral("%1/%2").arg(m_curPage).arg(m_pageCount));
    publishEntries();
}

void MyResWin::refreshResourceList(const QString &kind)
{
    // While this is set the paging slots return at once, so a page change cannot start inside a
    // running refill.
    m_busy = true;
    // Uses the text last searched for, not what stands in the edit, so paging is not disturbed by
    // a half-typed search.
    selectLocalResourceList(kind, m_curKey);
    m_busy = false;
}

void MyResWin::sltChangeResType(QAction *action)
{
    if (!action)
        return;
    const QString text = action->text();
    // The menu carries translated texts, so they are turned back into the stored kinds here. A
    // text that matches none keeps the current kind.
    QString kind;
    if (text == tr("all"))
        kind = QStringLiteral("allRes");
    else if (text == tr("experiment"))
        kind = QStringLiteral("lab");
    else if (text == tr("video"))
        kind = QStringLiteral("video");
    else if (text == tr("resource"))
        kind = QStringLiteral("resource");
    else
        kind = m_curType;
    m_moreBtn->setText(text);
    // A change of kind also takes up the text now in the search edit.
    selectLocalResourceList(kind, m_searchEdit->text());
}

void MyResWin::sltSearchResByKey()
{
    selectLocalResourceList(m_curType, m_searchEdit->text());
}

void MyResWin::pageUp()
{
    if (m_busy || m_curPage < 2)
        return;
    // Moved before the refill, which reads m_curPage to find its offset.
    --m_curPage;
    refreshResourceList(m_curType);
}

void MyResWin::pageDown()
{
    if (m_busy || m_curPage >= m_pageCount)
        return;
    ++m_curPage;
    refreshResourceList(m_curType);
}

void MyResWin::buildSkipBox()
{
    const PageTools::SkipBox box = PageTools::makeSkipBox(this, tr("sure"));
    m_skipLabel = box.label;
    m_inputPage = box.input;
    m_skipBtn = box.button;
    connect(m_skipBtn, &QPushButton::clicked, this, &MyResWin::sltJumpPage);
    // The label is watched as well as the input, so Return is caught whichever of them receives
    // the key.
    m_skipLabel->installEventFilter(this);
    m_inputPage->installEventFilter(this);
}

void MyResWin::skipToPage()
{
    // The box is made on first use; until then its pointers are null, and sltJumpPage and
    // eventFilter check for that.
    if (!m_skipLabel)
        buildSkipBox();
    PageTools::toggleSkipBox({m_skipLabel, m_inputPage, m_skipBtn}, m_skipPageBtn, m_pageCount, m_curPage);
}

void MyResWin::sltJumpPage()
{
    if (!m_skipLabel)
        return;
    // The box closes and its button pops up before the entry is looked at, so an unusable number
    // closes it too.
    m_skipLabel->hide();
    m_skipPageBtn->setChecked(false);
    if (m_busy)
        return;
    bool number = false;
    const int page = m_inputPage->text().toInt(&number, 10);
    // With 3 pages, "0", "4", text that is no number and the current page all leave the list as it
    // is.
    if (!number || m_pageCount == 1 || page == m_curPage || page < 1 || page > m_pageCount)
        return;
    m_curPage = page;
    refreshResourceList(m_curType);
}

void MyResWin::delRes()
{
    emit backToView();
    // A flag other than "normal" goes back to "normal".
    m_removeFlag = m_removeFlag == QLatin1String("normal") ? QStringLiteral("remove") : QStringLiteral("normal");
    publishRemoveFlag();
}

bool MyResWin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == m_searchEdit || watched == m_skipLabel || watched == m_inputPage)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The focus decides, not the watched object. The search edit exists from construction
            // on, while the page input may not have been made yet.
            if (m_searchEdit->hasFocus())
                sltSearchResByKey();
            else if (m_inputPage && m_inputPage->hasFocus())
                sltJumpPage();
            // Return is used up here even when neither field has the focus, so it does not go on
            // to the watched widget.
            return true;
        }
    }
    return QLabel::eventFilter(watched, event);
}
