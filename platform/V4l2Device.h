#ifndef V4L2DEVICE_H
#define V4L2DEVICE_H

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

// One video capture node (/dev/videoN) as the listing finds it.
struct V4l2CaptureInfo
{
    QString path;      // "/dev/video0"
    QString card;      // the driver's card name, what a person calls the camera
    QString busInfo;   // "usb-0000:00:14.0-1"
};

// One input of a capture node (VIDIOC_ENUMINPUT).
struct V4l2Input
{
    int index = 0;
    QString name;
    bool tuner = false;
    quint32 analogStandards = 0;   // AnalogVideo codes the input can take
};

// A V4L2 capture node through libv4l2: listing, inputs, formats, standards, frame
// period and mmap streaming. Frames come out as RGB888 through libv4lconvert, whatever
// the node's own format. Standards are spoken in the AnalogVideo codes the camera
// library uses (0x1 NTSC M … 0x100000 PAL N combination) and mapped to V4L2 ids here.
class V4l2Device
{
public:
    V4l2Device();
    ~V4l2Device();
    V4l2Device(const V4l2Device &) = delete;
    V4l2Device &operator=(const V4l2Device &) = delete;

    // Nodes under dir whose capabilities say video capture, in node number order.
    static QList<V4l2CaptureInfo> captureDevices(const QString &dir = QStringLiteral("/dev"));

    bool open(const QString &path);
    void close();
    bool isOpen() const;
    QString errorString() const;

    QList<V4l2Input> inputs() const;
    bool setInput(int index);

    QList<quint32> formats() const;   // the node's own fourccs, driver order
    bool currentFormat(quint32 *fourcc, int *width, int *height) const;
    bool setFormat(quint32 fourcc, int width, int height);
    bool setFramePeriod(qint64 period100ns);

    bool hasStandards() const;          // the current input takes analog standards
    quint32 availableStandards() const; // of the current input
    quint32 currentStandard() const;    // one AnalogVideo code, 0 when unknown
    bool setStandard(quint32 analogVideo);

    bool startStreaming(int bufferCount = 4);
    enum class Read { Frame, Timeout, Error };
    Read readFrame(QImage *image, int timeoutMs);
    void stopStreaming();

    static quint64 stdFromAnalogVideo(quint32 analogVideo);
    static quint32 analogVideoFromStd(quint64 std);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#endif
