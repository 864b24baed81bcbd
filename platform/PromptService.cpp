/*
 * Sends each modal prompt either to a real Qt dialog or to the one shared responder. The prompt
 * methods first call isScripted(), which also makes the one-time environment check; only when it
 * is true do they pack a PromptRequest and pass it to ask(). The QVariant that comes back is
 * converted to the method's own result type, and an invalid one stands for no particular answer.
 */
#include "platform/PromptService.h"

#include <QDialog>
#include <QFileDialog>
#include <QTextStream>

namespace {
PromptService::Responder s_responder;
bool s_autoChecked = false;

void installAutoResponder()
{
    // The environment is considered once, so changing the variable after the first prompt has no
    // effect.
    if (s_autoChecked)
        return;
    s_autoChecked = true;
    if (s_responder || qgetenv("KOVA_PROMPT_AUTO") != "1")
        return;
    s_responder = [](const PromptRequest &r) {
        // simplified() folds line breaks in the text into spaces, which keeps a long message on
        // one line.
        QTextStream(stderr) << "[prompt] " << r.className << ' ' << r.title << ' '
                            << QString(r.text).simplified() << '\n';
        // An invalid answer reads as 0, an empty string or an empty list, and makes message()
        // choose a default button.
        return QVariant();
    };
}
}

void PromptService::setResponder(Responder responder)
{
    // Counts as the check, so setting an empty responder brings the real dialogs back even with
    // KOVA_PROMPT_AUTO=1; otherwise the next prompt would install the automatic one.
    s_autoChecked = true;
    s_responder = std::move(responder);
}

bool PromptService::isScripted()
{
    installAutoResponder();
    return bool(s_responder);
}

QVariant PromptService::ask(const PromptRequest &request)
{
    installAutoResponder();
    // Calling an empty std::function throws, so callers must have seen isScripted() return true.
    return s_responder(request);
}

int PromptService::exec(QDialog *dialog, const QString &text)
{
    if (!isScripted())
        return dialog->exec();
    PromptRequest r;
    r.kind = PromptRequest::Dialog;
    r.title = dialog->windowTitle();
    r.text = text;
    r.className = QString::fromLatin1(dialog->metaObject()->className());
    const int answer = ask(r).toInt();
    // done() sets the result and emits the dialog's finishing signals, so connected code runs as
    // after a real close: 1 is accepted, and the default 0 is rejected.
    dialog->done(answer);
    return answer;
}

QMessageBox::StandardButton PromptService::message(QWidget *parent, QMessageBox::Icon icon,
                                                   const QString &title, const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    if (!isScripted()) {
        QMessageBox box(icon, title, text, buttons, parent);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        return QMessageBox::StandardButton(box.exec());
    }
    PromptRequest r;
    r.kind = PromptRequest::Message;
    r.title = title;
    r.text = text;
    r.className = QStringLiteral("QMessageBox");
    const QVariant answer = ask(r);
    // A valid answer must be the numeric value of a button, not its position or label.
    if (answer.isValid())
        return QMessageBox::StandardButton(answer.toInt());
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    // Last resort without an answer or a default: a Yes/No question gives NoButton here, which the
    // caller must be ready for.
    return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
}

QString PromptService::openFileName(QWidget *parent, const QString &caption,
                                    const QString &folder, const QString &filter)
{
    if (!isScripted())
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    // The fields are filled by position, so a responder finds the starting folder in the request's
    // text.
    return ask({PromptRequest::OpenFile, caption, folder, filter, QStringLiteral("QFileDialog")}).toString();
}

QStringList PromptService::openFileNames(QWidget *parent, const QString &caption,
                                         const QString &folder, const QString &filter)
{
    if (!isScripted())
        return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
    // No answer gives an empty list, as cancelling the real dialog does.
    return ask({PromptRequest::OpenFiles, caption, folder, filter, QStringLiteral("QFileDialog")})
        .toStringList();
}

QString PromptService::saveFileName(QWidget *parent, const QString &caption,
                                    const QString &folder, const QString &filter)
{
    if (!isScripted())
        return QFileDialog::getSaveFileName(parent, caption, folder, filter);
    return ask({PromptRequest::SaveFile, caption, folder, filter, QStringLiteral("QFileDialog")}).toString();
}

QString PromptService::folderName(QWidget *parent, const QString &caption, const QString &folder)
{
    if (!isScripted())
        return QFileDialog::getExistingDirectory(parent, caption, folder);
    // A folder request has no filter, so that field stays empty. No answer gives an empty string,
    // the same as a cancelled dialog.
    return ask({PromptRequest::Folder, caption, folder, QString(), QStringLiteral("QFileDialog")}).toString();
}
