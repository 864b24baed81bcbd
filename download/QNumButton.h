#ifndef QNUMBUTTON_H
#define QNUMBUTTON_H

#include <QPushButton>
#include <QString>

// A push button that reports a key of its own with every click (the transfer window's
// cancel buttons carry the transfer id).
class QNumButton : public QPushButton
{
    Q_OBJECT
public:
    QNumButton(const QString &caption, QWidget *parent);

    void setKey(const QString &key) { m_key = key; }
    QString key() const { return m_key; }

signals:
    void KeyValue(QString key);

public slots:
    void ThisClick();

private:
    QString m_key;
};

#endif
