/*
 * Builds a small picture menu with two buttons and passes their clicks on. The management button
 * goes straight to the owner's slot, while the version button shows a box made on first use and
 * then asks the owner to close the menu. Both owner calls go by name, so the owner can be a plain
 * QWidget here.
 */
#include "tools/SetupMenuWin.h"

#include "main/ProgramGlobals.h"
#include "tools/QAboutSoftWare.h"

#include <QPushButton>
#include <QVBoxLayout>

SetupMenuWin::SetupMenuWin(QWidget *owner)
    : QLabel(owner)
    , owner(owner)
{
    setObjectName(QStringLiteral("SetupMenuWin"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setFixedSize(91, 93);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    setPixmap(QPixmap(QStringLiteral(":/images/setupBk.png")));

    // Their pictures come from the application style sheet, by object name.
    versionButton = pictureButton("m_versionBtn");
    backstageButton = pictureButton("m_backstageBtn");
    layout = new QVBoxLayout(this);
    layout->setContentsMargins(21, 0, 0, 0);
    // The stretch pushes the buttons down; the two spacings at the end keep 15 + 13 = 28 px free
    // below them.
    layout->addStretch();
    layout->addWidget(backstageButton);
    layout->addSpacing(5);
    layout->addWidget(versionButton);
    layout->addSpacing(15);
    layout->addSpacing(13);

    connect(versionButton, &QPushButton::clicked, this, &SetupMenuWin::slotShowVersion);
    // Matched by text at run time: renaming the slot still compiles but breaks the button.
    if (owner)
        connect(backstageButton, SIGNAL(clicked()), owner, SLOT(sltShowBMsurface()));
}

QPushButton *SetupMenuWin::pictureButton(const char *name)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(49, 13);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAboutSoftWare *SetupMenuWin::versionBox()
{
    if (!aboutBox)
        aboutBox = new QAboutSoftWare(this);
    return aboutBox;
}

void SetupMenuWin::slotShowVersion()
{
    QAboutSoftWare *box = versionBox();
    // Centres the box: 400 px wide on a 1280 px screen, it goes to x = 440.
    box->move((ScreenWidth - box->width()) / 2, (ScreenHeight - box->height()) / 2);
    box->show();
    if (owner)
        QMetaObject::invokeMethod(owner, "closeSetupMenu");
}
