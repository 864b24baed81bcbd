/*
 * Asks for a link target in a modal dialog: either text typed into an address field or a page
 * picked from a list. Two radio buttons switch a stack of two widgets, and the widget in front
 * when the dialog is accepted decides which value is read. The static entry point builds the
 * dialog, fills the address field, runs it and, on acceptance only, hands the kind of target to
 * the current board.
 */
#include "cloud/urlfile.h"

#include "board/BoardManage.h"
#include "tools/fileOrUrl.h"
#include "tools/pagesWid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

QString initialLinkText(const QString &currentLink)
{
    // A secure address is kept too, or accepting would downgrade it to "http://".
    if (currentLink.contains(QLatin1String("http://"), Qt::CaseInsensitive)
        || currentLink.contains(QLatin1String("https://"), Qt::CaseInsensitive))
        return currentLink;
    return QStringLiteral("http://");
}

urlfile::urlfile(QWidget *parent, int pageCount)
    : QDialog(parent)
{
    fileRadio = new QRadioButton(tr("Link file or Url"), this);
    fileRadio->setObjectName(QStringLiteral("fileRadio"));
    fileRadio->setChecked(true);
    pageRadio = new QRadioButton(tr("Link page"), this);
    pageRadio->setObjectName(QStringLiteral("pageRadio"));
    pages = new QStackedWidget(this);
    // The order of these two calls fixes index 0 as the address widget and index 1 as the page
    // list. The unchecked casts in setInitialLink and chosenTarget rely on it, as does changeWid.
    pages->addWidget(new fileOrUrl(parent));
    pages->addWidget(new pagesWid(parent, pageCount));
    okButton = new QPushButton(tr("OK_link"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    closeButton = new QPushButton(tr("CLOSE_link"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));

    auto *radios = new QHBoxLayout;
    radios->addWidget(fileRadio);
    radios->addWidget(pageRadio);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(closeButton);
    auto *column = new QVBoxLayout(this);
    column->addLayout(radios);
    column->addWidget(pages);
    column->addLayout(buttons);

    // The clicked signal comes from the user, not from setChecked, so checking a radio button in
    // code must be followed by changeWid to bring its widget forward.
    connect(fileRadio, &QRadioButton::clicked, this, &urlfile::changeWid);
    connect(pageRadio, &QRadioButton::clicked, this, &urlfile::changeWid);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The size hint is read only now, after the layouts are filled; earlier it would not count the
    // widgets.
    setGeometry(QRect(QPoint(400, 400), sizeHint()));
    setWindowTitle(tr("hyperlink setting"));
    setFixedHeight(sizeHint().height());
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
}

void urlfile::setInitialLink(const QString &text)
{
    static_cast<fileOrUrl *>(pages->widget(0))->pathEdit->setText(initialLinkText(text));
}

void urlfile::changeWid()
{
    pages->setCurrentIndex(fileRadio->isChecked() ? 0 : 1);
}

QString urlfile::chosenTarget(int *kind) const
{
    if (pages->currentIndex() == 0) {
        *kind = 1;
        return static_cast<fileOrUrl *>(pages->widget(0))->pathEdit->text();
    }
    *kind = 2;
    return static_cast<pagesWid *>(pages->widget(1))->pageCombo->currentText();
}

QString urlfile::getLinkTarget(QWidget *parent, const QString &currentLink, int pageCount)
{
    urlfile dialog(parent, pageCount);
    dialog.setInitialLink(currentLink);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    int kind = 0;
    const QString target = dialog.chosenTarget(&kind);
    // A closed dialog has returned before this point, so the board keeps its former link kind.
    if (CurrentBoard)
        CurrentBoard->setLinkKind(kind);
    return target;
}
