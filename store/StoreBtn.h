#ifndef STOREBTN_H
#define STOREBTN_H

#include "cloud/RESOURCES_INFO.h"

#include <QLabel>

class QPushButton;

// The "store" button of a resource row: collects the row's resource for the user.
class StoreBtn : public QLabel
{
    Q_OBJECT
public:
    StoreBtn(QWidget *store, const RESOURCES_INFO &res, const QString &userId);

    QPushButton *storeButton() const { return m_storeBtn; }
    RESOURCES_INFO resource() const { return m_res; }

public slots:
    void sltAddStore();

private:
    QWidget *m_store = nullptr;
    RESOURCES_INFO m_res;
    QString m_userId;
    QPushButton *m_storeBtn = nullptr;
};

#endif
