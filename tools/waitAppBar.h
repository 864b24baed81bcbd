#ifndef WAITAPPBAR_H
#define WAITAPPBAR_H

#include <QWidget>

class QLabel;
class QMovie;

// The small animated badge shown while an application starts or installs.
class waitAppBar : public QWidget
{
    Q_OBJECT
public:
    explicit waitAppBar(QWidget *parent);

    QLabel *animationArea() const { return animationLabel; }
    QMovie *movie() const { return animation; }

private:
    QLabel *backgroundLabel = nullptr;
    QLabel *animationLabel = nullptr;
    QMovie *animation = nullptr;
};

#endif
