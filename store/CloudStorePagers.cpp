// The pager bars under the five paged lists.
#include "store/CloudStore.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Builds the pager bars through one shared routine, createPager, so that all five have the same
// parts, sizes and layout. Each calling method hands over the addresses of its own member
// pointers, the object names, two slots and the list's current page and page count. The routine
// fills those pointers, and through them CloudStore can reach the widgets later. The buttons come
// from the helper below and belong to their bar, which belongs to the store window. Changing the
// number in the page box is connected to nothing here: the jump waits for a click on the go-to
// button.
QPushButton *storePagerButton(QWidget *bar, const QString &text, const QSize &size, const QString &name)
{
    auto *button = new QPushButton(text, bar);
    button->setFixedSize(size);
    // A button that takes no focus leaves the keyboard in the page box when it is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setObjectName(name);
    return button;
}

}

// names: bar, refresh, first, previous, next, last, label 1, 2, 3, page box, go-to.
void CloudStore::createPager(const PagerWidgets &w, const QStringList &names, void (CloudStore::*refreshSlot)(),
                             void (CloudStore::*countSlot)(int), int curPage, int pageCount)
{
    // The stored pointers are overwritten and nothing they held is deleted, so this is to run once
    // per list. The bar is the parent of every widget made below and deletes them with itself.
    QLabel *bar = *w.bar = new QLabel(this);
    bar->setFixedSize(762, 45);
    bar->setObjectName(names.at(0));

    *w.refresh = storePagerButton(bar, QString(), QSize(57, 22), names.at(1));
    // Refreshing is the only button action that differs from list to list, so its slot comes in as
    // a parameter.
    connect(*w.refresh, &QPushButton::clicked, this, refreshSlot);
    *w.first = storePagerButton(bar, tr("Home page"), QSize(28, 20), names.at(2));
    // This slot and those of the other page buttons are the same for all five bars. The connection
    // does not say which list is meant, so the slots have to find that out themselves.
    connect(*w.first, &QPushButton::clicked, this, &CloudStore::sltFirstPage);
    *w.prev = storePagerButton(bar, tr("The previous page"), QSize(37, 20), names.at(3));
    connect(*w.prev, &QPushButton::clicked, this, &CloudStore::sltPageUp);
    *w.next = storePagerButton(bar, tr("The next page"), QSize(37, 20), names.at(4));
    connect(*w.next, &QPushButton::clicked, this, &CloudStore::sltPageDown);
    *w.last = storePagerButton(bar, tr("end page"), QSize(28, 20), names.at(5));
    connect(*w.last, &QPushButton::clicked, this, &CloudStore::sltLastPage);

    *w.label1 = new QLabel(tr("What page"), bar);
    (*w.label1)->setFixedSize(12, 20);
    (*w.label1)->setObjectName(names.at(6));
    *w.label2 = new QLabel(bar);
    (*w.label2)->setFixedSize(80, 20);
    (*w.label2)->setObjectName(names.at(7));
    (this->*countSlot)(pageCount);
    *w.label3 = new QLabel(tr("page"), bar);
    (*w.label3)->setFixedSize(12, 20);
    (*w.label3)->setObjectName(names.at(8));

    // The count slot has already run by now: it is called once label 2 exists, but before label 3
    // and this box are assigned. Whatever it touches must be valid at that point.
    QSpinBox *box = *w.pageBox = new QSpinBox(bar);
    // With the filter installed, CloudStore sees the events of the box before the box does.
    box->installEventFilter(this);
    box->setMinimum(1);
    box->setValue(curPage);
    box->setFixedSize(52, 20);
    // The range also corrects the value: page 5 of 3 becomes 3. With a page count of 0 the maximum
    // would lie below the minimum, and Qt then allows only the minimum, so the box stays at 1.
    box->setRange(1, pageCount);
    box->setObjectName(names.at(9));

    *w.go = storePagerButton(bar, QString(), QSize(37, 22), names.at(10));
    (*w.go)->setToolTip(tr("skip"));
    connect(*w.go, &QPushButton::clicked, this, &CloudStore::sltGotoPage);

    // The fixed widgets take 380 of the bar's 762 pixels and the fixed gaps 30, which leaves 352
    // for the style's own spacing and the two stretches around the page buttons.
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(10);
    layout->addWidget(*w.refresh);
    layout->addStretch(2);
    layout->addWidget(*w.first);
    layout->addWidget(*w.prev);
    layout->addWidget(*w.next);
    layout->addWidget(*w.last);
    layout->addStretch(1);
    layout->addWidget(*w.label1, 2);
    layout->addWidget(box);
    layout->addWidget(*w.label3, 1);
    layout->addWidget(*w.go);
    layout->addSpacing(15);
    layout->addWidget(*w.label2);
    layout->addSpacing(5);
}

