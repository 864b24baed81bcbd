#ifndef PROGRAMIMAGEBUTTON_H
#define PROGRAMIMAGEBUTTON_H

// The program's own picture button under its plain name, until the teaching tools'
// one is built: the camera library must live beside a class of that name.
#include <QAbstractButton>

class QImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

#endif
