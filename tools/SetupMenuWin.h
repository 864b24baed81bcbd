#ifndef SETUPMENUWIN_H
#define SETUPMENUWIN_H

#include <QLabel>

class QAboutSoftWare;
class QPushButton;
class QVBoxLayout;

// The desktop panel's set-up pop-up: a picture with the management button and the
// version button. The owner is the panel: it answers sltShowBMsurface() and
// closeSetupMenu().
class SetupMenuWin : public QLabel
{
    Q_OBJECT
public:
    explicit SetupMenuWin(QWidget *owner);

    QPushButton *manageButton() const { return backstageButton; }
    QPushButton *versionBtn() const { return versionButton; }
    // The version box, built the first time it is asked for or shown.
    QAboutSoftWare *versionBox();

public slots:
    void slotShowVersion();

private:
    QPushButton *pictureButton(const char *name);

    QPushButton *versionButton = nullptr;
    QPushButton *backstageButton = nullptr;
    QVBoxLayout *layout = nullptr;
    QAboutSoftWare *aboutBox = nullptr;
    QWidget *owner = nullptr;
};

#endif
