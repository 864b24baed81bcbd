#ifndef SCREENCAPWID_H
#define SCREENCAPWID_H

#include <QWidget>

// The recorder. Only its stop and its missing-driver signal are here so far; capturing
// comes with the recorder itself.
class ScreenCapWid : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenCapWid(QWidget *parent = nullptr);

    void stopCapture();
    int stopCount() const { return m_stops; }

signals:
    void noVNCDriver();

private:
    int m_stops = 0;
};

#endif
