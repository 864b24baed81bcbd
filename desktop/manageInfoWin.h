#ifndef MANAGEINFOWIN_H
#define MANAGEINFOWIN_H

#include "desktop/showDetailWin.h"

#include <QLabel>
#include <QMap>
#include <QPointer>

class QPushButton;
class Sysnc;

// The portal address of an item's details: the base, the page under the kind's key and
// the id, percent-encoded so that it cannot change the address's query. The video pages
// get their fixed size in place of "width,height".
QString detailAddressOf(const QString &portalBase, const QMap<QString, QString> &links, const QString &kind,
                        const QString &id);

// The information card of a cloud resource or application in a list: a name line over
// an attribute line (the store's and the synchronisation window's rows), or a button
// that opens the item's detail window.
class manageInfoWin : public QLabel
{
    Q_OBJECT
public:
    // The store's line card: the attribute line shows for subject applications and in
    // the resource store only.
    manageInfoWin(int row, const QString &id, const QString &kind, const QString &category, const QString &name,
                  const QString &attribute, const QString &detailText, QWidget *parent);
    // The detail button card.
    manageInfoWin(int row, const QString &id, const QString &kind, const QString &name, QWidget *parent);
    // The synchronisation window's line card: both lines always.
    manageInfoWin(Sysnc *sync, const QString &id, const QString &kind, const QString &category,
                  const QString &name, const QString &attribute, const QString &detailText, QWidget *parent);

    QString cardId() const { return m_cardId; }
    QString itemId() const { return m_cardId; }
    QString cardKind() const { return m_cardKind; }
    QString cardName() const { return m_cardName; }
    QString detailText() const { return m_detailText; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *attributeLabel() const { return m_attributeLabel; }
    QPushButton *detailButton() const { return m_detailBtn; }
    showDetailWin *detailWindow() const { return m_detailWindow; }

public slots:
    void openDetailView();

private:
    manageInfoWin(const QString &id, const QString &kind, const QString &name, const QString &detailText,
                  QWidget *parent);
    void buildLines(const QString &name, const QString &attribute, bool showAttribute);

    QString m_cardId;
    QString m_cardKind;
    QString m_detailText;
    QString m_cardName;
    // A row's card moves into the list's viewport; its window stays with the list.
    QPointer<QWidget> m_detailParent;
    QPointer<showDetailWin> m_detailWindow;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_attributeLabel = nullptr;
    QPushButton *m_detailBtn = nullptr;
};

#endif
