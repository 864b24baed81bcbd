// The command mailbox: the poll, the two commands, the account switch they may ask for
// and the claim of the segment that says who records the screen.
#include "desktop/DeskTopWidget.h"

#include "cloud/LoginDialog.h"
#include "desktop/CommandMailbox.h"
#include "desktop/MyAppWin.h"
#include "desktop/deskMsgBar.h"
#include "download/DownloadManage.h"
#include "download/DownloadRules.h"
#include "main/ProgramGlobals.h"
#include "platform/PromptService.h"
#include "platform/SharedSegment.h"
#include "recording/MirrorDriverControl.h"

#include <QDebug>
#include <QSharedMemory>
#include <QTimer>

#include <cstring>

namespace {
// Both commands are split at this mark with empty parts kept, so a field's number never shifts:
// "CALLDESKTOP(#)x(#)ann(#)pw" gives ann at index 2 and pw at index 3.
const char DeskMailboxSeparator[] = "(#)";
const char DeskMailboxOwnTag[] = "Tessaron";
// Upper bound for the owner text; reading, clearing and writing all take the smaller of this and
// the segment's real size.
const int DeskMailboxOwnerBytes = 20;

// The owner ends at the first zero byte or at the bound, so a text that fills all 20 bytes without
// a terminator is still read within them. Callers hold the segment's lock.
QString deskMailboxOwnerText(const QSharedMemory &segment)
{
    const char *data = static_cast<const char *>(segment.constData());
    const int size = qMin(segment.size(), DeskMailboxOwnerBytes);
    return QString::fromLatin1(data, int(strnlen(data, size_t(size))));
}

// The area is zeroed first so that a longer earlier name leaves no tail. Only the tag's 8 letters
// are copied; the zeros behind them end the text. The caller must hold the segment's lock.
void deskMailboxWriteOwnTag(QSharedMemory &segment)
{
    const int size = qMin(segment.size(), DeskMailboxOwnerBytes);
    std::memset(segment.data(), 0, size_t(size));
    std::memcpy(segment.data(), DeskMailboxOwnTag, size_t(qMin(int(sizeof DeskMailboxOwnTag) - 1, size)));
}
}

// Starting a running timer restarts it, so a new interval counts from this call.
void DeskTopWidget::setMailboxPollMs(int ms)
{
    m_mailboxTimer->start(ms);
}

void DeskTopWidget::ReceiveCmdSlot()
{
    updateScreenSize();
    // The teacher has not answered a box of an earlier command yet; this one stays in the
    // mailbox until then.
    if (m_cmdBoxOpen)
        return;
    if (m_mailbox.key().isEmpty())
        m_mailbox.setKey(SharedSegment::key(QLatin1String(CommandMailbox::Name)));
    const CommandMailbox::Take take = CommandMailbox::take(m_mailbox);
    if (!take.command)
        return;
    // Emptied before the dispatch, because a recording command can return before it splits its
    // text and would otherwise leave the previous command's fields behind. A text with neither
    // prefix has been taken by now and is dropped.
    m_cmdFields.clear();
    if (take.text.startsWith(QLatin1String("CALLDESKTOP")))
        serveDesktopCommand(take.text);
    else if (take.text.startsWith(QLatin1String("CALLSTARTREC")))
        serveStartRecCommand(take.text);
}

// m_cmdBoxOpen stays true for the whole call, so a poll that comes while the box is up returns
// before it takes the next command.
int DeskTopWidget::cmdBox(int kind, const QString &text)
{
    m_cmdBoxOpen = true;
    auto *box = new deskMsgBar(nullptr, kind, m_msgBarPicture, text, false);
    box->move((ScreenWidth - box->width()) / 2, (ScreenHeight - box->height()) / 2);
    PromptService::exec(box, text);
    // Read before the delete, as the answer lives in the box.
    const int result = box->result;
    delete box;
    m_cmdBoxOpen = false;
    return result;
}

// A match on either the e-mail or the user name counts as logged in. Otherwise the switch is made
// only if nobody is logged in or the panel is idle. LoginStarted is returned at once and says
// nothing about how the login ends.
DeskTopWidget::CmdUser DeskTopWidget::checkCmdUser(const QString &user, const QString &password)
{
    if (user == m_userInfo.UserEmail || user == m_userInfo.UserName)
        return CmdUser::LoggedIn;
    const bool nobody = m_userInfo.UserEmail.isEmpty() && m_userInfo.UserName.isEmpty();
    if (nobody || m_isIdle) {
        loginAs(user, password);
        return CmdUser::LoginStarted;
    }
    cmdBox(0, m_isUploading ? tr("\n\nCourseware is uploaded to switch users.\n")
                            : tr("\n\nRecording a courseware, cannot switch users.\n"));
    return CmdUser::Refused;
}

