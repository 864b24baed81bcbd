/*
 * Collects one resource for a user: a click first asks the cloud about the resource, then asks it
 * to collect, and shows a message for the outcome. The two free functions choose what is sent and
 * which text answers a code. sltAddStore() runs both calls in one worker job, and showAnswer()
 * takes the result and frees the button for the next click.
 */
#include "store/StoreBtn.h"

#include "cloud/CloudApiCounting.h"
#include "desktop/CloudCallThread.h"
#include "desktop/deskMsgBar.h"
#include "platform/PromptService.h"

#include <QPushButton>

const char *const StoreBtnOwnUploadMessage = QT_TRANSLATE_NOOP("StoreBtn", "\n\n Unable to collect your upload resources!\n");

// The video flag is tested before the lab flag, so a resource with both counts as a video. LabType
// is compared with words the caller supplies, so these must be in the language the cloud data
// uses.
StoreBtnTarget storeBtnTarget(const RESOURCES_INFO &res, const QString &virtualWord, const QString &simulationWord)
{
    if (res.isVideo == QLatin1String("1"))
        return {QStringLiteral("video"), QStringLiteral("download_video")};
    if (res.isLab == QLatin1String("1")) {
        if (res.LabType == virtualWord)
            return {QStringLiteral("virlab"), QStringLiteral("view_software")};
        if (res.LabType == simulationWord)
            return {QStringLiteral("simlab"), QStringLiteral("download_realy")};
        return {};
    }
    return {QStringLiteral("resource"), QStringLiteral("download_res")};
}

const char *storeBtnCollectMessage(const QString &code)
{
    // An empty code counts as a failure too, so a call that brought back no code still tells the
    // user something.
    if (code.isEmpty() || code == QLatin1String("1017") || code == QLatin1String("1009"))
        return QT_TRANSLATE_NOOP("StoreBtn", "\n\n Collect the failure, please try again!\n");
    if (code == QLatin1String("2002"))
        return QT_TRANSLATE_NOOP("StoreBtn", "\n\n    Collection of success!\n");
    if (code == QLatin1String("1011"))
        return QT_TRANSLATE_NOOP("StoreBtn", "\n\n    Has been to collect!\n");
    return nullptr;
}

StoreBtn::StoreBtn(QWidget *store, const RESOURCES_INFO &res, const QString &userId, QWidget *parent)
    : QLabel(parent)
    , m_store(store)
    , m_res(res)
    , m_userId(userId)
{
    setFixedSize(30, 70);
    m_storeBtn = new QPushButton(tr("store"), this);
    m_storeBtn->setFocusPolicy(Qt::NoFocus);
    m_storeBtn->setCursor(Qt::PointingHandCursor);
    m_storeBtn->setGeometry(0, 23, 30, 23);
    m_storeBtn->setObjectName(QStringLiteral("storeBtn"));
    connect(m_storeBtn, &QPushButton::clicked, this, &StoreBtn::sltAddStore);
}

void StoreBtn::sltAddStore()
{
    // The slot is public and can be called without a click, so the disabled state has to be tested
    // here to keep a second collect from starting.
    if (!m_storeBtn->isEnabled())
        return;
    const StoreBtnTarget target = storeBtnTarget(m_res, tr("The virtual"), tr("The simulation"));
    // The worker gets copies of the values and never reads the widget's members.
    const QString userId = m_userId;
    const QString id = m_res.id;
    m_storeBtn->setEnabled(false);
    runCloudCall<Answer>(
        this,
        [userId, id, target] {
            Answer answer;
            answer.checkCode = CloudApi::checkResDownloaded(userId, target.action, id);
            // The user's own upload cannot be collected: no collect is asked for.
            if (answer.checkCode != QLatin1String("1010")) {
                answer.collectCode = CloudApi::collectRes(userId, id, target.type);
                answer.collected = true;
            }
            return answer;
        },
        [this](const Answer &answer) { showAnswer(answer); });
}

void StoreBtn::showAnswer(const Answer &answer)
{
    // The button is enabled before the branches, so it also comes back when the code has no
    // message.
    m_storeBtn->setEnabled(true);
    if (!answer.collected)
        showMessage(StoreBtnOwnUploadMessage);
    else if (const char *message = storeBtnCollectMessage(answer.collectCode))
        showMessage(message);
}

void StoreBtn::showMessage(const char *source)
{
    // The texts were only marked for translation so far. tr() looks them up here, in the
    // "StoreBtn" context they were marked with.
    auto *box = new deskMsgBar(m_store, 0, QStringLiteral(":/images/MsgBar.png"), tr(source), false);
    PromptService::exec(box, box->text());
    box->deleteLater();
}
