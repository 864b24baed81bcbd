// The store's filters: period, grade and subject lists, the user's own period, and the
// two request procedures that the filters, categories and searches share.
#include "store/CloudStore.h"

#include "desktop/CloudCallThread.h"
#include "store/LoadThread.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace StoreFilterCodes;

// Row i of the result belongs to entry i of the appSubjects table for this kind.
// sltSelectSubjectApp uses the box row as an index into that table, so both must keep one order.
QStringList CloudStore::appSubjectItems(int kind) const
{
    return shownList(appSubjects(kind));
}

// Reads m_periodCode, so set that first. Only the member list changes here; the callers see to the
// box.
void CloudStore::buildGradeItems()
{
    m_gradeItems = shownList(grades(m_periodCode));
}

void CloudStore::buildSubjectItems()
{
    m_subjectItems.clear();
    for (const QString &source : subjectSources(m_periodCode, m_gradeCode))
        m_subjectItems << shown(source.toLatin1().constData());
}

// The cloud calls of the preset run on a worker: the window shows at once and its first
// load starts when the answer is in.
void CloudStore::presetUserFilters()
{
    // Set before the call goes out: while it is true, startQueuedLoads keeps its keys and the
    // three filter boxes are held disabled.
    m_presetPending = true;
    m_firstLoadKind = QStringLiteral("res");
    // The worker's lambda takes this copy and not the window, so it reads no member from another
    // thread.
    const QString userId = m_userId;
    runCloudCall<PresetAnswer>(
        this, [userId] { return fetchPreset(userId); }, [this](const PresetAnswer &answer) { applyPreset(answer); });
}

void CloudStore::applyPreset(const PresetAnswer &answer)
{
    if (!m_presetPending || !m_loadThread)
        return;
    const PresetResult result = decidePreset(answer);
    m_periodCode = result.period;
    m_userPeriodCode = result.userPeriod;
    if (result.clearGradeAndSubject) {
        m_gradeCode.clear();
        m_subjectCode.clear();
    }
    // The grade list is built from the period code and the subject list from period and grade, so
    // the codes above must be final by now.
    buildGradeItems();
    buildSubjectItems();
    // Has to turn false before the calls below: refillAllResFilters enables the boxes by it, and
    // startQueuedLoads returns while it is true.
    m_presetPending = false;
    refillAllResFilters();
    startFirstLoad();
    // Picks up requests made during the wait. Their posted call may have returned with the keys
    // still queued, and queueListLoad posts again only when a key enters an empty queue.
    startQueuedLoads();
}

void CloudStore::refillAllResFilters()
{
    if (!m_periodComboBox)
        return;
    // With signals on, refilling would run sltChangePeriod and its followers, which overwrite the
    // codes just set and ask for a load.
    for (QComboBox *list : {m_periodComboBox, m_gradeComboBox, m_subjectComboBox})
        list->blockSignals(true);
    // Turns the period code back into its box row; a code outside the four falls back to row 0.
    const int period = [this] {
        for (int i = 0; i < 4; ++i) {
            if (StoreFilterCodes::periodCode(i) == m_periodCode)
                return i;
        }
        return 0;
    }();
    m_periodComboBox->setCurrentIndex(period);
    m_gradeComboBox->clear();
    m_gradeComboBox->addItems(m_gradeItems);
    m_subjectComboBox->clear();
    m_subjectComboBox->addItems(m_subjectItems);
    for (QComboBox *list : {m_periodComboBox, m_gradeComboBox, m_subjectComboBox}) {
        list->blockSignals(false);
        list->setEnabled(!m_presetPending);
    }
}

void CloudStore::connectFilters()
{
    // A result of an earlier run may arrive while the next request of its list waits.
    connect(m_loadThread, &LoadThread::loadNetResFinish, this, [this] { reapplyListRequest(QStringLiteral("commendRes")); });
    connect(m_loadThread, &LoadThread::loadStowResFinish, this, [this] { reapplyListRequest(QStringLiteral("storeRes")); });
    connect(m_loadThread, &LoadThread::loadNetAllResFinish, this, [this] { reapplyListRequest(QStringLiteral("allRes")); });
    if (m_presetPending && m_periodComboBox) {
        for (QComboBox *list : {m_periodComboBox, m_gradeComboBox, m_subjectComboBox})
            list->setEnabled(false);
    }
}

// --- request procedures ---------------------------------------------------------------

void CloudStore::requestSubjectApps()
{
    // Another filter or search means another list, so page 1 goes into both the member and the
    // page box.
    m_subjectCurPage = 1;
    if (m_subjectpageNumSpin)
        m_subjectpageNumSpin->setValue(1);
    m_appKeyword = editForSearch ? editForSearch->text() : QString();
    queueListLoad(QStringLiteral("subjectApp"));
}

void CloudStore::requestResList(const QString &key, const QString &channel, const QString &type,
                                const QString &classify)
{
    // The key picks which list's members the pointers below aim at. An unknown key returns before
    // any of them is followed.
    QLineEdit *field = nullptr;
    QString *keyword = nullptr, *listChannel = nullptr, *listType = nullptr, *listClassify = nullptr;
    int *page = nullptr;
    if (key == QLatin1String("commendRes")) {
        field = searchLineEdit, keyword = &m_netResKeyword, page = &m_netResCurPage;
        listChannel = &m_netResChannel, listType = &m_netResType, listClassify = &m_netResClassify;
    } else if (key == QLatin1String("storeRes")) {
        field = stowsearchLineEdit, keyword = &m_stowResKeyword, page = &m_stowResCurPage;
        listChannel = &m_stowResChannel, listType = &m_stowResType, listClassify = &m_stowResClassify;
    } else if (key == QLatin1String("allRes")) {
        field = allSearchLineEdit, keyword = &m_allResKeyword, page = &m_allResCurPage;
        listChannel = &m_allResChannel, listType = &m_allResType, listClassify = &m_allResClassify;
    } else {
        return;
    }
    *keyword = field ? field->text() : QString();
    *page = 1;
    *listChannel = channel;
    *listType = type;
    *listClassify = classify;
    // Remembers the latest codes asked for, replacing the earlier entry of this key.
    // reapplyListRequest restores them if an older result overwrites the members meanwhile.
    m_listRequests.insert(key, {channel, type, classify});
    queueListLoad(key);
}