void DeskTopWidget::serveDesktopCommand(const QString &text)
{
    // While this is set, sltReadUpdateXml stores an update list but shows no prompt, badge or
    // panel for it.
    mailboxLogin = true;
    m_cmdFields = text.split(QLatin1String(DeskMailboxSeparator), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (m_cmdFields.size() < 4 || m_cmdFields.at(2).isEmpty() || m_cmdFields.at(3).isEmpty())
        return;
    // The signal goes out here only for a user who is already logged in; a login that has just
    // been started is not waited for.
    if (checkCmdUser(m_cmdFields.at(2), m_cmdFields.at(3)) == CmdUser::LoggedIn)
        emit loadBtnOver();
}

// The claim comes before the capture check, so no driver is attached while another program
// records. The refusals that follow the claim give it back before they return.
void DeskTopWidget::serveStartRecCommand(const QString &text)
{
    if (!m_isIdle && !m_isUploading)
        return;
    if (m_webexRecording)
        m_recAlreadyRunning = true;
    else
        claimRecOwner();
    if (m_recAlreadyRunning || m_otherRecorder)
        return;
    if (!(m_captureCheck ? m_captureCheck() : attachMirrorDriver())) {
        // Nothing to install here: the question stays, nothing is opened.
        cmdBox(1, tr("\nSystem detects that the recording need to install the plugin, next time to restart the "
                     "computer after normal use. Now the installation?"));
        releaseRecOwner();
        return;
    }
    mailboxLogin = true;
    m_cmdFields = text.split(QLatin1String(DeskMailboxSeparator), Qt::KeepEmptyParts, Qt::CaseSensitive);
    // value() gives an empty string for a missing field, so a short command needs no size check
    // here.
    const QString meeting = m_cmdFields.value(2);
    // With 000000 in both fields the command ends here: the claim is kept and no begin timer is
    // started.
    if (meeting == QLatin1String("000000") && m_cmdFields.value(3) == QLatin1String("000000"))
        return;
    // The class id names the recording file.
    if (!DownloadRules::isPlainName(meeting)) {
        qWarning() << "[desk] a recording command with an unusable class id was refused";
        releaseRecOwner();
        return;
    }
    const QString user = m_cmdFields.value(4);
    const QString password = m_cmdFields.value(5);
    // User and password are optional. A started login goes on just like an existing one, so the
    // begin timer does not wait for its outcome.
    if (!user.isEmpty() && !password.isEmpty() && checkCmdUser(user, password) == CmdUser::Refused) {
        releaseRecOwner();
        return;
    }
    m_meetingId = meeting;
    m_webexBeginTimer->start(m_webexBeginMs);
}

void DeskTopWidget::loginAs(const QString &user, const QString &password)
{
    emit sigCheckLogOut();
    m_appWin->reloadAppPage(false);
    m_downloadManage->stopAllTransfers();
    closeCloudWindows();
    // The password comes as typed, not as the stored hash: the form's way of logging in.
    m_loginDialog->startLogin(user, password, true);
}

// A segment created here has no earlier owner and is tagged at once. An existing one is read and
// written under one lock, so no other claim can slip in between: "Vantrel" sets m_otherRecorder
// and stays, while an empty text is replaced by the own tag. Staying attached keeps the segment
// alive.
void DeskTopWidget::claimRecOwner()
{
    // Worked out anew at every claim: a board recording that ended since no longer counts.
    m_otherRecorder = false;
    if (!m_recOwnerMem.isAttached()) {
        if (SharedSegment::create(m_recOwnerMem, DeskMailboxOwnerBytes)) {
            if (m_recOwnerMem.lock()) {
                deskMailboxWriteOwnTag(m_recOwnerMem);
                m_recOwnerMem.unlock();
            }
            return;
        }
        if (!m_recOwnerMem.attach(QSharedMemory::ReadWrite))
            return;
    }
    if (!m_recOwnerMem.lock())
        return;
    const QString owner = deskMailboxOwnerText(m_recOwnerMem);
    if (owner == QLatin1String("Vantrel") || owner == QLatin1String("Mirrolantis"))
        m_otherRecorder = true;
    else
        deskMailboxWriteOwnTag(m_recOwnerMem);
    m_recOwnerMem.unlock();
    // Another's claim is only looked at.
    if (m_otherRecorder)
        m_recOwnerMem.detach();
}

// Attaches first if needed, so it can be called without a claim being held. The closing detach
// gives up the panel's hold on the segment.
void DeskTopWidget::releaseRecOwner()
{
    if (!m_recOwnerMem.isAttached())
        m_recOwnerMem.attach(QSharedMemory::ReadWrite);
    if (m_recOwnerMem.isAttached() && m_recOwnerMem.lock()) {
        // Only the panel's own tag goes: a board that claimed meanwhile keeps its own.
        if (deskMailboxOwnerText(m_recOwnerMem) == QLatin1String(DeskMailboxOwnTag))
            std::memset(m_recOwnerMem.data(), 0, size_t(qMin(m_recOwnerMem.size(), DeskMailboxOwnerBytes)));
        m_recOwnerMem.unlock();
    }
    m_recOwnerMem.detach();
}
