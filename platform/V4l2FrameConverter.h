#ifndef V4L2FRAMECONVERTER_H
#define V4L2FRAMECONVERTER_H

#include <QByteArray>
#include <QImage>

#include <vector>

struct v4lconvert_data;

// Turns one frame in a V4L2 pixel format (YUYV, UYVY, RGB565, MJPEG, …) into an RGB888
// picture through libv4lconvert. Made for a device's descriptor it takes that device's
// quirks into account; without one it converts frames from anywhere.
class V4l2FrameConverter
{
public:
    explicit V4l2FrameConverter(int fd = -1);
    ~V4l2FrameConverter();
    V4l2FrameConverter(const V4l2FrameConverter &) = delete;
    V4l2FrameConverter &operator=(const V4l2FrameConverter &) = delete;

    bool isValid() const { return m_data != nullptr; }
    // bytesPerLine 0: the format's own packing. False for a frame that does not convert
    // (a torn JPEG, too few bytes).
    bool convert(quint32 fourcc, int width, int height, int bytesPerLine, const uchar *data,
                 int size, QImage *image);
    QString errorString() const;

private:
    v4lconvert_data *m_data = nullptr;
    std::vector<unsigned char> m_rgb;
};

#endif
