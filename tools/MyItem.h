#ifndef MYITEM_H
#define MYITEM_H

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QWidget>

class MyLineEdit;
class QLabel;

// One row of the shortcut window: number, command name, hint and capture field.
class MyItem : public QWidget
{
    Q_OBJECT
public:
    MyItem(int index, const QString &name, QKeySequence *sequence, QStringList *texts,
           QWidget *parent = nullptr);

    MyLineEdit *edit() const { return m_edit; }
    QLabel *hintLabel() const { return m_hintLabel; }
    QLabel *numberLabel() const { return m_numberLabel; }
    QLabel *nameLabel() const { return m_nameLabel; }

private:
    QString name;
    QString shortcutText;
    int index;
    QKeySequence *sequence;
    QStringList *texts;
    QLabel *m_numberLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_hintLabel = nullptr;
    MyLineEdit *m_edit = nullptr;
};

// The row number as shown: "001" ... "025".
QString rowNumberText(int index);

#endif
