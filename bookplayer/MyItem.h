#ifndef MYITEM_H
#define MYITEM_H

#include <QFont>
#include <QWidget>

class QLabel;
class QPushButton;

// One book's row of the shelf's edit list: its name and the Up, Down and Delete buttons.
class MyItem : public QWidget
{
    Q_OBJECT
public:
    explicit MyItem(const QString &name, QWidget *parent = nullptr);

    QString bookName() const { return name; }
    QPushButton *upButton() const { return upBtn; }
    QPushButton *downButton() const { return downBtn; }
    QPushButton *deleteButton() const { return delBtn; }

    // The rows' look, shared with the head row.
    static QFont rowFont();
    static void setRowButton(QPushButton *button, const QPoint &at, const QString &picture,
                             const QString &tip);

signals:
    void clickedBookName(const QString &name, int type);

public slots:
    void btnUp();
    void btnDown();
    void btnDel();

private:
    QString name;
    QLabel *nameLabel = nullptr;
    QPushButton *upBtn = nullptr;
    QPushButton *downBtn = nullptr;
    QPushButton *delBtn = nullptr;
};

#endif
