#ifndef WIDGETFIXTURE_H
#define WIDGETFIXTURE_H

#include "board/Widget.h"
#include "tests/board/BoardManageFixture.h"
#include "tests/support/ScriptedPrompts.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

// A picture item that keeps what it was inserted with.
class PictureProbe : public TableProbe
{
public:
    PictureProbe(int type, const ItemInsert &insert) : TableProbe(type, insert.x, insert.y)
    {
        madeBy = QStringLiteral("insert");
        text = insert.source;
        picture = insert.picture;
        at = QPoint(insert.x, insert.y);
        deathFlag = &probeDeaths();
    }
    PictureProbe(const PictureProbe &other) = default;

    QImage picture;
    QPoint at;
};

// The board probes, with pictures, animated pictures, media, Flash and office items made
// by the insert commands as PictureProbes.
inline void joinWindowProbes()
{
    joinBoardProbes();
    for (int type : {420, 421, 422, 429, 434}) {
        ItemClass c = probeClass(type);
        c.createInserted = [type](const ItemInsert &insert) -> std::unique_ptr<ezPaint> {
            return std::make_unique<PictureProbe>(type, insert);
        };
        ItemClassTable::join(type, c);
    }
}

// The board window over a small screen with scripted prompts; its end of the event loop
// is counted instead of run.
struct WindowFixture : BoardFixture
{
    ScriptedPrompts prompts;
    int quits = 0;

    WindowFixture()
    {
        window.setQuitAction([this] { ++quits; });
        window.setShakePause(0);
        resetOutsideEraserState();
    }

    // Messages as they come from another program.
    void send(quint32 message, qint64 wParam = 0, qint64 lParam = 0)
    {
        window.winEvent(message, wParam, lParam);
    }
    void setToolState(int toolMode, int toolCode, int shapeCode, int mode)
    {
        useTool(toolMode, toolCode, shapeCode);
        if (board.mode() != mode)
            board.setMode(mode);
    }
    QVector<int> toolState() const
    {
        return {board.toolMode(), board.toolCode(), board.shapeCode(), board.mode()};
    }
};

// The bytes of a BMP file: header, info header of infoSize (12 core, 40 or more) and
// rows of the given bit depth, each row's pixels a grey of its index.
inline QByteArray bmpBytes(int width, int height, int bitCount = 24, int infoSize = 40)
{
    const int stride = ((width * bitCount + 31) / 32) * 4;
    const int rows = qAbs(height);
    const int offBits = 14 + infoSize;
    QByteArray bytes(offBits + stride * rows, '\0');
    auto *d = reinterpret_cast<uchar *>(bytes.data());
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian<quint32>(quint32(bytes.size()), d + 2);
    qToLittleEndian<quint32>(quint32(offBits), d + 10);
    qToLittleEndian<quint32>(quint32(infoSize), d + 14);
    if (infoSize == 12) {
        qToLittleEndian<quint16>(quint16(width), d + 18);
        qToLittleEndian<quint16>(quint16(height), d + 20);
        qToLittleEndian<quint16>(1, d + 22);
        qToLittleEndian<quint16>(quint16(bitCount), d + 24);
    } else {
        qToLittleEndian<qint32>(width, d + 18);
        qToLittleEndian<qint32>(height, d + 22);
        qToLittleEndian<quint16>(1, d + 26);
        qToLittleEndian<quint16>(quint16(bitCount), d + 28);
        qToLittleEndian<quint32>(0, d + 30);
        qToLittleEndian<quint32>(quint32(stride * rows), d + 34);
    }
    for (int row = 0; row < rows; ++row)
        memset(d + offBits + row * stride, 40 * (row + 1), size_t(width * bitCount / 8));
    return bytes;
}

#endif
