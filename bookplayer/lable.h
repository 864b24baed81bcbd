#ifndef LABLE_H
#define LABLE_H

#include <QLabel>

class readPen;

// A page label: a press on one of the page's hot areas plays its sound.
class lable : public QLabel
{
    Q_OBJECT
public:
    explicit lable(readPen *reader);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

#endif
