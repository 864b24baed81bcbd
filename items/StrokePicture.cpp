#include "items/StrokePicture.h"

#include "items/StrokePictureBatch.h"
#include "items/StrokePngDecoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThreadPool>
#include <QtEndian>

#include <cstdlib>
#include <cstring>

struct StrokePicture::State
{
    mutable QMutex lock;
    // Dropped once the stored bytes exist; read back from them when asked for.
    QImage source;
    QImage premultiplied;
    QByteArray stored;
    // What keeps `stored` alive when it is a slice of a page's bytes.
    std::shared_ptr<const void> storedOwner;
    int storedVersion = 0;
    QDataStream::ByteOrder storedOrder = QDataStream::BigEndian;
};

namespace {
// The page writer's format: what pictures are encoded for ahead of a write.
const int PageVersion = QDataStream::Qt_4_4;
const QDataStream::ByteOrder PageOrder = QDataStream::BigEndian;

void stopEncoding();

QThreadPool &encoderPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        // Encoding must be over before the image writers go, with the application or, in
        // a program without one, at exit: one encoding first makes the writers' own
        // state, so it is taken down after this wait. What is still queued then is
        // encoded by the page write that needs it.
        QImage first(1, 1, QImage::Format_ARGB32);
        first.fill(0);
        storedPictureBytes(first, PageVersion, PageOrder);
        if (QCoreApplication::instance())
            qAddPostRoutine(stopEncoding);
        std::atexit(stopEncoding);
        return p;
    }();
    return *pool;
}

void stopEncoding()
{
    encoderPool().clear();
    encoderPool().waitForDone();
}

void finishEncoding(StrokePicture::State &state)
{
    QImage source;
    {
        QMutexLocker locker(&state.lock);
        if (!state.stored.isEmpty())
            return;
        source = state.source;
    }
    const QByteArray bytes = storedPictureBytes(source, PageVersion, PageOrder);
    QMutexLocker locker(&state.lock);
    if (state.stored.isEmpty()) {
        state.stored = bytes;
        state.storedVersion = PageVersion;
        state.storedOrder = PageOrder;
    }
    state.source = QImage();
}

const char StrokePictureSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

// Streams of this version or later mark a picture as null or not before its PNG.
const int MarkedPictureVersion = 5;

// The page being read on this thread whose pictures are sliced rather than copied.
struct StrokeSharedPage
{
    const QIODevice *device = nullptr;
    std::shared_ptr<const void> owner;
};
thread_local StrokeSharedPage strokeSharedPage;

bool strokeReadFully(QIODevice &device, char *to, qint64 bytes)
{
    return device.read(to, bytes) == bytes;
}

// Where the stored picture starting at `start` (its marker and its PNG up to the end
// chunk) ends in bytes held in memory, or -1 when it is anything else.
qint64 strokeStoredPictureEnd(const char *data, qint64 size, qint64 start)
{
    if (size - start < 12 || !(data[start] || data[start + 1] || data[start + 2] || data[start + 3])
        || memcmp(data + start + 4, StrokePictureSignature, 8) != 0)
        return -1;
    qint64 at = start + 12;
    while (size - at >= 8) {
        const quint32 length = qFromBigEndian<quint32>(data + at);
        // Data and check word.
        const qint64 rest = qint64(length) + 4;
        if (length > 0x7fffffffu || at + 8 + rest > size)
            return -1;
        const bool ended = memcmp(data + at + 4, "IEND", 4) == 0;
        at += 8 + rest;
        if (ended)
            return at;
    }
    return -1;
}

// The stored picture at the device's position (its marker and its PNG up to the end
// chunk) cut out without decoding it; empty, with the device back where it was, when it
// is anything else. A decoder stops after the same end chunk.
QByteArray strokeCutStoredPicture(QIODevice &device)
{
    const qint64 start = device.pos();
    // A page read from memory is looked at where it lies.
    if (const auto *buffer = qobject_cast<const QBuffer *>(&device)) {
        const QByteArray &data = buffer->data();
        const qint64 end = strokeStoredPictureEnd(data.constData(), data.size(), start);
        if (end < 0 || !device.seek(end))
            return QByteArray();
        if (&device == strokeSharedPage.device)
            return QByteArray::fromRawData(data.constData() + start, int(end - start));
        // A copy: the page's bytes go when the read is over.
        return QByteArray(data.constData() + start, int(end - start));
    }
    const qint64 size = device.size();
    QByteArray bytes(12, Qt::Uninitialized);
    char *head = bytes.data();
    const bool marked = strokeReadFully(device, head, 12) && (head[0] || head[1] || head[2] || head[3])
                        && memcmp(head + 4, StrokePictureSignature, 8) == 0;
    bool ended = false;
    while (marked && !ended) {
        char chunk[8];
        if (!strokeReadFully(device, chunk, 8))
            break;
        const quint32 length = qFromBigEndian<quint32>(chunk);
        // Data and check word.
        const qint64 rest = qint64(length) + 4;
        if (length > 0x7fffffffu || device.pos() + rest > size)
            break;
        const int at = bytes.size();
        bytes.resize(at + 8 + int(rest));
        memcpy(bytes.data() + at, chunk, 8);
        if (!strokeReadFully(device, bytes.data() + at + 8, rest))
            break;
        ended = memcmp(chunk + 4, "IEND", 4) == 0;
    }
    if (!ended) {
        device.seek(start);
        return QByteArray();
    }
    return bytes;
}