// One user action may ask several times (a period change refills the grade list, which
// refills the subject list, each asking): the list waits at once, and only the last
// request, carrying the codes the lists show when the action is over, is loaded.
void CloudStore::queueListLoad(const QString &key)
{
    const ListView v = listView(key);
    setPagerEnabled(key, false);
    if (v.resultLabel)
        v.resultLabel->hide();
    if (v.waitingLabel)
        v.waitingLabel->show();
    if (m_queuedLoads.contains(key))
        return;
    m_queuedLoads << key;
    // Only the first key posts the call; later ones join its batch. A period change can reach this
    // point four times, as clearing and refilling the grade box each clear and refill the subject
    // box, yet "allRes" is loaded once.
    if (m_queuedLoads.size() == 1)
        QMetaObject::invokeMethod(this, &CloudStore::startQueuedLoads, Qt::QueuedConnection);
}

void CloudStore::startQueuedLoads()
{
    if (m_presetPending)
        return;
    // The queue is emptied before loading, so a request made from here on posts a new call.
    const QStringList keys = m_queuedLoads;
    m_queuedLoads.clear();
    // With an idle loader the first key starts, the second waits, and a third would take the
    // second's place in loadListPage.
    for (const QString &key : keys)
        loadListPage(key);
}

void CloudStore::reapplyListRequest(const QString &key)
{
    // Matters only while this list's next request waits. showResPage stores the codes of the
    // result it shows, and without the restore setListRequest would send those old codes for the
    // waiting run.
    if (m_pendingListKey != key || !m_listRequests.contains(key))
        return;
    const ListRequest r = m_listRequests.value(key);
    if (key == QLatin1String("commendRes"))
        m_netResChannel = r.channel, m_netResType = r.type, m_netResClassify = r.classify;
    else if (key == QLatin1String("storeRes"))
        m_stowResChannel = r.channel, m_stowResType = r.type, m_stowResClassify = r.classify;
    else
        m_allResChannel = r.channel, m_allResType = r.type, m_allResClassify = r.classify;
    // The list keeps waiting for its own result; the earlier one's picture goes.
    if (QLabel *result = listView(key).resultLabel)
        result->hide();
}

// --- application store ----------------------------------------------------------------

void CloudStore::sltSelectPhaseApp(int index)
{
    if (index >= 0 && index <= 4) {
        m_appPhaseCode = StoreFilterCodes::appPhaseCode(index);
        // Clearing and refilling fire sltSelectSubjectApp, which asks for the list too;
        // queueListLoad merges those requests with the one below.
        m_subjectAppComboBox->clear();
        m_subjectAppComboBox->addItems(appSubjectItems(appSubjectKind(index)));
    }
    requestSubjectApps();
}

void CloudStore::sltSelectSubjectApp(int index)
{
    // clear() on the box reports row -1, which is no choice.
    if (index < 0)
        return;
    const int phase = m_phaseComboBox->currentIndex();
    // Phase row 1 has no subject choice: the code is emptied and the box locked until another
    // phase is picked.
    if (phase == 1) {
        m_appSubjectCode.clear();
        m_subjectAppComboBox->setEnabled(false);
    } else if (phase >= 0 && phase <= 4) {
        m_subjectAppComboBox->setEnabled(true);
        const QList<Entry> table = appSubjects(appSubjectKind(phase));
        if (index < table.size())
            m_appSubjectCode = QLatin1String(table.at(index).code);
    }
    requestSubjectApps();
}

// --- all resources --------------------------------------------------------------------

void CloudStore::sltChangePeriod(int index)
{
    if (index >= 0 && index < 4) {
        m_periodCode = StoreFilterCodes::periodCode(index);
        m_allResType = typeAfterPeriodChange(m_periodCode, m_allResType);
    }
    buildGradeItems();
    // No request is made here directly. The refill selects row 0, so sltChangeGrade clears the
    // grade code and refills the subjects, whose change asks for the list.
    m_gradeComboBox->clear();
    m_gradeComboBox->addItems(m_gradeItems);
}

void CloudStore::sltChangeGrade(int index)
{
    const QList<Entry> table = grades(m_periodCode);
    // Row 0 stands for no grade limit and gives an empty code. Row -1, sent while the box is
    // cleared, keeps the old code.
    if (index == 0)
        m_gradeCode.clear();
    else if (index > 0 && index < table.size())
        m_gradeCode = QLatin1String(table.at(index).code);
    buildSubjectItems();
    m_subjectComboBox->clear();
    m_subjectComboBox->addItems(m_subjectItems);
}

void CloudStore::sltChangeSubject(int index)
{
    Q_UNUSED(index)
    QString code;
    // The code is looked up by the shown text and the period, not by the row; if the lookup fails,
    // the old code stays.
    if (StoreFilterCodes::subjectCode(m_subjectComboBox->currentText(), m_periodCode, &code))
        m_subjectCode = code;
    requestResList(QStringLiteral("allRes"), m_allResChannel, m_allResType, m_allResClassify);
}