void CloudStore::createUsualPageControl()
{
    // The two lists are ordered differently: the go-to button is seventh among the widgets but
    // last among the names. A new entry has to go into the right place in both.
    createPager({&bottomLabel, &m_appRefurbishBtn, &m_firstPageBtn, &m_prePageBtn, &m_nextPageBtn, &m_endPageBtn,
                 &m_gotoPageBtn, &m_label1, &m_label2, &m_label3, &m_pageNumSpin},
                {"bottomLabel", "m_appRefurbishBtn", "m_firstPageBtn", "m_prePageBtn", "m_nextPageBtn",
                 "m_endPageBtn", "m_label1", "m_label2", "m_label3", "m_pageNumSpin", "m_gotoPageBtn"},
                &CloudStore::sltUpdateCurAppPage, &CloudStore::sltSetUsualPageNum, m_usualCurPage, m_usualPageCount);
}

void CloudStore::createSubjectPageControl()
{
    createPager({&subjectbottomLabel, &m_subAppRefurbishBtn, &m_subjectfirstPageBtn, &m_subjectprePageBtn,
                 &m_subjectnextPageBtn, &m_subjectendPageBtn, &m_subjectgotoPageBtn, &m_subjectlabel1,
                 &m_subjectlabel2, &m_subjectlabel3, &m_subjectpageNumSpin},
                {"subjectbottomLabel", "m_subAppRefurbishBtn", "m_subjectfirstPageBtn", "m_subjectprePageBtn",
                 "m_subjectnextPageBtn", "m_subjectendPageBtn", "m_subjectlabel1", "m_subjectlabel2",
                 "m_subjectlabel3", "m_subjectpageNumSpin", "m_subjectgotoPageBtn"},
                &CloudStore::sltUpdateCurSubjectAppPage, &CloudStore::sltSetSubjectPageNum, m_subjectCurPage,
                m_subjectPageCount);
}

void CloudStore::createNetResPageControl()
{
    // The members of this bar say "res" where the page numbers say "netRes". It belongs to the
    // list whose key is "commendRes" elsewhere.
    createPager({&resbottomLabel, &m_netResRefurbishBtn, &m_resfirstPageBtn, &m_resprePageBtn, &m_resnextPageBtn,
                 &m_resendPageBtn, &m_resgotoPageBtn, &m_reslabel1, &m_reslabel2, &m_reslabel3, &m_respageNumSpin},
                {"resbottomLabel", "m_netResRefurbishBtn", "m_resfirstPageBtn", "m_resprePageBtn", "m_resnextPageBtn",
                 "m_resendPageBtn", "m_reslabel1", "m_reslabel2", "m_reslabel3", "m_respageNumSpin",
                 "m_resgotoPageBtn"},
                &CloudStore::sltUpdateCurNetResPage, &CloudStore::sltSetResPageNum, m_netResCurPage,
                m_netResPageCount);
}

void CloudStore::createStowResPageControl()
{
    createPager({&stowresbottomLabel, &m_stowResRefurbishBtn, &m_stowresfirstPageBtn, &m_stowresprePageBtn,
                 &m_stowresnextPageBtn, &m_stowresendPageBtn, &m_stowresgotoPageBtn, &m_stowreslabel1,
                 &m_stowreslabel2, &m_stowreslabel3, &m_stowrespageNumSpin},
                {"stowresbottomLabel", "m_stowResRefurbishBtn", "m_stowresfirstPageBtn", "m_stowresprePageBtn",
                 "m_stowresnextPageBtn", "m_stowresendPageBtn", "m_stowreslabel1", "m_stowreslabel2",
                 "m_stowreslabel3", "m_stowrespageNumSpin", "m_stowresgotoPageBtn"},
                &CloudStore::sltUpdateCurStowResPage, &CloudStore::sltSetStowResPageNum, m_stowResCurPage,
                m_stowResPageCount);
}

void CloudStore::createAllResPageControl()
{
    // Page and count are passed by value, here as in the other four calls, so a later change to
    // them does not reach the bar by itself.
    createPager({&allbottomLabel, &m_allRefurbishBtn, &m_allfirstPageBtn, &m_allprePageBtn, &m_allnextPageBtn,
                 &m_allendPageBtn, &m_allgotoPageBtn, &m_alllabel1, &m_alllabel2, &m_alllabel3, &m_allpageNumSpin},
                {"allbottomLabel", "m_allRefurbishBtn", "m_allfirstPageBtn", "m_allprePageBtn", "m_allnextPageBtn",
                 "m_allendPageBtn", "m_alllabel1", "m_alllabel2", "m_alllabel3", "m_allpageNumSpin",
                 "m_allgotoPageBtn"},
                &CloudStore::sltUpdateCurAllResPage, &CloudStore::sltSetAllResPageNum, m_allResCurPage,
                m_allResPageCount);
}
