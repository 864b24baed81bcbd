/*
 * Builds a frameless pop-up of fixed size that shows a user's name, role, place and picture over a
 * painted background. The constructor lays everything out once from the record it is given and
 * does not keep that record, so changed user data needs a new window. User type "3" gets a region
 * and a button to the homepage; other types get a school and a button to its page. Button clicks
 * are passed to the DeskPanel.
 */
#include "cloud/UserInfoWin.h"

#include "cloud/DeskPanel.h"
#include "cloud/UserWidget.h"
#include "main/ProgramGlobals.h"
#include "main/WebViewLibrary.h"
#include "store/elideToWidth.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

// desk must not be null: its panel widget becomes the parent here, and the button handlers call it
// later.
UserInfoWin::UserInfoWin(DeskPanel *desk, const USERINFO &user, bool offline)
    : QDialog(desk->panelWidget(), Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog)
    , m_desk(desk)
    , m_background(QStringLiteral(":/images/UserInfo.png"))
{
    setFixedSize(299, 134);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without this, closing the pop-up as the last visible window could end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The pop-up names no role for school leaders.
    if (user.UserType != QLatin1String("7"))
        m_role = UserWidget::roleText(user.UserType);

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    captionLabel(QStringLiteral("m_nameLabel"), tr("name:"), QPoint(100, 18), Qt::AlignCenter);
    // captionLabel() makes every label 40 by 20, enough for a caption; the returned pointer is
    // used to widen the value labels.
    captionLabel(QStringLiteral("m_myNameLabel"), elideToWidth(user.UserRealname, 11), QPoint(140, 18), left)
        ->setFixedSize(150, 20);
    captionLabel(QStringLiteral("m_roleLabel"), tr("role:"), QPoint(100, 42), Qt::AlignCenter);
    captionLabel(QStringLiteral("m_myRoleLabel"), m_role, QPoint(140, 42), left)->setFixedSize(150, 20);

    if (user.UserType == QLatin1String("3")) {
        captionLabel(QStringLiteral("m_schoolLabel"), tr("region:"), QPoint(100, 66), left);
        m_placeBtn = linkButton(QStringLiteral("m_mySchoolBtn"), placeText(user, offline), QRect(140, 66, 150, 20));
        connect(m_placeBtn, &QPushButton::clicked, this, [this] { m_desk->openHomepage(); });
    } else {
        captionLabel(QStringLiteral("m_classLabel"), tr("school:"), QPoint(100, 66), Qt::AlignCenter);
        m_placeBtn = linkButton(QStringLiteral("m_myClassBtn"), placeText(user, offline), QRect(140, 66, 152, 20));
        connect(m_placeBtn, &QPushButton::clicked, this, [this] { m_desk->openMyschool(); });
    }
    QPushButton *settings =
        linkButton(QStringLiteral("logoutBtn"), tr("[Personal Settings]"), QRect(17, 96, 70, 20));
    connect(settings, &QPushButton::clicked, this, [this] { m_desk->openPersonalRoom(); });

    auto *frame = new QLabel(this);
    frame->setObjectName(QStringLiteral("Imglabel"));
    frame->move(15, 15);
    frame->setFixedSize(74, 74);
    frame->setPixmap(QPixmap(QStringLiteral(":/images/photobox_b.png")).scaled(74, 74));
    // Called after the frame is made, because later siblings lie on top. The picture of 70 by 70
    // at 17 sits inside the frame of 74 by 74 at 15, leaving 2 pixels of frame on each side.
    makePicture(user, offline);
}

// The offline state hides only the school. For type "3" the region is shown offline too, but needs
// both province and city.
QString UserInfoWin::placeText(const USERINFO &user, bool offline)
{
    if (user.UserType == QLatin1String("3")) {
        if (user.Province.isEmpty() || user.City.isEmpty())
            return tr("unknown");
        return QStringLiteral("[") + elideToWidth(user.Province + user.City, 11) + QStringLiteral("]");
    }
    if (user.School.isEmpty() || offline)
        return tr("unknown");
    // The brackets are added after shortening, so a long name cannot lose the closing one.
    return QStringLiteral("[") + elideToWidth(user.School, 11) + QStringLiteral("]");
}

QLabel *UserInfoWin::captionLabel(const QString &name, const QString &text, const QPoint &at,
                                  Qt::Alignment alignment)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    label->move(at);
    label->setFixedSize(40, 20);
    return label;
}

// The button belongs to this window through its parent, so the caller does not delete it. It
// refuses focus, so clicking it does not move the keyboard focus.
QPushButton *UserInfoWin::linkButton(const QString &name, const QString &text, const QRect &geometry)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->move(geometry.topLeft());
    button->setFixedSize(geometry.size());
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void UserInfoWin::makePicture(const USERINFO &user, bool offline)
{
    // Offline, a built-in picture is used and no web view is created.
    if (offline) {
        auto *label = new QLabel(this);
        label->setGeometry(17, 17, 70, 70);
        label->setPixmap(QPixmap(QStringLiteral(":/images/usericon.png")).scaled(70, 70));
        m_picture = label;
        return;
    }
    // The view only has to display a picture, so it is created with the flags against JavaScript
    // and plugins.
    QWidget *view = WebViewLibrary::create(this, WebEntryNoJavaScript | WebEntryNoPlugins);
    view->move(17, 17);
    view->setFixedSize(70, 70);
    // A disabled widget gets no mouse or key input, which leaves the view as a plain picture.
    view->setEnabled(false);
    view->setFocusPolicy(Qt::NoFocus);
    view->setMouseTracking(false);
    WebViewLibrary::setUrl(view, QUrl(UserWidget::pictureAddress(user.UserIco, PortalBaseUrl)));
    m_picture = view;
}

void UserInfoWin::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Children are painted after their parent, so this lies beneath the labels and buttons. The
    // window background is translucent, so whatever the image leaves transparent shows what is
    // behind the window.
    painter.drawPixmap(0, 0, QPixmap(m_background).scaled(299, 134));
    setWindowOpacity(1);
    event->accept();
}
