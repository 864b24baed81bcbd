#ifndef LOADFILEBAR_H
#define LOADFILEBAR_H

#include "tools/BarPopup.h"

class QPushButton;

// The action bar's export pop-up: e-mail, print and export to a presentation.
class LoadFileBar : public BarPopup
{
    Q_OBJECT
public:
    explicit LoadFileBar(QWidget *parent = nullptr);

    QPushButton *emailButton() const { return m_email; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *exportButton() const { return m_export; }

    // The mail program's path: the text between the first two double quotes of its
    // command line; empty when there is none.
    static QString mailProgramOf(const QString &commandLine);

signals:
    void sigExportToPDF();
    void sigPrint();
    void sigAddToEmail();

public slots:
    // Opens the default mail program with the last exported file attached.
    void sltAddToEmail();

private:
    void showMailError();

    QPushButton *m_email = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
};

#endif
