// The store window's lists: their requests, paging, page counts and result pages.
#include "store/CloudStore.h"

#include "store/LoadThread.h"
#include "store/StorePaging.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

namespace {

// Tells the two paged application lists from the resource lists, since StorePaging handles the two
// families differently. The upgrade list has no pages and does not count here.
bool storeListIsApp(const QString &key)
{
    return key == QLatin1String("usualApp") || key == QLatin1String("subjectApp");
}

}

// Gathers the widgets and counters of one list, so that the code below can work by key. The
// pointers lead to the window's own members: writing through curPage or pageCount changes the
// window.
CloudStore::ListView CloudStore::listView(const QString &key)
{
    ListView v;
    if (key == QLatin1String("usualApp")) {
        // The values are matched to the fields by position only. Several neighbours have the same
        // type, so two swapped buttons or labels would still compile.
        v = {&m_usualCurPage, &m_usualPageCount, m_usualAppTable, m_firstPageBtn, m_prePageBtn, m_nextPageBtn,
             m_endPageBtn, m_gotoPageBtn, m_pageNumSpin, m_label2, m_appResultLabel, m_appMovieLabel, &m_usualRow};
    } else if (key == QLatin1String("subjectApp")) {
        v = {&m_subjectCurPage, &m_subjectPageCount, m_subjectAppTable, m_subjectfirstPageBtn, m_subjectprePageBtn,
             m_subjectnextPageBtn, m_subjectendPageBtn, m_subjectgotoPageBtn, m_subjectpageNumSpin, m_subjectlabel2,
             m_subAppResultLabel, m_subAppMovieLabel, &m_subjectRow};
    } else if (key == QLatin1String("updateApp")) {
        // Page numbers and pager stay at their defaults for this list, so code that may get this
        // key has to test them before use.
        v.table = m_updateAppTable;
        v.resultLabel = m_updateResultLabel;
        v.waitingLabel = m_updateMovieLabel;
        v.rowCounter = &m_updateRow;
    } else if (key == QLatin1String("commendRes")) {
        v = {&m_netResCurPage, &m_netResPageCount, m_allResTable, m_resfirstPageBtn, m_resprePageBtn,
             m_resnextPageBtn, m_resendPageBtn, m_resgotoPageBtn, m_respageNumSpin, m_reslabel2, m_netresResultLabel,
             m_netresMovieLabel, &m_netResRow};
    } else if (key == QLatin1String("storeRes")) {
        v = {&m_stowResCurPage, &m_stowResPageCount, m_stowResTable, m_stowresfirstPageBtn, m_stowresprePageBtn,
             m_stowresnextPageBtn, m_stowresendPageBtn, m_stowresgotoPageBtn, m_stowrespageNumSpin, m_stowreslabel2,
             m_stowresResultLabel, m_stowresMovieLabel, &m_stowResRow};
    } else if (key == QLatin1String("allRes")) {
        v = {&m_allResCurPage, &m_allResPageCount, m_allSourceTable, m_allfirstPageBtn, m_allprePageBtn,
             m_allnextPageBtn, m_allendPageBtn, m_allgotoPageBtn, m_allpageNumSpin, m_alllabel2, m_allresResultLabel,
             m_allresMovieLabel, &m_allResRow};
    }
    return v;
}

// Switches the whole pager at once. After a result, showAppPage and showResPage call this first
// and then set the four step buttons by page; the other order would lose their state.
void CloudStore::setPagerEnabled(const QString &key, bool enabled)
{
    const ListView v = listView(key);
    for (QWidget *w : {static_cast<QWidget *>(v.first), static_cast<QWidget *>(v.prev),
                       static_cast<QWidget *>(v.next), static_cast<QWidget *>(v.last),
                       static_cast<QWidget *>(v.pageBox), static_cast<QWidget *>(v.go)}) {
        if (w)
            w->setEnabled(enabled);
    }
}

// --- requests -------------------------------------------------------------------------

