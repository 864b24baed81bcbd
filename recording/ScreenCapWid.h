#ifndef SCREENCAPWID_H
#define SCREENCAPWID_H

#include <QRect>
#include <QWidget>

#include <functional>

// The recorder. So far it asks for the file, checks the screen source and keeps the
// area; the capture engine, camera and sound come with the recorder itself.
class ScreenCapWid : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenCapWid(QWidget *parent = nullptr);

    // Fills file with the chosen recording; true when recording started. A cancelled
    // file dialog or a missing screen source (noVNCDriver) answers false.
    bool startCapture(QString &file);
    void stopCapture();
    // The screen area to record.
    void setCaptureRect(int left, int top, int width, int height);
    QRect captureRect() const { return m_rect; }
    bool isCapturing() const { return m_capturing; }
    int stopCount() const { return m_stops; }
    // Whether the screen can be read (a display answers and a grab works); tests replace it.
    void setScreenSourceProbe(std::function<bool()> probe) { m_probe = std::move(probe); }

signals:
    void noVNCDriver();

private:
    int m_stops = 0;
    bool m_capturing = false;
    QRect m_rect;
    std::function<bool()> m_probe;
};

#endif
