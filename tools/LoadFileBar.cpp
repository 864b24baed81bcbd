/*
 * Builds a small pop-up of three picture buttons whose clicks go out as signals, and starts the
 * registered mail program with the exported file. The mail slot reads the mailto command from the
 * registry, takes the quoted program path out of it and launches that. A missing path and a failed
 * start both end in the same hint.
 */
#include "tools/LoadFileBar.h"

#include "board/MessageBoxCount.h"
#include "main/ProgramGlobals.h"
#include "platform/ProgramLauncher.h"
#include "platform/PromptService.h"
#include "platform/RegistryStore.h"
#include "recording/HintDialog.h"
#include "tools/BarButton.h"

#include <QDebug>
#include <QPushButton>

namespace {
const char MailCommandKey[] = "HKEY_CLASSES_ROOT\\mailto\\shell\\open\\command";

// The name is also the base of the picture files: "ToEmail" gives ToEmail.png at rest and
// ToEmail_p.png for both press and hover. The tooltip comes in untranslated and is looked up here.
QPushButton *popupButton(QWidget *parent, int x, const QString &name, const char *toolTip)
{
    const BarButtonLooks looks{{QStringLiteral("enabled"), name + QStringLiteral(".png")},
                               {QStringLiteral("press"), name + QStringLiteral("_p.png")},
                               {QStringLiteral("hover"), name + QStringLiteral("_p.png")}};
    return makeBarButton(parent, name, LoadFileBar::tr(toolTip), QPoint(x, 8), QSize(22, 22),
                         barButtonStyleSheet(looks));
}
}

LoadFileBar::LoadFileBar(QWidget *parent)
    : BarPopup(parent, QStringLiteral(":/images/loadlabel.png"), QSize(170, 50))
{
    m_email = popupButton(this, 20, QStringLiteral("ToEmail"), "ToEmail");
    m_print = popupButton(this, 73, QStringLiteral("ToPrint"), "ToPrint");
    m_export = popupButton(this, 126, QStringLiteral("ToPDF"), "ToPDF");
    createHideTimer();

    connect(m_email, &QPushButton::clicked, this, &LoadFileBar::sigAddToEmail);
    connect(m_print, &QPushButton::clicked, this, &LoadFileBar::sigPrint);
    connect(m_export, &QPushButton::clicked, this, &LoadFileBar::sigExportToPDF);
}

QString LoadFileBar::mailProgramOf(const QString &commandLine)
{
    const int first = commandLine.indexOf(QLatin1Char('"'));
    if (first < 0)
        return QString();
    const int second = commandLine.indexOf(QLatin1Char('"'), first + 1);
    if (second < 0)
        return QString();
    // For "C:\Mail\app.exe" -x the quotes are at 0 and 16, so 15 characters from index 1 are taken
    // and the options dropped.
    return commandLine.mid(first + 1, second - first - 1);
}

void LoadFileBar::sltAddToEmail()
{
    const QString command = RegistryStore(QString::fromLatin1(MailCommandKey))
                                .value(RegistryStore::defaultValueName())
                                .toString();
    const QString program = mailProgramOf(command);
    // A command line without a quoted path ends here too, as does a missing registry value.
    if (program.isEmpty()) {
        showMailError();
        return;
    }
    // The attachment goes as its own argument, so no file name can add options.
    if (!ProgramLauncher::startDetached(program, {QStringLiteral("/a"), exportFileName()})) {
        qWarning() << "[email] cannot start the mail program" << program;
        showMailError();
    }
}

void LoadFileBar::showMailError()
{
    // The flag is up for as long as the hint runs, and must be lowered once exec returns.
    setMessageBoxActive(true);
    HintDialog hint;
    // The blank lines that spaced the text in a message box would take the hint's room.
    hint.showWarning(tr("\n Start email client error!\n Please make sure your have set it!").trimmed());
    PromptService::exec(&hint, hint.message());
    setMessageBoxActive(false);
}