void CloudStore::setListRequest(const QString &key)
{
    // Copies the window's present codes and page into the loader. Both callers do this only when
    // the loader is not running, just before they start it.
    if (key == QLatin1String("usualApp")) {
        // Application queries take a row offset: page 1 gives 0 and page 3 gives twice PageRows.
        // The resource queries below take the page number itself.
        m_loadThread->setAppQuery((m_usualCurPage - 1) * StorePaging::PageRows, LoadThread::UsualApps, QString(),
                                  QString(), QString(), QString());
    } else if (key == QLatin1String("subjectApp")) {
        m_loadThread->setAppQuery((m_subjectCurPage - 1) * StorePaging::PageRows, LoadThread::SubjectApps,
                                  m_appPhaseCode, m_appSubjectCode, m_appKeyword, QStringLiteral("Subject"));
    } else if (key == QLatin1String("updateApp")) {
        m_loadThread->setRequest(m_installedApps, LoadThread::UpdateList);
    } else if (key == QLatin1String("commendRes")) {
        m_loadThread->setRecommendQuery(m_netResChannel, m_netResType, m_netResClassify, m_netResKeyword,
                                        m_netResCurPage, LoadThread::RecommendedRes);
    } else if (key == QLatin1String("storeRes")) {
        m_loadThread->setCollectQuery(m_stowResChannel, m_stowResType, m_stowResClassify, m_stowResKeyword,
                                      m_stowResCurPage, LoadThread::CollectedRes);
    } else if (key == QLatin1String("allRes")) {
        // Period, grade and subject are read at this moment, so a request that waited is sent with
        // the values the filters have by then.
        m_loadThread->setAllResQuery(m_allResChannel, m_periodCode, m_gradeCode, m_subjectCode, m_allResType,
                                     m_allResClassify, m_allResKeyword, m_allResCurPage, LoadThread::AllRes);
    }
}

// The common tail of every reload and paging slot. A request made while the loader runs
// waits for the run to return (one waits at a time, the latest); its list shows the
// waiting picture meanwhile, and its time-out starts with its own run.
void CloudStore::loadListPage(const QString &key)
{
    if (!m_loadThread)
        return;
    const ListView v = listView(key);
    if (!m_pendingListKey.isEmpty() && m_pendingListKey != key) {
        // The request that waited gives way: its list shows again what it holds.
        const ListView old = listView(m_pendingListKey);
        if (old.waitingLabel)
            old.waitingLabel->hide();
        setPagerEnabled(m_pendingListKey, true);
        m_pendingListKey.clear();
    }
    setPagerEnabled(key, false);
    if (v.resultLabel)
        v.resultLabel->hide();
    if (v.waitingLabel)
        v.waitingLabel->show();
    // Only the key is kept. Page and codes are read from the members when startPendingLoad starts
    // the run.
    if (m_loadThread->isRunning()) {
        m_pendingListKey = key;
        return;
    }
    // The query has to be in place before start(), because the run works from it.
    setListRequest(key);
    m_loadThread->start();
    restartTimeout();
    // Names the list that the running load and its time-out belong to.
    m_curListKey = key;
}

void CloudStore::startPendingLoad()
{
    // Does nothing while a run is still going, so a call that comes too early leaves the waiting
    // key in place.
    if (!m_loadThread || m_pendingListKey.isEmpty() || m_loadThread->isRunning())
        return;
    const QString key = m_pendingListKey;
    // Cleared before the start: if the key were still set when the result came, the result page
    // would put the waiting picture back over its own rows.
    m_pendingListKey.clear();
    setListRequest(key);
    m_loadThread->start();
    restartTimeout();
    m_curListKey = key;
}

// --- paging ---------------------------------------------------------------------------

QString CloudStore::currentPagedListKey() const
{
    // Finds the list that the pager buttons act on from the window's kind, the open tab and, for
    // applications, the checked type button. An empty key means that nothing here can be paged.
    if (m_kind == QLatin1String("app")) {
        if (m_curTab != 0 || !m_appTypeGroup)
            return QString();
        const int type = m_appTypeGroup->checkedId();
        // -2 and -3 are the ids the button group gave to the usual and the subject button, in the
        // order they were added.
        if (type == -2)
            return QStringLiteral("usualApp");
        if (type == -3)
            return QStringLiteral("subjectApp");
        return QString();
    }
    if (m_kind == QLatin1String("res")) {
        switch (m_curTab) {
        case 0: return QStringLiteral("commendRes");
        case 1: return QStringLiteral("storeRes");
        case 2: return QStringLiteral("allRes");
        default: break;
        }
    }
    return QString();
}

