// The statistics tab of the resource store: the user's photo and name, and three panels
// showing the portal's count pages with a button to the portal's upload page each.
#include "store/CloudStore.h"

#include "desktop/DeskNavigation.h"
#include "desktop/DeskTopWidget.h"
#include "main/ProgramGlobals.h"
#include "main/WebViewLibrary.h"
#include "store/elideToWidth.h"

#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A full address is the photo's own; anything else lies under the portal.
QString cloudStoreStatsPhotoAddress(const QString &icon, const QString &portalBase)
{
    if (icon.contains(QLatin1String("http://")))
        return icon;
    // For "u/7.png" the result is the base, one slash and "u/7.png"; an empty icon gives the base
    // with a slash at its end.
    return portalBase + QLatin1Char('/') + icon;
}

// The page can only be looked at: a disabled widget gets no mouse or key input, and with no focus
// policy the Tab key passes it by. Callers place and load the returned widget, and reach the web
// view itself through viewOf().
QWidget *cloudStoreStatsQuietView(QWidget *parent, int options)
{
    QWidget *view = WebViewLibrary::create(parent, options);
    view->setEnabled(false);
    view->setFocusPolicy(Qt::NoFocus);
    return view;
}

}

// Builds one panel as a child of m_staticMainLabel, which therefore has to exist first and owns
// the result. The button and the web view go back through the pointers: a null button leaves the
// panel without one, while view is written in every case and must not be null.
QLabel *CloudStore::createStatisticPanel(const QString &name, const QString &titleName, const QString &title, int y,
                                         int width, QPushButton **button, const QString &buttonName,
                                         QWebView **view, const QString &countTemplate)
{
    auto *panel = new QLabel(m_staticMainLabel);
    panel->setObjectName(name);
    // The photo column ends at x = 120 (20 + 100), so 150 leaves a gap of 30. Only y and the width
    // differ between panels.
    panel->setGeometry(150, y, width, 122);
    auto *titleLabel = new QLabel(panel);
    titleLabel->setObjectName(titleName);
    titleLabel->setGeometry(0, 0, 585, 31);
    titleLabel->setText(title);
    // The button is a child of the title, so its place counts from the title's corner: 500 + 70 =
    // 570 stays inside the 585 wide title.
    if (button) {
        *button = new QPushButton(titleLabel);
        (*button)->setObjectName(buttonName);
        (*button)->setGeometry(500, 1, 70, 30);
        (*button)->setFocusPolicy(Qt::NoFocus);
        (*button)->setCursor(Qt::PointingHandCursor);
    }
    QWidget *countView = cloudStoreStatsQuietView(panel, WebEntryNoScrollBars);
    // The page takes the space under the title and ends at 30 + 89 = 119, inside the panel's
    // height of 122.
    countView->setGeometry(1, 30, 583, 89);
    // The desktop's current user comes first; the store's own copy serves only when there is no
    // desktop.
    const USERINFO user = m_desktop ? m_desktop->currentUserInfo() : m_userInfo;
    // The bytes need a name of their own: tr() takes a plain char pointer, which is valid only as
    // long as this array lives.
    const QByteArray source = countTemplate.toUtf8();
    WebViewLibrary::load(countView,
                         QUrl(portalAddress(tr(source.constData()), PortalBaseUrl, user), QUrl::TolerantMode));
    *view = WebViewLibrary::viewOf(countView);
    return panel;
}

void CloudStore::createStatisticWidget()
{
    m_statisticPage = new QLabel(this);
    m_statisticPage->setObjectName(QStringLiteral("m_statisticPage"));
    m_statisticPage->setFixedSize(760, 548);
    m_statisticTopLabel = new QLabel(tr("  Of statistical"), m_statisticPage);
    m_statisticTopLabel->setObjectName(QStringLiteral("m_statisticTopLabel"));
    m_statisticTopLabel->setFixedSize(755, 32);
    // This label has to be set before the photo and the panels, which are created as its children.
    m_staticMainLabel = new QLabel(m_statisticPage);
    m_staticMainLabel->setObjectName(QStringLiteral("m_staticMainLabel"));
    m_staticMainLabel->setFixedSize(755, 489);
    m_statisticBottomLabel = new QLabel(m_statisticPage);
    m_statisticBottomLabel->setObjectName(QStringLiteral("m_statisticBottomLabel"));
    m_statisticBottomLabel->setFixedSize(755, 45);

    const USERINFO user = m_userInfo;
    m_userPhotoLabel = new QLabel(m_staticMainLabel);
    // The 120 pixels of height are shared by the photo (100) and the name below it (20).
    m_userPhotoLabel->setGeometry(20, 20, 100, 120);
    QWidget *photoView = cloudStoreStatsQuietView(m_userPhotoLabel, WebEntryFullView);
    photoView->setGeometry(0, 0, 100, 100);
    WebViewLibrary::load(photoView, QUrl(cloudStoreStatsPhotoAddress(user.UserIco, PortalBaseUrl), QUrl::TolerantMode));
    m_userPhotoView = WebViewLibrary::viewOf(photoView);
    m_userNameLabel = new QLabel(m_userPhotoLabel);
    m_userNameLabel->setGeometry(0, 100, 100, 20);
    m_userNameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_userNameLabel->setObjectName(QStringLiteral("label_Name"));
    m_userNameLabel->setText(elideToWidth(user.UserRealname, 4));
    // The label may show a shortened name, so the tooltip carries the whole one.
    m_userNameLabel->setToolTip(user.UserRealname);

    // The panels stand at y = 20, 161 and 302, a step of 141: the panel height of 122 and a gap of
    // 19. A change of the height has to move them too.
    label_Resoure = createStatisticPanel(QStringLiteral("label_Resoure"), QStringLiteral("lable_topResource"),
                                         tr("Resources, and statistics"), 20, 584, &btn_Resoure,
                                         QStringLiteral("btn_Resoure"), &m_resCountView, PortalUrlResCount);
    label_Video = createStatisticPanel(QStringLiteral("label_Video"), QStringLiteral("lable_topVideo"),
                                       tr("Video, statistics"), 161, 585, &btn_Video, QStringLiteral("btn_Video"),
                                       &m_videoCountView, PortalUrlVideoCount);
    // A parent uploads no experiments.
    const bool parent = user.UserType == QLatin1String("3");
    // For a parent the null address leaves btn_Laboratory untouched, so the check below relies on
    // the member having been null before.
    label_Laboratory = createStatisticPanel(QStringLiteral("label_Laboratory"), QStringLiteral("lable_topLaboratory"),
                                            tr("Experiments and statistics"), 302, 585,
                                            parent ? nullptr : &btn_Laboratory, QStringLiteral("btn_Laboratory"),
                                            &m_labCountView, PortalUrlLabCount);
    if (btn_Laboratory)
        connect(btn_Laboratory, &QPushButton::clicked, this, &CloudStore::sltbtnLaboratory);

    auto *layout = new QVBoxLayout(m_statisticPage);
    layout->addWidget(m_statisticTopLabel);
    layout->addWidget(m_staticMainLabel);
    layout->addWidget(m_statisticBottomLabel);
    layout->addStretch(0);
    layout->setSpacing(0);
    layout->setContentsMargins(3, 0, 0, 0);

    // These two panels were given a button address in every case, so no null check is needed here.
    connect(btn_Resoure, &QPushButton::clicked, this, &CloudStore::sltbtnResoure);
    connect(btn_Video, &QPushButton::clicked, this, &CloudStore::sltbtnVideo);
}
