/*
 * Drives one video capture node: selects its input, format, frame period and standard, then
 * streams frames from memory-mapped buffers into a QImage. open() comes first and the settings
 * follow; startStreaming() records the current format, which readFrame() hands to the converter
 * with each buffer, and stopStreaming() or close() releases the buffers. fail() stores the name of
 * the failing step with the errno text for errorString(). Standards pass through one table, read
 * in either direction by the two static functions at the end.
 */
#include "platform/V4l2Device.h"

#include "platform/V4l2FrameConverter.h"

#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// Each row pairs a single AnalogVideo bit with a single V4L2 bit, so a set of standards converts
// by testing the rows one by one.
struct StdPair
{
    quint32 analogVideo;
    quint64 std;
};

// AnalogVideo codes and the V4L2 standard each one names.
const StdPair StdTable[] = {
    {0x00000001, V4L2_STD_NTSC_M},    {0x00000002, V4L2_STD_NTSC_M_JP},
    {0x00000004, V4L2_STD_NTSC_443},  {0x00000010, V4L2_STD_PAL_B},
    {0x00000020, V4L2_STD_PAL_D},     {0x00000040, V4L2_STD_PAL_G},
    {0x00000080, V4L2_STD_PAL_H},
    {0x00000100, V4L2_STD_PAL_I},     {0x00000200, V4L2_STD_PAL_M},
    {0x00000400, V4L2_STD_PAL_N},     {0x00000800, V4L2_STD_PAL_60},
    {0x00001000, V4L2_STD_SECAM_B},   {0x00002000, V4L2_STD_SECAM_D},
    {0x00004000, V4L2_STD_SECAM_G},   {0x00008000, V4L2_STD_SECAM_H},
    {0x00010000, V4L2_STD_SECAM_K},   {0x00020000, V4L2_STD_SECAM_K1},
    {0x00040000, V4L2_STD_SECAM_L},   {0x00080000, V4L2_STD_SECAM_LC},
    {0x00100000, V4L2_STD_PAL_Nc},
};

// Repeats a call that a signal interrupted; any other failure returns -1 with errno left for the
// caller.
int xioctl(int fd, unsigned long request, void *arg)
{
    int r;
    do {
        r = v4l2_ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

QString fromFixed(const __u8 *text, size_t size)
{
    // The bounded length stops at the end of the field even if the text fills it without a
    // terminator.
    return QString::fromUtf8(reinterpret_cast<const char *>(text),
                             int(strnlen(reinterpret_cast<const char *>(text), size)));
}

bool isVideoCapture(const v4l2_capability &cap)
{
    // One piece of hardware can have several nodes. capabilities then covers them all while
    // device_caps describes this node, which keeps a metadata node, for instance, out of the
    // camera list.
    const __u32 caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps
                                                                 : cap.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

struct MappedBuffer
{
    // MAP_FAILED marks an entry without a mapping, which unmapAll() passes over.
    void *start = MAP_FAILED;
    size_t length = 0;
};

} // namespace

struct V4l2Device::Private
{
    int fd = -1;
    QString error;
    std::unique_ptr<V4l2FrameConverter> convert;
    std::vector<MappedBuffer> buffers;
    bool streaming = false;
    // The format as it was when streaming started; it describes the contents of the mapped
    // buffers.
    v4l2_format format {};

    // Reads errno, so it has to run before another call can change it.
    void fail(const char *what)
    {
        error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno)));
    }
    void unmapAll()
    {
        for (MappedBuffer &b : buffers)
            if (b.start != MAP_FAILED)
                v4l2_munmap(b.start, b.length);
        buffers.clear();
    }
};

V4l2Device::V4l2Device() : d(new Private) {}

V4l2Device::~V4l2Device()
{
    close();
}