void CloudStore::pageCurrentList(PageStep step)
{
    const QString key = currentPagedListKey();
    if (key.isEmpty())
        return;
    const ListView v = listView(key);
    const bool app = storeListIsApp(key);
    // Indexed by the number of the PageStep value, so this order must follow the order of that
    // enum; a new step has to be added in both places.
    const StorePaging::Step steps[] = {StorePaging::Step::Goto, StorePaging::Step::First, StorePaging::Step::Up,
                                       StorePaging::Step::Down, StorePaging::Step::Last};
    const int page = StorePaging::newPage(steps[int(step)],
                                          app ? StorePaging::Family::Applications : StorePaging::Family::Resources,
                                          *v.curPage, *v.pageCount, v.pageBox->value());
    // A result of 0 or less means there is no page to go to; the current page and the rows on
    // screen stay as they are.
    if (page <= 0)
        return;
    *v.curPage = page;
    // For resource lists the box is set later, when showResPage has the new page.
    if (app)
        v.pageBox->setValue(page);
    loadListPage(key);
}

void CloudStore::sltGotoPage()
{
    pageCurrentList(PageStep::Goto);
}

void CloudStore::sltFirstPage()
{
    pageCurrentList(PageStep::First);
}

void CloudStore::sltPageUp()
{
    pageCurrentList(PageStep::Up);
}

void CloudStore::sltPageDown()
{
    pageCurrentList(PageStep::Down);
}

void CloudStore::sltLastPage()
{
    pageCurrentList(PageStep::Last);
}

void CloudStore::sltUpdateCurAppPage()
{
    // The running load is given up first. If the loader is still running after that, loadListPage
    // lets the reload wait instead of losing it.
    if (m_loadThread)
        m_loadThread->abandon();
    loadListPage(QStringLiteral("usualApp"));
}

void CloudStore::sltUpdateCurSubjectAppPage()
{
    if (m_loadThread)
        m_loadThread->abandon();
    loadListPage(QStringLiteral("subjectApp"));
}

void CloudStore::sltUpdateCurNetResPage()
{
    // Unlike the application reloads, this one is dropped while the loader is busy: it neither
    // abandons the run nor waits for it. The next two slots do the same.
    if (m_loadThread && !m_loadThread->isRunning())
        loadListPage(QStringLiteral("commendRes"));
}

void CloudStore::sltUpdateCurStowResPage()
{
    if (m_loadThread && !m_loadThread->isRunning())
        loadListPage(QStringLiteral("storeRes"));
}

void CloudStore::sltUpdateCurAllResPage()
{
    if (m_loadThread && !m_loadThread->isRunning())
        loadListPage(QStringLiteral("allRes"));
}

// --- page counts ----------------------------------------------------------------------

void CloudStore::setPageCount(const QString &key, int count)
{
    // Meant for lists with a pager: the page count is written without a test, so "updateApp" must
    // not be passed.
    const ListView v = listView(key);
    *v.pageCount = count;
    if (v.pageCountLabel)
        v.pageCountLabel->setText(tr("total %1 page").arg(count));
    // The box pulls its value into the new range. If the count is below 1, Qt leaves 1 as the only
    // legal value.
    if (v.pageBox)
        v.pageBox->setRange(1, count);
}

// Takes a number of items and turns it into pages. It should come before the page itself, because
// showAppPage judges the step buttons by the stored page count.
void CloudStore::sltCountAppPage(int count)
{
    setPageCount(QStringLiteral("usualApp"), StorePaging::pageCount(count));
}

void CloudStore::sltCountSubAppPage(int count)
{
    setPageCount(QStringLiteral("subjectApp"), StorePaging::pageCount(count));
}

// Here the number already counts pages, and only the label changes: neither the stored page count
// nor the range of the box follows. The same holds for the four slots after it.
void CloudStore::sltSetUsualPageNum(int count)
{
    m_label2->setText(tr("total %1 page").arg(count));
}

void CloudStore::sltSetSubjectPageNum(int count)
{
    m_subjectlabel2->setText(tr("total %1 page").arg(count));
}

