#ifndef PROMPTSERVICE_H
#define PROMPTSERVICE_H

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QDialog;
class QWidget;

struct PromptRequest
{
    enum Kind { Dialog, Message, OpenFile, SaveFile, Folder, OpenFiles };
    Kind kind = Dialog;
    QString title;
    QString text;
    QString filter;
    QString className;   // the dialog's class, for Dialog requests
};

// Every modal question, message and file dialog goes through here. A responder, when
// set, answers instead of a person: tests script it, and KOVA_PROMPT_AUTO=1 installs
// one that prints each prompt to stderr and takes the default answer.
class PromptService
{
public:
    using Responder = std::function<QVariant(const PromptRequest &)>;

    static void setResponder(Responder responder);
    static bool isScripted();

    // Runs the dialog modally; scripted, the dialog is finished with the answer
    // (an int, default 0) without being shown.
    static int exec(QDialog *dialog, const QString &text = QString());
    static QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QString openFileName(QWidget *parent, const QString &caption,
                                const QString &folder = QString(), const QString &filter = QString());
    // The multiple-selection form; scripted, the answer is a QStringList (or one
    // QString) and an empty answer means the dialog was cancelled.
    static QStringList openFileNames(QWidget *parent, const QString &caption,
                                     const QString &folder = QString(), const QString &filter = QString());
    static QString saveFileName(QWidget *parent, const QString &caption,
                                const QString &folder = QString(), const QString &filter = QString());
    static QString folderName(QWidget *parent, const QString &caption,
                              const QString &folder = QString());

private:
    static QVariant ask(const PromptRequest &request);
};

#endif
