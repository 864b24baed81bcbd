#ifndef QPENCOLORLAB_H
#define QPENCOLORLAB_H

#include <QWidget>

// The pen-colour pop-up of the board. Only hiding it is here so far; its colours and its
// sliding come with the board controls.
class QPenColorLab : public QWidget
{
    Q_OBJECT
public:
    explicit QPenColorLab(QWidget *parent = nullptr);

public slots:
    void sltHidePenColorLab();
};

#endif
