#ifndef UPDATEAPPPAGE_H
#define UPDATEAPPPAGE_H

#include <QLabel>
#include <QString>

// The counter cell of one update row: which of how many files is being fetched.
class updateAppPage : public QLabel
{
    Q_OBJECT
public:
    updateAppPage(const QString &id, int files, QWidget *parent = nullptr);

    QString counterText() const;

public slots:
    void sltSetUpdateAppNum(QString id);

private:
    QString m_id;
    int m_files = 0;
    int m_current = 1;
    QLabel *m_inner = nullptr;
};

#endif
