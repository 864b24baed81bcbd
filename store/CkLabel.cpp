/*
 * Builds the row's widgets from one resource record and keeps its check box in step with the
 * window. A click leaves through sltCkState; a change broadcast by the window enters through
 * sltSetCkstate, which reacts to its own record's id and answers with the same signal a click
 * sends. Without a window the row still builds, but it makes its thumbnail at once and connects
 * only its own check box.
 */
#include "store/CkLabel.h"

#include "desktop/manageInfoWin.h"
#include "main/WebViewLibrary.h"
#include "store/Sysnc.h"
#include "store/SysncDownloadManageWidget.h"
#include "store/elideToWidth.h"
#include "store/formatSyncSize.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CkLabel::CkLabel(Sysnc *window, const RESOURCES_INFO &res)
    : m_window(window)
    , m_resource(res)
{
    m_background = new QLabel(this);
    m_background->setFixedSize(755, 70);

    m_checkBox = new QCheckBox(m_background);
    m_checkBox->setCheckable(true);
    m_checkBox->setGeometry(10, 10, 15, 15);
    m_checkBox->setFixedSize(15, 15);

    auto *holder = new QLabel(m_background);
    holder->setFixedSize(48, 70);
    holder->setAlignment(Qt::AlignCenter);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 5, 11, 0);
    if (window) {
        window->queueThumbnail(holder, res.thumbnail);
    } else {
        holderLayout->addWidget(sysncThumbnailView(holder, res.thumbnail), 0, Qt::AlignCenter);
    }

    m_card = new manageInfoWin(window, QString(), res.type, QStringLiteral("video"), titleLine(res.main_title),
                               propertyLine(res.property), QString(), window);
    m_card->setFixedSize(470, 60);

    m_sizeLabel = new QLabel(formatSyncSize(res.main_size), this);
    QFont font(QStringLiteral("Times"), 9, QFont::Normal);
    // Replaces the 9 points given above, so the text is 13 pixels high at any screen resolution.
    font.setPixelSize(13);
    m_sizeLabel->setFont(font);
    m_sizeLabel->setFixedSize(50, 50);

    // Only the exact mark "1" selects Removal; an empty or any other mark selects Download.
    const int kind = res.syncMark == QLatin1String("1") ? SysncDownloadManageWidget::Removal
                                                        : SysncDownloadManageWidget::Download;
    m_rowControl = new SysncDownloadManageWidget(kind, window);
    m_rowControl->setResource(res);
    m_rowControl->setObjectName(QStringLiteral("btnWidget"));
    m_rowControl->setFixedSize(87, 70);

    // The layout belongs to m_background, so adding the card, size label and row control makes
    // them its children, whatever parent they were built with.
    auto *layout = new QHBoxLayout(m_background);
    layout->addWidget(m_checkBox);
    layout->addSpacing(0);
    layout->addWidget(holder);
    layout->addWidget(m_card);
    layout->addWidget(m_sizeLabel);
    layout->addWidget(m_rowControl);
    layout->addSpacing(0);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    // clicked fires for the user's clicks and not for setChecked(), so sltSetCkstate can set the
    // box without coming back through sltCkState.
    connect(m_checkBox, &QCheckBox::clicked, this, &CkLabel::sltCkState);
    if (window) {
        connect(window, &Sysnc::sigMainCkState, this, &CkLabel::sltSetCkstate);
        connect(this, &CkLabel::sigCkState, window, &Sysnc::sltMapCkInfo);
    }
}

CkLabel::~CkLabel()
{
    // Takes the row's widgets with it, as they are its children by way of the layout.
    delete m_background;
    m_background = nullptr;
}

QWebView *CkLabel::thumbnailView() const
{
    return m_background ? WebViewLibrary::viewOf(m_background->findChild<QWidget *>(QStringLiteral("webView")))
                        : nullptr;
}

QString CkLabel::titleLine(const QString &title)
{
    // The title is shortened before the tags go round it, so the cut cannot fall inside the
    // markup.
    return QStringLiteral("<b><font color=\"#004e98\">") + elideToWidth(title, 25) + QStringLiteral("</font></b>");
}

QString CkLabel::propertyLine(const QString &property)
{
    return QStringLiteral("<font color=\"#000000\">") + elideToWidth(property, 25) + QStringLiteral("</font>");
}

void CkLabel::sltCkState(bool checked)
{
    emit sigCkState(m_resource, checked);
}

void CkLabel::sltSetCkstate(RESOURCES_INFO res, bool checked)
{
    if (res.id != m_resource.id)
        return;
    // A disabled box ends up unchecked even when checking was asked for, and the signal below
    // reports that result, not the request.
    const bool check = checked && m_checkBox->isEnabled();
    m_checkBox->setChecked(check);
    m_rowControl->downBtn()->setEnabled(true);
    emit sigCkState(m_resource, check);
}