QList<V4l2CaptureInfo> V4l2Device::captureDevices(const QString &dir)
{
    QDir folder(dir);
    // QDir lists device nodes under the System filter. The wildcard also matches names such as
    // "video-old", which the expression below removes.
    QStringList nodes = folder.entryList({QStringLiteral("video*")}, QDir::System | QDir::Files);
    static const QRegularExpression numbered(QStringLiteral("^video(\\d+)$"));
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [](const QString &n) { return !numbered.match(n).hasMatch(); }),
                nodes.end());
    // Sorted by the number after the five letters of "video", so video2 comes before video10,
    // which a plain text sort would reverse.
    std::sort(nodes.begin(), nodes.end(), [](const QString &a, const QString &b) {
        return a.midRef(5).toInt() < b.midRef(5).toInt();
    });
    QList<V4l2CaptureInfo> found;
    for (const QString &node : nodes) {
        const QByteArray path = folder.filePath(node).toLocal8Bit();
        // A node that cannot be opened, for lack of rights for example, is left out and the
        // listing goes on.
        const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        v4l2_capability cap {};
        if (::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0 && isVideoCapture(cap))
            found.append({folder.filePath(node), fromFixed(cap.card, sizeof cap.card),
                          fromFixed(cap.bus_info, sizeof cap.bus_info)});
        ::close(fd);
    }
    return found;
}

bool V4l2Device::open(const QString &path)
{
    // Opening again first ends streaming and closes the earlier node, so a failed open leaves the
    // device closed.
    close();
    const QByteArray name = path.toLocal8Bit();
    d->fd = v4l2_open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (d->fd < 0) {
        d->fail("open");
        return false;
    }
    d->convert = std::make_unique<V4l2FrameConverter>(d->fd);
    return true;
}

void V4l2Device::close()
{
    // The descriptor goes last: stopping the stream still needs it, and the converter was built on
    // it.
    stopStreaming();
    d->convert.reset();
    if (d->fd >= 0) {
        v4l2_close(d->fd);
        d->fd = -1;
    }
}

bool V4l2Device::isOpen() const
{
    return d->fd >= 0;
}

QString V4l2Device::errorString() const
{
    return d->error;
}

QList<V4l2Input> V4l2Device::inputs() const
{
    QList<V4l2Input> list;
    // The driver refuses the first index past its last input, which ends the loop. With no open
    // device the condition fails at once and the list is empty.
    for (__u32 i = 0; d->fd >= 0; ++i) {
        v4l2_input input {};
        input.index = i;
        if (xioctl(d->fd, VIDIOC_ENUMINPUT, &input) != 0)
            break;
        list.append({int(i), fromFixed(input.name, sizeof input.name),
                     input.type == V4L2_INPUT_TYPE_TUNER, analogVideoFromStd(input.std)});
    }
    return list;
}

bool V4l2Device::setInput(int index)
{
    int value = index;
    if (d->fd < 0 || xioctl(d->fd, VIDIOC_S_INPUT, &value) != 0) {
        d->fail("VIDIOC_S_INPUT");
        return false;
    }
    return true;
}

QList<quint32> V4l2Device::formats() const
{
    QList<quint32> list;
    for (__u32 i = 0; d->fd >= 0; ++i) {
        v4l2_fmtdesc desc {};
        desc.index = i;
        desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(d->fd, VIDIOC_ENUM_FMT, &desc) != 0)
            break;
        // libv4l2 adds the formats it can convert to; only the node's own count here.
        if (!(desc.flags & V4L2_FMT_FLAG_EMULATED))
            list.append(desc.pixelformat);
    }
    return list;
}

bool V4l2Device::currentFormat(quint32 *fourcc, int *width, int *height) const
{
    v4l2_format fmt {};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // On failure the three outputs keep their previous values.
    if (d->fd < 0 || xioctl(d->fd, VIDIOC_G_FMT, &fmt) != 0)
        return false;
    *fourcc = fmt.fmt.pix.pixelformat;
    *width = int(fmt.fmt.pix.width);
    *height = int(fmt.fmt.pix.height);
    return true;
}

