#ifndef USERINFOWIN_H
#define USERINFOWIN_H

#include "cloud/USERINFO.h"

#include <QDialog>
#include <QString>

class DeskPanel;
class QLabel;
class QPushButton;

// The small personal information pop-up beside the desktop panel: picture, name,
// role, the school (for parents the region) and the personal settings.
class UserInfoWin : public QDialog
{
    Q_OBJECT
public:
    UserInfoWin(DeskPanel *desk, const USERINFO &user, bool offline);

    QString roleText() const { return m_role; }
    QPushButton *placeButton() const { return m_placeBtn; }
    QWidget *picture() const { return m_picture; }

    static QString placeText(const USERINFO &user, bool offline);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *captionLabel(const QString &name, const QString &text, const QPoint &at,
                         Qt::Alignment alignment);
    QPushButton *linkButton(const QString &name, const QString &text, const QRect &geometry);
    void makePicture(const USERINFO &user, bool offline);

    DeskPanel *m_desk;
    QString m_role;
    QString m_background;
    QPushButton *m_placeBtn = nullptr;
    QWidget *m_picture = nullptr;
};

#endif
