/*
 * Builds the frameless window that shows one item's details. The kind string becomes a DetailLook,
 * from which the constructor takes the window's size, the close button's place and the choice
 * between page and text. Mouse events go to m_drag, which works out a new corner, and the window
 * moves only when that corner passes the work-area test.
 */
#include "desktop/showDetailWin.h"

#include "main/ProgramGlobals.h"
#include "main/WebViewLibrary.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

bool isVideoKind(const QString &kind)
{
    static const QStringList videoKinds = {QStringLiteral("video"), QStringLiteral("34"), QStringLiteral("33"),
                                           QStringLiteral("32"),    QStringLiteral("37"), QStringLiteral("39"),
                                           QStringLiteral("31"),    QStringLiteral("26")};
    return videoKinds.contains(kind);
}

DetailLook detailLookOfKind(const QString &kind)
{
    DetailLook look;
    // Kinds are compared whole, so "3" is no video although "33" is. An unknown or empty kind
    // falls to the last branch, 685 by 490. Fields left out of a braced list keep their defaults.
    if (kind == QLatin1String("HAH006") || kind == QLatin1String("HAH005"))
        look = {QStringLiteral("pre_lab"), QSize(625, 531), 585};
    else if (kind == QLatin1String("lab"))
        look = {QStringLiteral("pre_lab"), QSize(685, 490), 645};
    else if (kind == QLatin1String("usualApp") || kind == QLatin1String("subjectApp"))
        look = {QStringLiteral("pre_app"), QSize(760, 300), 720};
    else if (isVideoKind(kind))
        look = {QStringLiteral("pre_video"), QSize(630, 525), 590, false, true};
    else if (kind == QLatin1String("updateApp"))
        look = {QStringLiteral("pre_res"), QSize(360, 330), 320, true};
    else if (kind == QLatin1String("3"))
        look = {QStringLiteral("pre_res"), QSize(685, 425), 645};
    else
        look = {QStringLiteral("pre_res"), QSize(685, 490), 645};
    return look;
}

showDetailWin::showDetailWin(const QString &address, const QString &name, const QString &detailText,
                             const QString &kind, QWidget *parent)
    : QLabel(parent)
    , m_address(address)
{
    Q_UNUSED(name)
    const DetailLook look = detailLookOfKind(kind);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_TranslucentBackground);

    m_titleStrip = new QLabel(this);
    m_titleStrip->setObjectName(QStringLiteral("titleStrip"));
    m_titleStrip->setFixedHeight(27);
    if (look.video)
        m_titleStrip->setFixedSize(630, 27);
    auto *logo = new QLabel(m_titleStrip);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/msg_logo.png")).scaled(99, 25));
    logo->setGeometry(2, 1, 99, 25);
    m_closeBtn = new QPushButton(m_titleStrip);
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setToolTip(tr("close"));
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setAttribute(Qt::WA_AlwaysShowToolTips);
    // A QRect built from two corners includes both, so the button is 22 by 22: with closeLeft 585
    // it covers x 585 to 606 and y 2 to 23.
    m_closeBtn->setGeometry(QRect(QPoint(look.closeLeft, 2), QPoint(look.closeLeft + 21, 23)));
    connect(m_closeBtn, &QPushButton::clicked, this, &QWidget::close);

    // The view and the text box are both made for every kind; textOnly decides which one joins the
    // layout and which is hidden.
    m_webView = WebViewLibrary::create(this, WebEntryNoPlugins);
    m_webView->setObjectName(QStringLiteral("WebBrowser"));
    WebViewLibrary::load(m_webView, QUrl(address));
    m_textEdit = new QTextEdit(this);
    m_textEdit->setReadOnly(true);
    m_textEdit->setFocusPolicy(Qt::NoFocus);
    m_textEdit->setFixedHeight(300);
    m_textEdit->setText(detailText);

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(10, 0, 10, 10);
    m_layout->addWidget(m_titleStrip);
    if (look.textOnly) {
        m_layout->addWidget(m_textEdit);
        m_webView->hide();
    } else {
        m_layout->addWidget(m_webView);
        m_textEdit->hide();
    }

    setFixedSize(look.size);
    setPixmap(QPixmap(QStringLiteral(":/images/detail_back.png")).scaled(look.size));
}

QWebView *showDetailWin::webView() const
{
    return WebViewLibrary::viewOf(m_webView);
}

void showDetailWin::closeEvent(QCloseEvent *event)
{
    event->accept();
}

void showDetailWin::mousePressEvent(QMouseEvent *event)
{
    // Presses on the title strip arrive here too, since a plain label ignores them and Qt hands
    // them to the parent.
    m_drag.press(event, this);
}

void showDetailWin::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    // A corner outside the work area is skipped, not clamped: the window waits at its last
    // accepted place.
    if (m_drag.move(event, &corner) && WindowDrag::inWorkArea(corner, ScreenAvailableHeight))
        move(corner);
}

void showDetailWin::mouseReleaseEvent(QMouseEvent *event)
{
    QPoint corner;
    // The corner is not used; the window stays where the last accepted move left it.
    m_drag.release(event, &corner);
}
