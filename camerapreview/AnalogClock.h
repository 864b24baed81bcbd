#ifndef ANALOGCLOCK_H
#define ANALOGCLOCK_H

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPoint>

namespace quadrivo {
class CVideoWindow;
class QImageButton;
class QImageList;
}

// The camera chooser: a frameless dialog with the live preview of the chosen camera,
// the list of cameras and a close button. Each choice writes the camera's path into the
// caller's name buffer. Outside the library's namespace so that its Qt class name is
// the plain one.
class AnalogClock : public QDialog
{
    Q_OBJECT
public:
    AnalogClock();
    ~AnalogClock() override;

    // The caller's 100-byte name buffer, not owned.
    void setNameBuffer(char *buffer) { m_nameBuffer = buffer; }
    void setDevicePresent(bool present) { m_devicePresent = present; }
    // One item per camera; the first one's path into the name buffer.
    void fillDeviceList();
    // The preview of the current camera in the video area.
    void startPreview();

    static QString logPath() { return QStringLiteral("./CapturePreviewLog.log"); }
    QWidget *videoArea() const { return m_videoArea; }
    quadrivo::QImageButton *closeButton() const { return m_closeButton; }
    quadrivo::QImageList *deviceCombo() const { return m_deviceCombo; }
    int currentIndex() const { return m_currentIndex; }
    const QList<QByteArray> &devicePaths() const { return m_devicePaths; }

public slots:
    void SlotCameraList(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void appendLog(const QByteArray &line);
    void copyToNameBuffer(int index);

    char *m_nameBuffer = nullptr;
    quadrivo::CVideoWindow *m_videoWindow = nullptr;
    QWidget *m_videoArea = nullptr;
    quadrivo::QImageButton *m_closeButton = nullptr;
    quadrivo::QImageList *m_deviceCombo = nullptr;
    int m_currentIndex = 0;
    WId m_videoWindowHandle = 0;
    bool m_dragging = false;
    bool m_devicePresent = false;
    QPoint m_pressPosition;
    QImage m_frame;
    QList<QByteArray> m_devicePaths;
};

#endif
