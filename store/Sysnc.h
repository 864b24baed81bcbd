#ifndef SYSNC_H
#define SYSNC_H

#include <QWidget>

// The synchronisation window. So far only the window; its pages and runs come with the
// synchronisation.
class Sysnc : public QWidget
{
    Q_OBJECT
public:
    explicit Sysnc(QWidget *parent = nullptr);
};

#endif
