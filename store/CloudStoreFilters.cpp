// The store's filters, category trees, searches and statistics page as far as the lists
// need them: the filter codes start empty and the statistics page is empty.
#include "store/CloudStore.h"

void CloudStore::presetUserFilters()
{
}

void CloudStore::buildGradeItems()
{
}

void CloudStore::buildSubjectItems()
{
}

void CloudStore::createStatisticWidget()
{
    m_statisticPage = new QLabel(this);
    m_statisticPage->setObjectName(QStringLiteral("m_statisticPage"));
    m_statisticPage->setFixedSize(760, 548);
}

void CloudStore::sltSelectPhaseApp(int index)
{
    Q_UNUSED(index)
}

void CloudStore::sltSelectSubjectApp(int index)
{
    Q_UNUSED(index)
}

void CloudStore::sltSearchResByKey()
{
}

void CloudStore::sltCreateComboForm()
{
}

void CloudStore::sltChangePeriod(int index)
{
    Q_UNUSED(index)
}

void CloudStore::sltChangeGrade(int index)
{
    Q_UNUSED(index)
}

void CloudStore::sltChangeSubject(int index)
{
    Q_UNUSED(index)
}

void CloudStore::sltbtnForSearch()
{
}

void CloudStore::sltbtnResoure()
{
}

void CloudStore::sltbtnVideo()
{
}

void CloudStore::sltbtnLaboratory()
{
}