bool V4l2Device::setFormat(quint32 fourcc, int width, int height)
{
    v4l2_format fmt {};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.pixelformat = fourcc;
    fmt.fmt.pix.width = __u32(width);
    fmt.fmt.pix.height = __u32(height);
    fmt.fmt.pix.field = V4L2_FIELD_ANY;
    // The driver may adjust the size or pixel format and still succeed, so read currentFormat()
    // afterwards for what was really set.
    if (d->fd < 0 || xioctl(d->fd, VIDIOC_S_FMT, &fmt) != 0) {
        d->fail("VIDIOC_S_FMT");
        return false;
    }
    return true;
}

bool V4l2Device::setFramePeriod(qint64 period100ns)
{
    v4l2_streamparm parm {};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The period is a fraction of a second: 333333 becomes 333333/10000000 s, about 30 frames a
    // second, and 400000 gives 25. The numerator has 32 bits, so periods up to about 429 seconds
    // fit.
    parm.parm.capture.timeperframe.numerator = __u32(period100ns);
    parm.parm.capture.timeperframe.denominator = 10000000;
    if (d->fd < 0 || xioctl(d->fd, VIDIOC_S_PARM, &parm) != 0) {
        d->fail("VIDIOC_S_PARM");
        return false;
    }
    return true;
}

bool V4l2Device::hasStandards() const
{
    return availableStandards() != 0;
}

quint32 V4l2Device::availableStandards() const
{
    // Two steps: ask which input is selected, then read the standards from that input's
    // description. A failure in either gives 0.
    int current = 0;
    if (d->fd < 0 || xioctl(d->fd, VIDIOC_G_INPUT, &current) != 0)
        return 0;
    v4l2_input input {};
    input.index = __u32(current);
    if (xioctl(d->fd, VIDIOC_ENUMINPUT, &input) != 0)
        return 0;
    return analogVideoFromStd(input.std);
}

quint32 V4l2Device::currentStandard() const
{
    v4l2_std_id id = 0;
    if (d->fd < 0 || xioctl(d->fd, VIDIOC_G_STD, &id) != 0)
        return 0;
    // A driver may answer a family; name its first member.
    const quint32 codes = analogVideoFromStd(id);
    // Keeps the lowest set bit: for PAL B and D, codes is 0x30, ~codes + 1 is 0xFFFFFFD0, and the
    // result is 0x10. Zero stays zero.
    return codes & (~codes + 1);
}

bool V4l2Device::setStandard(quint32 analogVideo)
{
    // A code without a row in the table, such as 0x8, gives id 0 and is refused before the driver
    // is asked.
    v4l2_std_id id = stdFromAnalogVideo(analogVideo);
    if (d->fd < 0 || id == 0 || xioctl(d->fd, VIDIOC_S_STD, &id) != 0) {
        d->fail("VIDIOC_S_STD");
        return false;
    }
    return true;
}

bool V4l2Device::startStreaming(int bufferCount)
{
    if (d->fd < 0)
        return false;
    // A second start changes nothing; its buffer count is ignored.
    if (d->streaming)
        return true;
    if (!d->convert || !d->convert->isValid()) {
        d->error = QStringLiteral("no frame converter for this device");
        return false;
    }
    d->format = {};
    d->format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // readFrame() interprets every buffer by this copy, so setFormat() belongs before the start.
    if (xioctl(d->fd, VIDIOC_G_FMT, &d->format) != 0) {
        d->fail("VIDIOC_G_FMT");
        return false;
    }
    v4l2_requestbuffers req {};
    req.count = __u32(bufferCount);
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver may grant a different number of buffers than requested; the loop below follows
    // the count it wrote back.
    if (xioctl(d->fd, VIDIOC_REQBUFS, &req) != 0 || req.count == 0) {
        d->fail("VIDIOC_REQBUFS");
        return false;
    }
    // For each buffer, ask for its length and offset, map it, then queue it so the driver has
    // somewhere to put frames once the stream is on.
    for (__u32 i = 0; i < req.count; ++i) {
        v4l2_buffer buf {};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (xioctl(d->fd, VIDIOC_QUERYBUF, &buf) != 0) {
            d->fail("VIDIOC_QUERYBUF");
            d->unmapAll();
            return false;
        }
        MappedBuffer mapped;
        mapped.length = buf.length;
        mapped.start = v4l2_mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, d->fd,
                                 buf.m.offset);
        // Stored before the check, so that unmapAll() also releases this buffer when queuing it
        // fails.
        d->buffers.push_back(mapped);
        if (mapped.start == MAP_FAILED || xioctl(d->fd, VIDIOC_QBUF, &buf) != 0) {
            d->fail("mmap");
            d->unmapAll();
            return false;
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(d->fd, VIDIOC_STREAMON, &type) != 0) {
        d->fail("VIDIOC_STREAMON");
        d->unmapAll();
        return false;
    }
    d->streaming = true;
    return true;
}

