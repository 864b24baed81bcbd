/*
 * Builds the button that plays a store resource online and carries a press through to the preview
 * window. A press works out how the resource is booked, lets the cloud decide whether a charge is
 * due, composes the page address and shows it in a PreviewResWin. The button's own text is the
 * payment state: the "Watch online" text means no price has been shown yet, and a price means the
 * next press may charge. Videos also need an outside player on disk, and without it the user is
 * offered a download instead. At most one preview is held at a time, and closing it clears the way
 * for a new one.
 */
#include "desktop/PlayResBtnWin.h"

#include "cloud/CloudApiCounting.h"
#include "cloud/CloudApiSync.h"
#include "desktop/PreviewResWin.h"
#include "desktop/deskMsgBar.h"
#include "download/StoreTilePanel.h"
#include "main/ProgramGlobals.h"
#include "platform/InstallSettings.h"
#include "platform/PromptService.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>

namespace {

// Encodes everything but letters, digits and "-._~", so "a&b" becomes "a%26b"; the result is pure
// ASCII, which makes fromLatin1 lossless.
QString playResBtnEncoded(const QString &id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

}

// The video flag is tested first, so a record flagged as both video and lab is booked as a video,
// under v_id instead of id.
PlayActions playActionsOf(const RESOURCES_INFO &res)
{
    if (res.isVideo == QLatin1String("1"))
        return {res.v_id, QStringLiteral("view_video"), QStringLiteral("show_video")};
    if (res.isLab == QLatin1String("1"))
        return {res.id, QStringLiteral("view_software"), QStringLiteral("show_virtual_lab")};
    return {res.id, QStringLiteral("view_res"), QStringLiteral("show_res")};
}

QString playPageAddress(const QString &portalBase, const QMap<QString, QString> &links, const RESOURCES_INFO &res,
                        const QString &id)
{
    const QString key = res.isLab == QLatin1String("1") ? QStringLiteral("play_lab") : QStringLiteral("play_res");
    // A key absent from the links adds nothing, and the id then follows the portal base directly.
    return portalBase + links.value(key) + playResBtnEncoded(id);
}

QString playVideoAddress(const QString &portalBase, const QMap<QString, QString> &links, const QString &videoId)
{
    QString address = portalBase + links.value(QStringLiteral("play_video")) + playResBtnEncoded(videoId)
        + QStringLiteral("&install=") + QStringLiteral("0");
    // Fills the size placeholder that the link may contain. An id cannot be hit by this, because
    // its commas are already encoded as %2C.
    return address.replace(PlayResBtnWin::tr("width,height"), PlayResBtnWin::tr("700,410"));
}

QString videoPlayerProgram()
{
    // The player is a Windows program (one folder for 32 and 64 bits here); an
    // installation may name a stand-in.
    return InstallSettings::text(QStringLiteral("VideoPlayerProgram"));
}

QString videoPlayerDownloadAddress(const QString &portalBase)
{
    return portalBase + QStringLiteral("/static/js/video/web/plugins/flv/ForcePlayerWmvFlv2.0.3.2(2011-5-14).exe");
}

// The match is exact, with the dot and in the same case: ".pdf" passes, "pdf" and ".PDF" do not.
// The list entries go through tr(), so a translation of them would change what matches.
bool PlayResBtnWin::isViewableSuffix(const QString &suffix)
{
    static const char *const suffixes[] = {
        QT_TR_NOOP(".csv"), QT_TR_NOOP(".cvs"),  QT_TR_NOOP(".doc"), QT_TR_NOOP(".docx"), QT_TR_NOOP(".gif"),
        QT_TR_NOOP(".jpg"), QT_TR_NOOP(".jpeg"), QT_TR_NOOP(".ppt"), QT_TR_NOOP(".pptx"), QT_TR_NOOP(".pdf"),
        QT_TR_NOOP(".png"), QT_TR_NOOP(".swf"),  QT_TR_NOOP(".txt"), QT_TR_NOOP(".text"), QT_TR_NOOP(".xls"),
        QT_TR_NOOP(".xlsx"), QT_TR_NOOP(".bmp")};
    for (const char *viewable : suffixes) {
        if (suffix == tr(viewable))
            return true;
    }
    return false;
}

// m_window stays null when the parent is not a StoreTileWindow; payFirst then cannot charge, and
// the download prompt has no parent widget. The two action names given here last only until the
// first press, when openPreview replaces them.
PlayResBtnWin::PlayResBtnWin(int row, const QString &userId, const RESOURCES_INFO &res, const QString &showAction,
                             const QString &viewAction, QWidget *parent)
    : QLabel(parent)
    , m_owner(parent)
    , m_window(dynamic_cast<StoreTileWindow *>(parent))
    , m_resId(res.id)
    , m_category(res.type)
    , m_userId(userId)
    , m_showAction(showAction)
    , m_viewAction(viewAction)
    , m_res(res)
{
    Q_UNUSED(row)
    m_holder = new QLabel(this);
    m_holder->setFixedSize(82, 70);
    m_playBtn = new QPushButton(tr("Watch online"), m_holder);
    m_playBtn->setObjectName(QStringLiteral("playBtn"));
    m_playBtn->setGeometry(0, 23, 82, 23);
    m_playBtn->setFocusPolicy(Qt::NoFocus);
    m_playBtn->setCursor(Qt::PointingHandCursor);
    // One of the three is enough to keep the button enabled: a viewable suffix, the video flag or
    // the lab flag.
    if (!isViewableSuffix(res.main_suffix) && res.isVideo != QLatin1String("1") && res.isLab != QLatin1String("1"))
        m_playBtn->setEnabled(false);
    if (isVirtual())
        m_playBtn->setStyleSheet(QStringLiteral("border-image:url(:/images/onlyplay.png)"));
    connect(m_playBtn, &QPushButton::clicked, this, &PlayResBtnWin::openPreview);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_holder);
}

