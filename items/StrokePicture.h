#ifndef STROKEPICTURE_H
#define STROKEPICTURE_H

#include <QDataStream>
#include <QImage>

#include <memory>

class QBuffer;

// A finished pen stroke's picture. It is painted premultiplied, and its stored form (the
// picture as a QDataStream writes it) is made once, on the encoder thread as soon as the
// stroke is finished, and written as it stands by every page write after that. A stroke
// read from a page keeps the bytes it was read from. Copies share everything: a picture
// never changes once made.
class StrokePicture
{
public:
    StrokePicture();
    // A picture cut out of the ink image (ARGB32); its encoding is queued at once.
    explicit StrokePicture(const QImage &picture);

    // Reads a picture as QDataStream holds it; the stream's status tells of a failure.
    static StrokePicture read(QDataStream &in);
    void write(QDataStream &out) const;

    bool isNull() const;
    // The picture as it was cut out (ARGB32).
    QImage image() const;
    // The same picture premultiplied, for painting.
    QImage painted() const;

    // Until every queued encoding is done (benchmarks and tests); false on time-out.
    static bool waitForEncoder(int ms = -1);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// While it lives, pictures read on this thread from `page` keep slices of the page's
// bytes, which `owner` keeps alive, rather than copies of them: a page of pen strokes is
// mostly their pictures, and copying them was a good part of reading it.
class StrokePictureSharedPage
{
public:
    StrokePictureSharedPage(const QBuffer &page, std::shared_ptr<const void> owner);
    ~StrokePictureSharedPage();
    StrokePictureSharedPage(const StrokePictureSharedPage &) = delete;
    StrokePictureSharedPage &operator=(const StrokePictureSharedPage &) = delete;

private:
    const QIODevice *m_previousDevice;
    std::shared_ptr<const void> m_previousOwner;
};

// The bytes QDataStream writes for the picture with that version and byte order.
QByteArray storedPictureBytes(const QImage &picture, int version, QDataStream::ByteOrder order);

#endif
