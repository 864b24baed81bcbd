/*
 * Builds the logged-in user's card and keeps its labels, picture and tooltip in step with the
 * account. The constructor lays out fixed parts and wires the buttons to the desk panel, but the
 * picture and its button exist only after setUserInfo(), which replaces both on every call. That
 * method also stores the user whose id later wealth requests send. Wealth and integral then change
 * on the panel's sigRefreshIntegral(), while the payment page asks the desk for the current user
 * instead of using the stored one.
 */
#include "cloud/UserWidget.h"

#include "cloud/CloudApi.h"
#include "cloud/DeskPanel.h"
#include "cloud/GoldButton.h"
#include "cloud/UserIconWidget.h"
#include "main/ProgramGlobals.h"
#include "main/WebViewLibrary.h"
#include "store/elideToWidth.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

// Both values go into one arg() call, which fills the places in a single pass, so a "%1" inside
// the text is not taken for a place to fill.
QString coloured(const QString &colour, const QString &text)
{
    return QStringLiteral("<font color=%1>%2</font>").arg(colour, text);
}

// The card's picture is a page of the portal; nothing on it may run.
QWidget *userWidgetPictureView(QWidget *parent)
{
    QWidget *view = WebViewLibrary::create(parent, WebEntryNoJavaScript | WebEntryNoPlugins);
    view->setEnabled(false);
    view->setFocusPolicy(Qt::NoFocus);
    return view;
}

}

// The desk must not be null and must already have its panel widget, because a signal of that
// widget is connected here. The buttons keep using the desk pointer, so the desk has to outlive
// the card's last click.
UserWidget::UserWidget(QWidget *parent, DeskPanel *desk, const USERINFO &user)
    : QLabel(parent)
    , m_desk(desk)
    , m_user(user)
{
    setPixmap(QPixmap(QStringLiteral(":/images/userBack.png")));
    setFixedSize(192, 217);

    m_usernameLabel = new QLabel(this);
    m_usernameLabel->setObjectName(QStringLiteral("m_usernameLabel"));
    m_usernameLabel->setWordWrap(true);
    m_usernameLabel->setAlignment(Qt::AlignLeft);
    m_usernameLabel->setGeometry(78, 25, 100, 18);

    m_goldBtn = new GoldButton(this);
    m_goldBtn->setObjectName(QStringLiteral("m_goldBtn"));
    m_goldBtn->setGeometry(140, 54, 25, 12);
    m_goldBtn->setFocusPolicy(Qt::NoFocus);
    m_goldBtn->setCursor(Qt::PointingHandCursor);
    connect(m_goldBtn, &QPushButton::clicked, this, &UserWidget::sltOpenRechargePage);

    m_roleLabel = textLabel(QRect(80, 54, 40, 14), false);
    m_roleLabel->setStyleSheet(QStringLiteral("font-size: 10px;"));
    m_wealthLabel = textLabel(QRect(18, 85, 150, 20), true);
    m_integralLabel = textLabel(QRect(18, 114, 150, 20), true);
    m_schoolLabel = textLabel(QRect(18, 145, 160, 16), false);
    m_signatureLabel = new QLabel(tr("Signature:"), this);
    m_signatureLabel->setGeometry(18, 148, 30, 16);
    m_signatureLabel->hide();

    m_logoutBtn = new QPushButton(tr("Logout"), this);
    m_logoutBtn->setObjectName(QStringLiteral("m_logoutBtn"));
    m_logoutBtn->setGeometry(15, 173, 78, 26);
    m_logoutBtn->setFocusPolicy(Qt::NoFocus);
    connect(m_logoutBtn, &QPushButton::clicked, this, [this] { m_desk->UserLogout(); });

    m_setupBtn = new QPushButton(tr("Settings"), this);
    m_setupBtn->setObjectName(QStringLiteral("m_setupBtn"));
    m_setupBtn->setGeometry(100, 173, 78, 26);
    m_setupBtn->setFocusPolicy(Qt::NoFocus);
    connect(m_setupBtn, &QPushButton::clicked, this, [this] { m_desk->openPersonalRoom(); });

    // This connection is matched by name at run time. Renaming the signal or the slot still
    // compiles and shows up just as a warning when the card is made.
    connect(desk->panelWidget(), SIGNAL(sigRefreshIntegral()), this, SLOT(sltRefreshIntegral()));
    connect(this, &UserWidget::showUserWin, this, [this] { m_desk->LookUserInfo(); });
}

