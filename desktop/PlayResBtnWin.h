#ifndef PLAYRESBTNWIN_H
#define PLAYRESBTNWIN_H

#include "cloud/RESOURCES_INFO.h"

#include <QLabel>

class QPushButton;

// The play and preview card of a resource row.
class PlayResBtnWin : public QLabel
{
    Q_OBJECT
public:
    PlayResBtnWin(int row, const QString &userId, const RESOURCES_INFO &res, const QString &first,
                  const QString &second, QWidget *parent);

    int row() const { return m_row; }
    RESOURCES_INFO resource() const { return m_res; }
    QPushButton *playButton() const { return m_playBtn; }

private:
    int m_row = 0;
    QString m_userId;
    RESOURCES_INFO m_res;
    QPushButton *m_playBtn = nullptr;
};

#endif
