#ifndef STOREBTN_H
#define STOREBTN_H

#include "cloud/RESOURCES_INFO.h"

#include <QLabel>
#include <QPointer>
#include <QString>

class QPushButton;

// What a collect sends for a resource: its type and the action the permission check
// asks about; both empty for a lab of an unknown kind.
struct StoreBtnTarget
{
    QString type;
    QString action;
};
StoreBtnTarget storeBtnTarget(const RESOURCES_INFO &res, const QString &virtualWord, const QString &simulationWord);
// The source text shown for the code of a collect; null for a code that shows nothing.
const char *storeBtnCollectMessage(const QString &code);
extern const char *const StoreBtnOwnUploadMessage;

// The "store" button of a resource row: collects the row's resource for the user. The
// two cloud calls run on a worker; the button stays disabled until they have answered.
class StoreBtn : public QLabel
{
    Q_OBJECT
public:
    // parent: where the button lives (a store row's cell), when not its own window.
    StoreBtn(QWidget *store, const RESOURCES_INFO &res, const QString &userId, QWidget *parent = nullptr);

    QPushButton *storeButton() const { return m_storeBtn; }
    RESOURCES_INFO resource() const { return m_res; }

public slots:
    void sltAddStore();

private:
    struct Answer
    {
        QString checkCode;
        QString collectCode;
        bool collected = false;
    };
    void showAnswer(const Answer &answer);
    void showMessage(const char *source);

    QPointer<QWidget> m_store;
    RESOURCES_INFO m_res;
    QString m_userId;
    QPushButton *m_storeBtn = nullptr;
};

#endif
