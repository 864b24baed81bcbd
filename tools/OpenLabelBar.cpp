/*
 * Fills a 276 x 50 pop-up with five picture buttons and passes three of their clicks on as
 * signals. A file-local helper builds the buttons; the constructor places them, disables two and
 * starts the hide timer setup inherited from BarPopup.
 */
#include "tools/OpenLabelBar.h"

#include "tools/BarButton.h"

#include <QPushButton>

namespace {
// The name is also the stem of the picture files: "savefile" gives savefile.png, and
// savefile_p.png for both press and hover.
QPushButton *fileButton(QWidget *parent, int x, const QString &name, bool withDisabled)
{
    BarButtonLooks looks{{QStringLiteral("enabled"), name + QStringLiteral(".png")}};
    if (withDisabled)
        looks.append({QStringLiteral("disabled"), name + QStringLiteral("_disable.png")});
    looks.append({QStringLiteral("press"), name + QStringLiteral("_p.png")});
    looks.append({QStringLiteral("hover"), name + QStringLiteral("_p.png")});
    return makeBarButton(parent, name, QString(), QPoint(x, 14), QSize(25, 13),
                         barButtonStyleSheet(looks));
}
}

OpenLabelBar::OpenLabelBar(QWidget *parent)
    : BarPopup(parent, QStringLiteral(":/images/openlabel.png"), QSize(276, 50))
{
    m_open = fileButton(this, 20, QStringLiteral("openfile"), false);
    m_new = fileButton(this, 74, QStringLiteral("newfile"), false);
    m_save = fileButton(this, 126, QStringLiteral("savefile"), false);
    m_upload = fileButton(this, 178, QStringLiteral("uploadfile"), true);
    m_download = fileButton(this, 232, QStringLiteral("downloadfile"), true);
    // These two have no click connection below, so enabling them alone would do nothing.
    m_upload->setEnabled(false);
    m_download->setEnabled(false);
    createHideTimer();

    connect(m_open, &QPushButton::clicked, this, &OpenLabelBar::sendOpenFileSig);
    connect(m_new, &QPushButton::clicked, this, &OpenLabelBar::sendNewFileSig);
    connect(m_save, &QPushButton::clicked, this, &OpenLabelBar::sendSaveFileSig);
}
