#ifndef SETUPMENUWIN_H
#define SETUPMENUWIN_H

#include <QWidget>

class QPushButton;

// The desktop panel's set-up pop-up. So far only its management button, which shows
// the transfer window; the version box comes with the board controls.
class SetupMenuWin : public QWidget
{
    Q_OBJECT
public:
    explicit SetupMenuWin(QWidget *panel);

    QPushButton *manageButton() const { return m_manageBtn; }

private:
    QPushButton *m_manageBtn = nullptr;
};

#endif
