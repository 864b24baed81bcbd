/*
 * Shows one web page in a fixed-size, frameless window with its own title bar and close button.
 * The category picks the outer size, and the bar and web view are derived from it. Since there is
 * no system frame, the mouse handlers move the window through m_drag. Closing deletes the web view
 * first and then emits previewClose, on which the owner disposes of the window.
 */
#include "desktop/PreviewResWin.h"

#include "desktop/showDetailWin.h"
#include "main/ProgramGlobals.h"
#include "main/WebViewLibrary.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QSize previewSizeOfCategory(const QString &category)
{
    // Video kinds are matched before the single codes; an unknown or empty category falls through
    // to 643 by 470.
    if (isVideoKind(category))
        return QSize(763, 475);
    if (category == QLatin1String("HAH006"))
        return QSize(756, 505);
    if (category == QLatin1String("3"))
        return QSize(645, 780);
    return QSize(643, 470);
}

QString previewTitleText(const QString &title)
{
    // 37 characters still fit whole; a title of 38 becomes its first 36 plus "..".
    const QString shown = title.size() > 37 ? title.left(36) + QStringLiteral("..") : title;
    return PreviewResWin::tr("—— %1").arg(shown);
}

QWebView *PreviewResWin::browser() const
{
    return WebViewLibrary::viewOf(m_browser);
}

PreviewResWin::PreviewResWin(const QString &address, const QString &category, const QString &title,
                             QWidget *parent)
    : QLabel(parent)
    , m_address(address)
{
    m_res.clear();
    const QSize size = previewSizeOfCategory(category);
    const int w = size.width();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Closing the preview must not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_topBar = new QLabel(this);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_topBar->setFixedSize(w - 13, 25);
    m_topBar->setPixmap(QPixmap(QStringLiteral(":/images/Viewtop.png")).scaled(w - 13, 25));
    m_titleLabel = new QLabel(previewTitleText(title), m_topBar);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(120, 3, 555, 20);
    m_closeBtn = new QPushButton(m_topBar);
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setGeometry(w - 35, 3, 22, 22);
    m_closeBtn->setToolTip(tr("close"));
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setAttribute(Qt::WA_AlwaysShowToolTips);
    connect(m_closeBtn, &QPushButton::clicked, this, &QWidget::close);

    m_browser = WebViewLibrary::create(this, WebEntryNoPlugins);
    m_browser->setObjectName(QStringLiteral("WebBrowser"));
    // For a 763 by 475 window the view is 753 by 432; the 10 taken off the width are the layout's
    // side margins of 5 each.
    m_browser->setFixedSize(w - 10, size.height() - 43);
    WebViewLibrary::load(m_browser, QUrl(address));

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(5, 0, 5, 5);
    m_layout->addWidget(m_topBar);
    m_layout->addWidget(m_browser);

    setFixedSize(size);
    setPixmap(QPixmap(QStringLiteral(":/images/play_back.png")).scaled(size));
}

PreviewResWin::~PreviewResWin()
{
    // Covers deletion without a close; after closeEvent the QPointer is already null and this does
    // nothing.
    delete m_browser.data();
}

void PreviewResWin::closeEvent(QCloseEvent *event)
{
    // The page must stop playing now, not when the card gets round to deleting us.
    delete m_browser.data();
    // The receiver must not delete this window directly, because the event is still being handled;
    // closePreviewSlot uses deleteLater.
    emit previewClose();
    event->accept();
}

void PreviewResWin::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(event, this);
}

void PreviewResWin::mouseReleaseEvent(QMouseEvent *event)
{
    // release() needs somewhere to write a corner; the value is not used, as the window was
    // already moved during the drag.
    QPoint corner;
    m_drag.release(event, &corner);
    event->accept();
}

void PreviewResWin::mouseMoveEvent(QMouseEvent *event)
{
    QPoint corner;
    // The corner is checked only after m_drag.move has reported a move, and a corner that
    // inWorkArea rejects leaves the window where it is.
    if (m_drag.move(event, &corner) && WindowDrag::inWorkArea(corner, ScreenAvailableHeight))
        move(corner);
}
