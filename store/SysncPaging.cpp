// The synchronisation window's paging: page counts, the paging slots of both tabs and
// the page requests that wait while the loader runs.
#include "store/Sysnc.h"

#include "desktop/DeskTopWidget.h"
#include "store/SyncRules.h"
#include "store/SysncLoadThread.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

// Rounds up and never gives less than 1, which keeps the page box's range valid: with pages of 20,
// 0 and 20 items give 1 page, 21 give 2.
int syncPageCount(int items)
{
    if (items <= 0)
        return 1;
    return items / SyncPageSize + (items % SyncPageSize != 0 ? 1 : 0);
}

int syncResPageAfterChange(int curPage, int pending)
{
    // Compares with the start of the page before curPage. Page 3 is kept with 21 pending items, as
    // 20 < 21, but with 20 it becomes syncPageCount(20), which is 1. Page 1 is kept for any count.
    if ((curPage - 2) * SyncPageSize < pending)
        return curPage;
    return syncPageCount(pending);
}

SyncPagerSteps syncPagerSteps(int curPage, int pageCount, bool resources)
{
    SyncPagerSteps steps;
    if (curPage == 1)
        steps.first = steps.previous = false;
    // A resource page can lie beyond the last one after items have left the list, for example page
    // 3 of 2, so reaching or passing the count ends the forward steps there. Applications need an
    // exact match.
    if (resources ? curPage >= pageCount : curPage == pageCount)
        steps.next = steps.last = false;
    return steps;
}

void Sysnc::sltCountAppSysncPage(int count)
{
    m_appPageCount = syncPageCount(count);
    sltSetAppSysncPageNum(m_appPageCount);
    // Narrowing the range also pulls the box's value back when it lies above the new last page.
    m_appSysncpageNumSpin->setRange(1, m_appPageCount);
}

void Sysnc::sltCountResSysncPage(int count)
{
    m_resPageCount = syncPageCount(count);
    sltSetResSysncPageNum(m_resPageCount);
    m_resSysncpageNumSpin->setRange(1, m_resPageCount);
}

void Sysnc::sltSetAppSysncPageNum(int count)
{
    m_appPager.total->setText(tr("total %1 page").arg(count));
}

void Sysnc::sltSetResSysncPageNum(int count)
{
    m_resPager.total->setText(tr("total %1 page").arg(count));
}

void Sysnc::setResPagerEnabled(bool enabled)
{
    m_resPager.setEnabled(enabled);
}

void Sysnc::setAppPagerEnabled(bool enabled)
{
    m_appPager.setEnabled(enabled);
}

void Sysnc::CountresSysncPageNum()
{
    // Counts the list as it is now, not as it was when the page was filled. Without a desktop the
    // count is 0, which leads back to page 1.
    const int pending = m_deskTop ? m_deskTop->syncResList().size() : 0;
    m_resCurPage = syncResPageAfterChange(m_resCurPage, pending);
}

void Sysnc::turnAppPage(int page)
{
    m_appCurPage = page;
    // The pager stays off until the page arrives, so a second click cannot ask for another one
    // meanwhile. Page 3 asks for the entries from 40 on.
    setAppPagerEnabled(false);
    requestAppPage((page - 1) * SyncPageSize);
    m_appEmptyLabel->hide();
    m_appSysncMovieLabel->show();
}

void Sysnc::turnResPage(int page)
{
    m_resCurPage = page;
    setResPagerEnabled(false);
    requestResPage((page - 1) * SyncPageSize);
    m_resEmptyLabel->hide();
    m_resSysncMovieLabel->show();
}

void Sysnc::requestAppPage(int start)
{
    if (!m_loadThread)
        return;
    if (m_loadThread->isRunning()) {
        // Only the latest start is kept; a newer request replaces one that still waits. The list
        // is copied when the request is finally made, so it is current by then.
        m_pendingAppStart = start;
        return;
    }
    m_loadThread->setAppPage(start, SysncLoadThread::ApplicationPage);
    m_loadThread->startRequest();
}

void Sysnc::requestResPage(int start)
{
    if (!m_loadThread)
        return;
    if (m_loadThread->isRunning()) {
        m_pendingResStart = start;
        return;
    }
    m_loadThread->setResPage(start, SysncLoadThread::ResourcePage);
    m_loadThread->startRequest();
}