bool PlayResBtnWin::isVirtual() const
{
    // Compares with the translated text, so the answer depends on the language in which LabType
    // was filled.
    return m_res.LabType == tr("The virtual");
}

void PlayResBtnWin::openPreview()
{
    const RESOURCES_INFO res = m_res;
    const PlayActions actions = playActionsOf(res);
    m_viewAction = actions.viewAction;
    m_showAction = actions.showAction;
    // For the "basis" type the condition stops at its first half, so the cloud is not asked and no
    // price appears.
    if (res.view_type != QLatin1String("basis") && !payFirst(actions))
        return;

    // Reached only when watching may go ahead. Resetting before the player check means that a
    // missing player also leaves the button without its price.
    resetButton();
    const QMap<QString, QString> links = CloudApi::getWebLinks(QString());
    const QString base = PortalBaseUrl;
    QString address;
    if (res.isVideo == QLatin1String("1")) {
        const QString player = videoPlayerProgram();
        if (player.isEmpty() || !QFileInfo::exists(player)) {
            askForVideoPlayer();
            return;
        }
        address = playVideoAddress(base, links, res.v_id);
    } else {
        address = playPageAddress(base, links, res, m_resId);
    }

    // While a preview is open, a further press shows the same window again with the page it was
    // created for. The QPointer turns null if the window is deleted elsewhere, for instance with
    // its parent.
    if (!m_preview) {
        m_preview = new PreviewResWin(address, m_category, res.main_title, m_owner);
        m_preview->setObjectName(QStringLiteral("m_preview"));
        // Centres the window: on a 1920 by 1080 screen a preview of 763 by 475 lands at (578,
        // 302).
        m_preview->move((ScreenWidth - m_preview->width()) / 2, (ScreenHeight - m_preview->height()) / 2);
    }
    m_preview->show();
    // This line runs on each press that gets this far; UniqueConnection keeps one connection per
    // window, so closePreviewSlot runs once per close.
    connect(m_preview.data(), &PreviewResWin::previewClose, this, &PlayResBtnWin::closePreviewSlot,
            Qt::UniqueConnection);
}

// False while watching is not paid for: the first press shows the price, a refused
// charge keeps it (the panel said why).
bool PlayResBtnWin::payFirst(const PlayActions &actions)
{
    // An unreachable cloud answers nothing, which is not "pay first": the portal decides.
    if (CloudApi::checkResDownloaded(m_userId, actions.viewAction, actions.id) != QLatin1String("1009"))
        return true;
    // The text tells the first press from the second. With view_value "5" and type "integral" the
    // first press shows "5" plus the translated word and returns false; the second finds that text
    // and goes on to the charge. A type other than "integral" or "pay" has no price to show and
    // passes.
    if (m_playBtn->text() == tr("Watch online")) {
        QString word;
        if (m_res.view_type == QLatin1String("integral"))
            word = tr("integral");
        else if (m_res.view_type == QLatin1String("pay"))
            word = tr("Cloud currency");
        else
            return true;
        m_playBtn->setText(m_res.view_value + word);
        m_playBtn->setStyleSheet(isVirtual() ? QStringLiteral("border-image:url(:/images/wealthorscoreApp.png)")
                                             : QStringLiteral("border-image:url(:/images/wealthorscorebk.png)"));
        return false;
    }
    // Without a panel nothing can be charged, so the answer is false and the preview stays closed.
    StoreTilePanel *panel = m_window ? m_window->tilePanel() : nullptr;
    return panel && panel->chargeScore(m_userId, actions.showAction, actions.id);
}

void PlayResBtnWin::resetButton()
{
    // Putting this text back is what returns payFirst to its first stage.
    m_playBtn->setText(tr("Watch online"));
    m_playBtn->setStyleSheet(isVirtual() ? QStringLiteral("border-image:url(:/images/onlyplay.png)")
                                         : QStringLiteral("border-image:url(:/images/play.png)"));
}

void PlayResBtnWin::askForVideoPlayer()
{
    StoreTilePanel *panel = m_window ? m_window->tilePanel() : nullptr;
    deskMsgBar box(panel ? panel->tilePanelWidget() : nullptr, 0,
                   panel ? panel->messageBoxPicture() : QStringLiteral(":/images/MsgBar.png"),
                   tr("\n\n Detected you do not install the video player,please download and install and then try "
                      "again!\n"),
                   false);
    box.move((ScreenWidth - box.width()) / 2, (ScreenHeight - box.height()) / 2);
    PromptService::exec(&box, box.text());
    // The result is read after exec() has returned; 0 is the answer that opens the download.
    if (box.result == 0)
        QDesktopServices::openUrl(QUrl(videoPlayerDownloadAddress(PortalBaseUrl)));
}

void PlayResBtnWin::closePreviewSlot()
{
    // This slot runs inside the window's own closeEvent, so an immediate delete would destroy the
    // object while its handler is still running. Clearing the pointer at once lets the next press
    // build a new window.
    if (m_preview)
        m_preview->deleteLater();
    m_preview = nullptr;
}