V4l2Device::Read V4l2Device::readFrame(QImage *image, int timeoutMs)
{
    if (!d->streaming)
        return Read::Error;
    pollfd waiting {d->fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, timeoutMs);
    // A signal during the wait is reported like a timeout, and the caller can simply read again.
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return Read::Timeout;
    if (ready < 0 || (waiting.revents & (POLLERR | POLLHUP | POLLNVAL))) {
        // When poll() succeeds but flags a fault on the descriptor, errno says nothing about it,
        // so ENODEV supplies the message.
        errno = ready < 0 ? errno : ENODEV;
        d->fail("poll");
        return Read::Error;
    }
    v4l2_buffer buf {};
    buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buf.memory = V4L2_MEMORY_MMAP;
    if (xioctl(d->fd, VIDIOC_DQBUF, &buf) != 0) {
        // The node is opened non-blocking, so a buffer that is not ready after all shows up as
        // EAGAIN, not as a wait.
        if (errno == EAGAIN)
            return Read::Timeout;
        d->fail("VIDIOC_DQBUF");
        return Read::Error;
    }
    // An index beyond the mapped buffers has no memory here to read from, so the buffer goes back
    // unread.
    if (buf.index >= d->buffers.size()) {
        xioctl(d->fd, VIDIOC_QBUF, &buf);
        return Read::Timeout;
    }
    const v4l2_pix_format &pix = d->format.fmt.pix;
    const bool converted = d->convert->convert(
        pix.pixelformat, int(pix.width), int(pix.height), int(pix.bytesperline),
        static_cast<const uchar *>(d->buffers[buf.index].start), int(buf.bytesused), image);
    // Returned after the conversion, because the driver may overwrite a queued buffer. It is
    // returned for broken frames too, or each of them would leave the driver one buffer fewer
    // until none remained.
    xioctl(d->fd, VIDIOC_QBUF, &buf);
    if (!converted)
        return Read::Timeout;   // a broken frame (a torn JPEG) is skipped, not fatal
    return Read::Frame;
}

void V4l2Device::stopStreaming()
{
    if (!d->streaming)
        return;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Streaming stops before the unmapping, so the driver is no longer filling the buffers when
    // their mappings go.
    xioctl(d->fd, VIDIOC_STREAMOFF, &type);
    d->unmapAll();
    // A request with count 0 frees the driver's buffers. It follows the unmapping because a driver
    // may refuse while mappings remain, and buffers still allocated can block a later format
    // change.
    v4l2_requestbuffers req {};
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    xioctl(d->fd, VIDIOC_REQBUFS, &req);
    d->streaming = false;
}

quint64 V4l2Device::stdFromAnalogVideo(quint32 analogVideo)
{
    // Several codes combine: 0x30 gives V4L2_STD_PAL_B | V4L2_STD_PAL_D. Bits without a row add
    // nothing.
    quint64 std = 0;
    for (const StdPair &pair : StdTable)
        if (analogVideo & pair.analogVideo)
            std |= pair.std;
    return std;
}

quint32 V4l2Device::analogVideoFromStd(quint64 std)
{
    // V4L2 bits without a row are dropped: V4L2_STD_PAL_BG holds B, B1 and G, and yields 0x10 |
    // 0x40 = 0x50.
    quint32 codes = 0;
    for (const StdPair &pair : StdTable)
        if (std & pair.std)
            codes |= pair.analogVideo;
    return codes;
}