void Sysnc::startPendingRequest()
{
    // With the loader still busy both requests stay in place for a later call.
    if (!m_loadThread || m_loadThread->isRunning() || (!m_pendingAppStart && !m_pendingResStart))
        return;
    int mode = SysncLoadThread::BothPages;
    if (!m_pendingResStart)
        mode = SysncLoadThread::ApplicationPage;
    else if (!m_pendingAppStart)
        mode = SysncLoadThread::ResourcePage;
    // Tested for presence, not value, because 0 is the valid start of page 1. When both wait, one
    // run serves the two tabs.
    if (m_pendingResStart)
        m_loadThread->setResPage(*m_pendingResStart, mode);
    if (m_pendingAppStart)
        m_loadThread->setAppPage(*m_pendingAppStart, mode);
    m_pendingAppStart.reset();
    m_pendingResStart.reset();
    m_loadThread->startRequest();
}

void Sysnc::sltRefreshCurAppSysncPage()
{
    // Unlike a page turn, a refresh during a running load is dropped and not kept for later.
    if (m_loadThread && !m_loadThread->isRunning())
        turnAppPage(m_appCurPage);
}

namespace {

// The page a paging step asks for on page `current` of `count`, or 0 for none.
int sysncStepPage(Sysnc::PageStep step, int current, int count, int boxValue)
{
    // Pages count from 1, which leaves 0 free to mean no turn: on page 2 of 3 a step down gives 3,
    // on page 3 it gives 0.
    switch (step) {
    case Sysnc::FirstStep:
        return current == 1 ? 0 : 1;
    case Sysnc::LastStep:
        return current == count ? 0 : count;
    case Sysnc::UpStep:
        return current < 2 ? 0 : current - 1;
    case Sysnc::DownStep:
        return current >= count ? 0 : current + 1;
    case Sysnc::GotoStep:
        return boxValue == current ? 0 : boxValue;
    }
    return 0;
}

}

void Sysnc::pageStep(PageStep step)
{
    if (m_currentTab == 0) {
        const int page = sysncStepPage(step, m_appCurPage, m_appPageCount, m_appSysncpageNumSpin->value());
        if (page <= 0)
            return;
        if (step == GotoStep)
            m_appSysncpageNumSpin->setValue(page);
        turnAppPage(page);
        return;
    }
    if (m_currentTab != 1)
        return;
    // Makes the next resource fill leave the run's buttons alone.
    m_pageTurned = true;
    if (sysncStepPage(step, m_resCurPage, m_resPageCount, m_resSysncpageNumSpin->value()) <= 0)
        return;
    // With every row checked the selection box stays as it is.
    if (m_resCheckedCount < m_ResSysncTable->rowCount()) {
        m_resMainCheckBox->setChecked(false);
        m_resCheckedCount = 0;
    }
    // The old rows are about to be replaced, so a transfer that ends before the new page arrives
    // finds no widgets to change.
    m_resCheckBoxMap.clear();
    m_resRowWidgetMap.clear();
    int page = 1;
    switch (step) {
    case FirstStep:
        break;
    case LastStep:
        page = m_resPageCount;
        break;
    case GotoStep:
        // Must be set first, because CountresSysncPageNum() corrects m_resCurPage in place.
        m_resCurPage = m_resSysncpageNumSpin->value();
        CountresSysncPageNum();
        page = m_resCurPage;
        break;
    case UpStep:
    case DownStep:
        // Items may have left the list since the page was filled, so the step counts from the
        // corrected page.
        CountresSysncPageNum();
        page = m_resCurPage + (step == UpStep ? -1 : 1);
        break;
    }
    // If the correction lands on page 1, a step up would give 0; the lower bound keeps the start
    // from becoming negative.
    turnResPage(qMax(1, page));
}

void Sysnc::sltFirstPage()
{
    pageStep(FirstStep);
}

void Sysnc::sltLastPage()
{
    pageStep(LastStep);
}

void Sysnc::sltPageUp()
{
    pageStep(UpStep);
}

void Sysnc::sltPageDown()
{
    pageStep(DownStep);
}

void Sysnc::sltGotoPage()
{
    pageStep(GotoStep);
}

void Sysnc::sltReloadResSysnc()
{
    CountresSysncPageNum();
    // While the loader runs the reload waits as the tab's pending request.
    turnResPage(m_resCurPage);
}