QLabel *UserWidget::textLabel(const QRect &geometry, bool transparent)
{
    auto *label = new QLabel(this);
    label->setAlignment(Qt::AlignLeft);
    label->setGeometry(geometry);
    if (transparent)
        label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QString UserWidget::wealthText(const QString &wealth)
{
    return QStringLiteral("%1:   %2").arg(coloured(QStringLiteral("#000000"), tr("Cloud currency")),
                                          coloured(QStringLiteral("#004e98"), elideToWidth(wealth, 9)));
}

QString UserWidget::integralText(const QString &integral)
{
    return QStringLiteral("%1:  %2").arg(coloured(QStringLiteral("#000000"), tr("integral")),
                                         coloured(QStringLiteral("#004e98"), elideToWidth(integral, 9)));
}

// Codes other than these four give an empty text, which leaves the role label blank.
QString UserWidget::roleText(const QString &userType)
{
    if (userType == QLatin1String("1"))
        return tr("student");
    if (userType == QLatin1String("2"))
        return tr("teacher");
    if (userType == QLatin1String("3"))
        return tr("parent");
    if (userType == QLatin1String("7"))
        return tr("school leader");
    return QString();
}

QString UserWidget::pictureAddress(const QString &userIco, const QString &portal)
{
    return userIco.contains(QLatin1String("http://")) ? userIco : portal + userIco;
}

void UserWidget::setUserInfo(const USERINFO &user, bool offline)
{
    m_user = user;
    // Deleting a null pointer does nothing, so the first call needs no special case. The QPointer
    // members also clear themselves when the widget goes, which the checks in refreshUserPic()
    // rely on.
    delete m_picView;
    // Made at the first login, not with the card: the web module is loaded only then.
    m_picView = userWidgetPictureView(this);
    m_picView->setGeometry(16, 22, 52, 52);
    m_picView->show();
    delete m_iconWin;
    // The button has the same rectangle as the picture and is made after it, so it lies on top and
    // receives the clicks; the disabled view beneath takes none. Creating them in the other order
    // would put the picture over the button.
    m_iconWin = new UserIconWidget(this);
    m_iconWin->setObjectName(QStringLiteral("m_iconWin"));
    m_iconWin->setGeometry(16, 22, 52, 52);
    m_iconWin->setFocusPolicy(Qt::NoFocus);
    connect(m_iconWin, &QPushButton::clicked, this, &UserWidget::showUserInfo);
    m_iconWin->show();

    if (offline) {
        m_iconWin->setIcon(QIcon(QStringLiteral(":/images/usericon.png")));
        m_iconWin->setIconSize(QSize(41, 41));
    } else {
        // The first load of a page starts the web engine: its own turn of the event
        // loop, after the card has shown.
        const QUrl picture(pictureAddress(user.UserIco, PortalBaseUrl + QLatin1Char('/')));
        QWidget *view = m_picView;
        // The view is the timer's context object. If another setUserInfo() deletes it before the
        // event loop turns, the call is dropped and no deleted view is touched.
        QTimer::singleShot(0, view, [view, picture] { WebViewLibrary::setUrl(view, picture); });
        // A zero icon size leaves the button without an image, so it does not cover the web
        // picture below it.
        m_iconWin->setIconSize(QSize(0, 0));
    }

    // The label gets the shortened name and the tooltip the full one.
    m_usernameLabel->setText(elideToWidth(user.UserRealname, 9));
    m_usernameLabel->setToolTip(user.UserRealname);
    m_wealthLabel->setText(wealthText(user.Wealth));
    m_integralLabel->setText(integralText(user.Integral));
    m_roleLabel->setText(roleText(user.UserType));

    const QString &type = user.UserType;
    if (type == QLatin1String("1") || type == QLatin1String("2") || type == QLatin1String("7")) {
        m_schoolLabel->setText(user.School.isEmpty() ? tr("school:unknown")
                                                     : tr("school:") + elideToWidth(user.School, 11));
    } else if (type == QLatin1String("3")) {
        // A region needs both parts: a province without a city is shown as unknown.
        m_schoolLabel->setText(user.Province.isEmpty() || user.City.isEmpty()
                                   ? tr("region:unknown")
                                   : tr("region:") + elideToWidth(user.Province + user.City, 11));
    }
}

QWebView *UserWidget::pictureView() const
{
    return WebViewLibrary::viewOf(m_picView);
}

void UserWidget::sltRefreshIntegral()
{
    // The answer is used as a list with wealth first and integral second. With fewer than three
    // entries the labels keep their present texts, so a failed request does not blank them.
    const QStringList wealth = CloudApi::getUserWealth(m_user.UserID);
    if (wealth.size() < 3)
        return;
    m_wealthLabel->setText(wealthText(wealth.at(0)));
    m_integralLabel->setText(integralText(wealth.at(1)));
}

void UserWidget::showUserWealth()
{
    // Offline, the tooltip shows three zeros and no request is made. Online, the list is replaced
    // whole, and value() yields an empty string for an absent entry, which converts to 0.
    QStringList wealth{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    if (m_desk->isNetworkOnline())
        wealth = CloudApi::getUserWealth(m_user.UserID);
    // The currency is shown with up to six significant digits, so "12.50" reads 12.5; the other
    // two are parsed as whole numbers, and text that is not one reads 0.
    m_goldBtn->setToolTip(tr("Cloud currency: %1  n integral value: %2  n Experience:%3")
                              .arg(QString::number(wealth.value(0).toFloat(), 'g', 6))
                              .arg(wealth.value(1).toInt())
                              .arg(wealth.value(2).toInt()));
}

void UserWidget::sltOpenRechargePage()
{
    const USERINFO user = m_desk->currentUserInfo();
    // The id and the password digest are percent-encoded and never logged.
    const QString address = tr("%1/user/login/cloud_login.php?type=pay_details&user_id=%2&password=%3")
                                .arg(QString(PortalBaseUrl),
                                     QString::fromLatin1(QUrl::toPercentEncoding(user.UserID)),
                                     QString::fromLatin1(QUrl::toPercentEncoding(user.UserPwd)));
    QDesktopServices::openUrl(QUrl(address));
}

void UserWidget::showUserInfo()
{
    m_desk->LookUserInfo();
}

// True repaints the button and false the web picture. Before the first setUserInfo() both are null
// and the call does nothing.
void UserWidget::refreshUserPic(bool _flag)
{
    if (_flag && m_iconWin)
        m_iconWin->update();
    else if (!_flag && m_picView)
        m_picView->update();
}

void UserWidget::saveEdittext()
{
}

void UserWidget::readEditText(bool)
{
}

void UserWidget::edit_Style()
{
}
