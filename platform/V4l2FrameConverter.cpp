/*
 * Converts single video frames to RGB888 by wrapping one libv4lconvert handle, created in the
 * constructor and destroyed with the object. A negative descriptor selects a stub ioctl, so the
 * library's device queries still get an answer. A conversion goes through a packed RGB buffer kept
 * between calls, then row by row into a QImage.
 */
#include "platform/V4l2FrameConverter.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <libv4l-plugin.h>
#include <libv4lconvert.h>
#include <linux/videodev2.h>

namespace {

// Without a device the converter still asks for capabilities: answer as a bare
// capture device and refuse everything else.
int frameOnlyIoctl(void *, int, unsigned long request, void *arg)
{
    if (request == VIDIOC_QUERYCAP) {
        auto *cap = static_cast<v4l2_capability *>(arg);
        // Zeroing first, then copying at most size - 1 bytes, leaves both names terminated.
        memset(cap, 0, sizeof *cap);
        strncpy(reinterpret_cast<char *>(cap->driver), "frames", sizeof cap->driver - 1);
        strncpy(reinterpret_cast<char *>(cap->card), "frames", sizeof cap->card - 1);
        cap->capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
        cap->device_caps = cap->capabilities;
        return 0;
    }
    // Failing with errno set follows the ioctl convention: the library sees a device that lacks
    // the feature.
    errno = EINVAL;
    return -1;
}

libv4l_dev_ops frameOnlyOps()
{
    libv4l_dev_ops ops {};
    ops.ioctl = frameOnlyIoctl;
    return ops;
}

// The converter is handed the address of this table, so it must outlive every converter made
// without a device.
const libv4l_dev_ops FrameOnlyOps = frameOnlyOps();

} // namespace

V4l2FrameConverter::V4l2FrameConverter(int fd)
    : m_data(fd >= 0 ? v4lconvert_create(fd)
                     : v4lconvert_create_with_dev_ops(-1, nullptr, &FrameOnlyOps))
{
}

V4l2FrameConverter::~V4l2FrameConverter()
{
    if (m_data)
        v4lconvert_destroy(m_data);
}

bool V4l2FrameConverter::convert(quint32 fourcc, int width, int height, int bytesPerLine,
                                 const uchar *data, int size, QImage *image)
{
    // The 8192 limit also keeps the size arithmetic within int: 8192 * 8192 * 3 is 201326592.
    if (!m_data || width <= 0 || height <= 0 || width > 8192 || height > 8192 || !data)
        return false;
    v4l2_format source {};
    source.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    source.fmt.pix.width = __u32(width);
    source.fmt.pix.height = __u32(height);
    source.fmt.pix.pixelformat = fourcc;
    source.fmt.pix.field = V4L2_FIELD_NONE;
    source.fmt.pix.bytesperline = __u32(bytesPerLine);
    source.fmt.pix.sizeimage = __u32(size);
    // Copying the source carries over size and field order, so just the pixel format and the two
    // byte counts need changing.
    v4l2_format dest = source;
    dest.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    dest.fmt.pix.bytesperline = __u32(width * 3);
    dest.fmt.pix.sizeimage = __u32(width * height * 3);
    m_rgb.resize(dest.fmt.pix.sizeimage);
    // The converter reads through a non-const pointer but does not write the source.
    const int converted = v4lconvert_convert(m_data, &source, &dest, const_cast<uchar *>(data),
                                             size, m_rgb.data(), int(m_rgb.size()));
    // Negative means failure, and a short count means part of the picture is absent; *image is
    // left untouched in both cases.
    if (converted < int(m_rgb.size()))
        return false;
    // QImage pads rows to four bytes while the converter's output is packed: at width 5 a row is
    // 15 bytes in m_rgb but 16 in the image, so one block copy would skew the picture.
    QImage frame(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        memcpy(frame.scanLine(y), m_rgb.data() + size_t(y) * size_t(width) * 3, size_t(width) * 3);
    *image = frame;
    return true;
}

QString V4l2FrameConverter::errorString() const
{
    return m_data ? QString::fromLocal8Bit(v4lconvert_get_error_message(m_data)) : QString();
}
