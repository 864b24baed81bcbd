#ifndef TEXTEDITMENU_H
#define TEXTEDITMENU_H

#include <QWidget>

// The edit bar laid out for text items. It stays hidden; only hiding it is here so far.
class TextEditMenu : public QWidget
{
    Q_OBJECT
public:
    explicit TextEditMenu(QWidget *parent = nullptr);

public slots:
    void mTimerOutHide();
};

#endif
