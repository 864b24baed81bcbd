#ifndef QUADRIVO_VIDEOSURFACE_H
#define QUADRIVO_VIDEOSURFACE_H

#include <QImage>
#include <QWidget>

namespace quadrivo {

// The video renderer's window: a child of the owner window that paints the newest frame
// over its whole area.
class VideoSurface : public QWidget
{
    Q_OBJECT
public:
    explicit VideoSurface(QWidget *owner);

    void setFrame(const QImage &frame);
    const QImage &frame() const { return m_frame; }
    quint64 framesShown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
    quint64 m_shown = 0;
};

} // namespace quadrivo

#endif
