#ifndef QIMAGEMENU_H
#define QIMAGEMENU_H

#include <QMenu>

// The pop-up menu of a picture button.
class QImageMenu : public QMenu
{
    Q_OBJECT
public:
    using QMenu::QMenu;

signals:
    void hidemenu();
};

#endif