// Decodes a picture cut out of a page into its state; false when it does not decode, or
// its decoder would have stopped elsewhere.
bool strokeDecodeCut(StrokePicture::State &state, const QByteArray &bytes, int version,
                     QDataStream::ByteOrder order)
{
    // After the null marker, the PNG up to its end chunk: the usual kind decodes quickly,
    // anything else as Qt decodes it.
    const int markerBytes = 4;
    QImage quick = StrokePngDecoder::decode(bytes.constData() + markerBytes,
                                            size_t(bytes.size() - markerBytes));
    if (!quick.isNull()) {
        quick.convertTo(QImage::Format_ARGB32_Premultiplied);
        QMutexLocker locker(&state.lock);
        state.premultiplied = quick;
        return true;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(version);
    in.setByteOrder(order);
    QImage picture;
    in >> picture;
    const bool whole = in.status() == QDataStream::Ok && buffer.pos() == bytes.size();
    const QImage painted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QMutexLocker locker(&state.lock);
    state.premultiplied = painted;
    return whole;
}
}

QByteArray storedPictureBytes(const QImage &picture, int version, QDataStream::ByteOrder order)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(version);
    out.setByteOrder(order);
    out << picture;
    return bytes;
}

StrokePicture::StrokePicture() = default;

StrokePicture::StrokePicture(const QImage &picture)
    : m_state(std::make_shared<State>())
{
    m_state->source = picture;
    // Made at once, so the stroke paints the same pixels from its first paint on.
    m_state->premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::shared_ptr<State> state = m_state;
    encoderPool().start(QRunnable::create([state] { finishEncoding(*state); }));
}

StrokePicture StrokePicture::read(QDataStream &in)
{
    StrokePicture read;
    read.m_state = std::make_shared<State>();
    QIODevice *device = in.device();
    StrokePictureBatch *batch = StrokePictureBatch::current();
    if (batch && device && !device->isSequential() && in.status() == QDataStream::Ok
        && in.version() >= MarkedPictureVersion) {
        const QByteArray bytes = strokeCutStoredPicture(*device);
        if (!bytes.isEmpty()) {
            State &state = *read.m_state;
            state.stored = bytes;
            if (device == strokeSharedPage.device)
                state.storedOwner = strokeSharedPage.owner;
            state.storedVersion = in.version();
            state.storedOrder = in.byteOrder();
            const std::shared_ptr<State> shared = read.m_state;
            const int version = in.version();
            const QDataStream::ByteOrder order = in.byteOrder();
            batch->add([shared, bytes, version, order] {
                return strokeDecodeCut(*shared, bytes, version, order);
            });
            return read;
        }
    }
    const qint64 start = device && !device->isSequential() ? device->pos() : -1;
    QImage picture;
    in >> picture;
    State &state = *read.m_state;
    state.premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (in.status() == QDataStream::Ok && start >= 0) {
        // The bytes just read are the picture's stored form: kept, they spare encoding it
        // again at every write of the page.
        const qint64 end = device->pos();
        device->seek(start);
        state.stored = device->read(end - start);
        state.storedVersion = in.version();
        state.storedOrder = in.byteOrder();
        if (state.stored.size() != end - start || device->pos() != end) {
            device->seek(end);
            state.stored.clear();
        }
    }
    if (state.stored.isEmpty())
        state.source = picture;
    return read;
}

void StrokePicture::write(QDataStream &out) const
{
    if (!m_state) {
        out << QImage();
        return;
    }
    QByteArray bytes;
    {
        QMutexLocker locker(&m_state->lock);
        if (m_state->storedVersion == out.version() && m_state->storedOrder == out.byteOrder())
            bytes = m_state->stored;
    }
    if (bytes.isEmpty()) {
        bytes = storedPictureBytes(image(), out.version(), out.byteOrder());
        QMutexLocker locker(&m_state->lock);
        if (m_state->stored.isEmpty()) {
            m_state->stored = bytes;
            m_state->storedVersion = out.version();
            m_state->storedOrder = out.byteOrder();
        }
    }
    out.writeRawData(bytes.constData(), bytes.size());
}

bool StrokePicture::isNull() const
{
    return image().isNull();
}

QImage StrokePicture::image() const
{
    if (!m_state)
        return QImage();
    QByteArray bytes;
    int version = 0;
    QDataStream::ByteOrder order = QDataStream::BigEndian;
    {
        QMutexLocker locker(&m_state->lock);
        if (!m_state->source.isNull() || m_state->stored.isEmpty())
            return m_state->source;
        bytes = m_state->stored;
        version = m_state->storedVersion;
        order = m_state->storedOrder;
    }
    QDataStream in(bytes);
    in.setVersion(version);
    in.setByteOrder(order);
    QImage picture;
    in >> picture;
    return picture;
}

QImage StrokePicture::painted() const
{
    if (!m_state)
        return QImage();
    QMutexLocker locker(&m_state->lock);
    return m_state->premultiplied;
}

StrokePictureSharedPage::StrokePictureSharedPage(const QBuffer &page, std::shared_ptr<const void> owner)
    : m_previousDevice(strokeSharedPage.device)
    , m_previousOwner(std::move(strokeSharedPage.owner))
{
    strokeSharedPage.device = &page;
    strokeSharedPage.owner = std::move(owner);
}

StrokePictureSharedPage::~StrokePictureSharedPage()
{
    strokeSharedPage.device = m_previousDevice;
    strokeSharedPage.owner = std::move(m_previousOwner);
}

bool StrokePicture::waitForEncoder(int ms)
{
    return encoderPool().waitForDone(ms);
}