void CloudStore::sltSetResPageNum(int count)
{
    m_reslabel2->setText(tr("total %1 page").arg(count));
}

void CloudStore::sltSetStowResPageNum(int count)
{
    m_stowreslabel2->setText(tr("total %1 page").arg(count));
}

void CloudStore::sltSetAllResPageNum(int count)
{
    m_alllabel2->setText(tr("total %1 page").arg(count));
}

// --- result pages ---------------------------------------------------------------------

void CloudStore::showAppPage(const QString &key, const QList<APPLICATION> &apps)
{
    // The answer is in, so its time-out ends here, before the first load below may start a new
    // one.
    m_timeoutTimer->stop();
    // In the first load of the application window the lists follow one another: usual, subject,
    // then upgrades. The timer and the current key move on to the next list as soon as one is
    // shown.
    if (m_firstLoadKind == QLatin1String("app")) {
        restartTimeout();
        m_curListKey = key == QLatin1String("usualApp") ? QStringLiteral("subjectApp") : QStringLiteral("updateApp");
    }
    const ListView v = listView(key);
    setPagerEnabled(key, true);
    const StorePaging::PagerEnables enables = StorePaging::pagerEnables(*v.curPage, *v.pageCount);
    v.first->setEnabled(enables.first);
    v.prev->setEnabled(enables.previous);
    v.next->setEnabled(enables.next);
    v.last->setEnabled(enables.last);

    v.waitingLabel->hide();
    *v.rowCounter = 0;
    // The counter is reset along with the rows, so that the new page starts from the top of the
    // table.
    clearRows(v.table);
    const bool usual = key == QLatin1String("usualApp");
    (usual ? m_usualApps : m_subjectApps) = apps;
    // The usual list has the client itself among its rows, which shows no row.
    if (apps.isEmpty() || (usual && apps.size() == 1)) {
        v.resultLabel->setPixmap(QPixmap(QStringLiteral(":/images/noResult.png")).scaled(v.resultLabel->size()));
        v.resultLabel->show();
    }
    for (const APPLICATION &app : apps) {
        if (usual)
            addUsualAppRow(app);
        else
            addSubjectAppRow(app);
    }
    // The shown page is written back, replacing a number typed into the box but never used.
    v.pageBox->setValue(*v.curPage);
    // A newer request for this same list is still waiting, so the rows just filled are covered
    // again and the pager stays locked until that request has run.
    if (m_pendingListKey == key) {
        v.waitingLabel->show();
        setPagerEnabled(key, false);
    }
}

void CloudStore::sltReadUsualXml(QList<APPLICATION> apps)
{
    showAppPage(QStringLiteral("usualApp"), apps);
}

void CloudStore::sltReadSubjectXml(QList<APPLICATION> apps)
{
    showAppPage(QStringLiteral("subjectApp"), apps);
}

