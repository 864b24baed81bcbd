#ifndef URLFILE_H
#define URLFILE_H

#include <QDialog>
#include <QString>

class QPushButton;
class QRadioButton;
class QStackedWidget;

// What the address field shows for an item's current link: the link itself when it is
// a web address, else the bare scheme to start from.
QString initialLinkText(const QString &currentLink);

// The hyperlink dialog: the target of an item's link is a file or web address, or one
// of the board's pages.
class urlfile : public QDialog
{
    Q_OBJECT
public:
    urlfile(QWidget *parent, int pageCount);

    void setInitialLink(const QString &text);
    // Runs the dialog and answers the chosen target, or a null text when it was closed.
    // Sets the board's link kind: 1 for a file or address, 2 for a page.
    static QString getLinkTarget(QWidget *parent, const QString &currentLink, int pageCount);

    QRadioButton *fileRadio = nullptr;
    QRadioButton *pageRadio = nullptr;
    QStackedWidget *pages = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *closeButton = nullptr;

public slots:
    void changeWid();

private:
    QString chosenTarget(int *kind) const;
};

#endif
