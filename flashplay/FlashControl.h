#ifndef FLASHCONTROL_H
#define FLASHCONTROL_H

#include <QString>
#include <QWidget>

// The area a movie plays in. This base is the control when no Flash emulator is
// installed: it stays empty and loading does nothing.
class FlashControl : public QWidget
{
    Q_OBJECT
public:
    explicit FlashControl(QWidget *parent = nullptr);

    // Loads the movie at path into the given layer and plays it.
    virtual void LoadMovie(int layer, const QString &path);
};

#endif
