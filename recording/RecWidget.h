#ifndef RECWIDGET_H
#define RECWIDGET_H

#include <QWidget>

// The recording control object; it comes with the recorder.
class RecWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RecWidget(QWidget *parent = nullptr);

    bool hasAudio = true;
};

#endif
