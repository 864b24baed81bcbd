#ifndef LPROCESSBAR_H
#define LPROCESSBAR_H

#include <QDialog>

class QLabel;

// The modal progress dialog of a page export. Only its text is here so far.
class lProcessBar : public QDialog
{
    Q_OBJECT
public:
    explicit lProcessBar(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_label;
};

#endif