void CloudStore::showResPage(const QString &key, const QString &channel, const QString &type, const QString &classify,
                             int total, const QList<RESOURCES_INFO> &page)
{
    if (key == QLatin1String("allRes")) {
        // A result for this list can arrive while another list is the current one; the timer then
        // belongs to that other list and must go on.
        if (m_curListKey == QLatin1String("allRes"))
            m_timeoutTimer->stop();
        // All resources come last in the first load, so the chain ends here.
        m_firstLoadKind.clear();
        m_curListKey.clear();
    } else {
        m_timeoutTimer->stop();
        // The first load of the resource window goes from recommended to collected to all
        // resources, with a fresh time-out for each.
        if (m_firstLoadKind == QLatin1String("res")) {
            restartTimeout();
            m_curListKey = key == QLatin1String("commendRes") ? QStringLiteral("storeRes") : QStringLiteral("allRes");
        }
    }
    const ListView v = listView(key);
    setPagerEnabled(key, true);
    v.waitingLabel->hide();
    *v.rowCounter = 0;
    clearRows(v.table);

    // lastClassify is the classify of the page shown last. listClassify cannot serve for the
    // comparison below, because requestResList has already set it to the requested value.
    QString *listChannel, *listType, *listClassify, *lastClassify;
    int *listTotal;
    QList<RESOURCES_INFO> *kept;
    if (key == QLatin1String("commendRes")) {
        listChannel = &m_netResChannel, listType = &m_netResType, listClassify = &m_netResClassify;
        lastClassify = &m_netResLastClassify, listTotal = &m_netResTotal, kept = &m_netResList;
    } else if (key == QLatin1String("storeRes")) {
        listChannel = &m_stowResChannel, listType = &m_stowResType, listClassify = &m_stowResClassify;
        lastClassify = &m_stowResLastClassify, listTotal = &m_stowResTotal, kept = &m_stowResList;
    } else {
        listChannel = &m_allResChannel, listType = &m_allResType, listClassify = &m_allResClassify;
        lastClassify = &m_allResLastClassify, listTotal = &m_allResTotal, kept = &m_allResList;
    }
    // Another type or classify is another list: it starts on its first page.
    if (type != *listType || classify != *lastClassify)
        *v.curPage = 1;
    *listChannel = channel;
    *listType = type;
    *lastClassify = classify;
    *listClassify = classify;
    *kept = page;
    *listTotal = total;

    if (page.isEmpty()) {
        v.resultLabel->setPixmap(QPixmap(QStringLiteral(":/images/noResult.png"))
                                     .scaled(key == QLatin1String("commendRes") ? QSize(755, 427) : QSize(755, 429)));
        v.resultLabel->show();
    }
    for (const RESOURCES_INFO &res : page) {
        if (key == QLatin1String("commendRes"))
            addRecommendResRow(res);
        else if (key == QLatin1String("storeRes"))
            addCollectResRow(res);
        else
            addAllResRow(res);
    }
    // The total counts items over all pages, not just the rows received. Resource lists work out
    // their page count here and need no separate count slot first.
    const int count = StorePaging::pageCount(total);
    *v.pageCount = count;
    // Judged on the page shown, after a new classify took the list back to page 1.
    const StorePaging::PagerEnables enables = StorePaging::pagerEnables(*v.curPage, count);
    v.first->setEnabled(enables.first);
    v.prev->setEnabled(enables.previous);
    v.next->setEnabled(enables.next);
    v.last->setEnabled(enables.last);
    v.pageCountLabel->setText(tr("total %1 page").arg(count));
    // The range has to come before the value. With an old range of 1 to 3 and page 5 of 8 to show,
    // setting the value first would leave the box at 3.
    v.pageBox->setRange(1, count);
    v.pageBox->setValue(*v.curPage);
    // As in showAppPage, a request still waiting for this list takes the screen back until its own
    // result comes.
    if (m_pendingListKey == key) {
        v.waitingLabel->show();
        setPagerEnabled(key, false);
    }
}

void CloudStore::sltReadNetResourceXml(QString channel, QString type, QString classify, int total,
                                       QList<RESOURCES_INFO> page)
{
    showResPage(QStringLiteral("commendRes"), channel, type, classify, total, page);
}

void CloudStore::sltReadStowResourceXml(QString channel, QString type, QString classify, int total,
                                        QList<RESOURCES_INFO> page)
{
    showResPage(QStringLiteral("storeRes"), channel, type, classify, total, page);
}

void CloudStore::sltReadNetAllResourceXml(QString channel, QString type, QString classify, int total,
                                          QList<RESOURCES_INFO> page)
{
    showResPage(QStringLiteral("allRes"), channel, type, classify, total, page);
}

// --- application type -----------------------------------------------------------------

void CloudStore::sltChangeAppType(int id)
{
    // Only the two ids from the button group count. Switching shows what each panel already holds
    // and starts no load.
    if (id != -2 && id != -3)
        return;
    const bool subject = id == -3;
    m_usualAppPanel->setVisible(!subject);
    m_subjectAppPanel->setVisible(subject);
    // Phase, subject and search act on the subject list alone; setListRequest sends empty strings
    // for the usual list, so these controls are hidden with it.
    for (QWidget *w : {static_cast<QWidget *>(m_phaseComboBox), static_cast<QWidget *>(m_subjectAppComboBox),
                       static_cast<QWidget *>(editForSearch), static_cast<QWidget *>(btnForSearch)})
        w->setVisible(subject);
}
