#ifndef MANAGEINFOWIN_H
#define MANAGEINFOWIN_H

#include <QLabel>

class QPushButton;

// The information card of a store or synchronisation row: a name line over an attribute
// line, the row's longer information as its tool tip. The five-argument form is the
// row's detail card with its detail button.
class manageInfoWin : public QLabel
{
    Q_OBJECT
public:
    manageInfoWin(int row, const QString &id, const QString &kindText, const QString &storeKind,
                  const QString &title, const QString &second, const QString &third, QWidget *parent);
    manageInfoWin(int row, const QString &id, const QString &kindText, const QString &title, QWidget *parent);

    int row() const { return m_row; }
    QString itemId() const { return m_id; }
    QString kindText() const { return m_kindText; }
    QString information() const { return m_information; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *attributeLabel() const { return m_attributeLabel; }
    QPushButton *detailButton() const { return m_detailBtn; }

private:
    int m_row = 0;
    QString m_id;
    QString m_kindText;
    QString m_information;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_attributeLabel = nullptr;
    QPushButton *m_detailBtn = nullptr;
};

#endif
