// The synchronisation window's two help dialogs: at most one of each kind.
#include "store/Sysnc.h"

#include "store/HelpDialog.h"

void Sysnc::openHelp(QPointer<HelpDialog> &slot, const QString &kind)
{
    if (slot)
        return;
    slot = new HelpDialog(this, kind);
    connect(slot.data(), &HelpDialog::sigCloseHelpDialog, this, &Sysnc::sltCloseHelpDialog);
    // Application-modal like a dialog's own run, without a nested event loop: the
    // window may close meanwhile and nothing returns into it.
    slot->setWindowModality(Qt::ApplicationModal);
    slot->show();
}

void Sysnc::sltCreateHelpWin()
{
    openHelp(m_appHelpDialog, QStringLiteral("app"));
}

void Sysnc::sltCreateResHelpWin()
{
    openHelp(m_resHelpDialog, QStringLiteral("res"));
}

void Sysnc::sltCloseHelpDialog(QString kind)
{
    QPointer<HelpDialog> *slot = nullptr;
    if (kind == QLatin1String("app"))
        slot = &m_appHelpDialog;
    else if (kind == QLatin1String("res"))
        slot = &m_resHelpDialog;
    if (!slot || !*slot)
        return;
    // Called from the dialog's close handling: it goes once that has returned.
    (*slot)->hide();
    (*slot)->deleteLater();
    *slot = nullptr;
}
