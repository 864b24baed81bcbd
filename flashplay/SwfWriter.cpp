/*
 * Writes an uncompressed SWF movie in memory. SwfBits packs fields that do not end on byte
 * boundaries, and SwfWriter wraps each finished body in a tag and collects the tags in order. A
 * shape has to be defined before placeObject uses its id, and showFrame closes the frame made up
 * of what was placed so far. finish comes last, because the header needs the frame count and the
 * total length.
 */
#include "flashplay/SwfWriter.h"

#include <algorithm>
#include <cmath>

namespace {
enum Tag { End = 0, ShowFrame = 1, DefineShape = 2, SetBackgroundColor = 9, PlaceObject2 = 26 };

// Lowest byte first: 0x1234 is written as 34 12. Higher bits are dropped, so values must fit in 16
// bits.
void appendU16(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void appendU32(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

void appendRgb(QByteArray &out, const QColor &c)
{
    out.append(char(c.red()));
    out.append(char(c.green()));
    out.append(char(c.blue()));
}

int bitsFor(std::initializer_list<qint32> values)
{
    int bits = 1;
    for (qint32 v : values)
        bits = std::max(bits, SwfBits::signedBits(v));
    return bits;
}

// A move to the contour's start that selects fill style 1 on the right-hand side.
void writeMoveTo(SwfBits &bits, const QPoint &to, bool selectFill)
{
    bits.writeUnsigned(0, 1);                    // not an edge
    bits.writeUnsigned(0, 1);                    // no new styles
    bits.writeUnsigned(0, 1);                    // line style unchanged
    bits.writeUnsigned(selectFill ? 1 : 0, 1);   // fill style 1
    bits.writeUnsigned(0, 1);                    // fill style 0 unchanged
    bits.writeUnsigned(1, 1);                    // move to
    // A move gives the position within the shape, not a step from the last point as edges do.
    const int n = bitsFor({to.x(), to.y()});
    bits.writeUnsigned(quint32(n), 5);
    bits.writeSigned(to.x(), n);
    bits.writeSigned(to.y(), n);
    // This index is present only when its flag above is set, and its width must match the fill
    // index bits that defineShape writes.
    if (selectFill)
        bits.writeUnsigned(1, 1);                // one fill style, one bit
}

void writeStraight(SwfBits &bits, const QPoint &d)
{
    // The width is stored less 2 in four bits, so it runs from 2 to 17 and a step must lie within
    // -65536 to 65535. For a step of 10,-3 the widths are 5 and 3, so n is 5 and 3 is stored.
    const int n = std::max(2, bitsFor({d.x(), d.y()}));
    bits.writeUnsigned(1, 1);   // edge
    bits.writeUnsigned(1, 1);   // straight
    bits.writeUnsigned(quint32(n - 2), 4);
    if (d.x() != 0 && d.y() != 0) {
        bits.writeUnsigned(1, 1);   // general line
        bits.writeSigned(d.x(), n);
        bits.writeSigned(d.y(), n);
    } else {
        bits.writeUnsigned(0, 1);
        // Only the changing coordinate is written. A step of 0,0 goes out as a vertical line of
        // length 0.
        bits.writeUnsigned(d.x() == 0 ? 1 : 0, 1);   // vertical
        bits.writeSigned(d.x() == 0 ? d.y() : d.x(), n);
    }
}

// c is the step from the current point to the control point, and a the step from there to the end,
// not from the start.
void writeCurve(SwfBits &bits, const QPoint &c, const QPoint &a)
{
    const int n = std::max(2, bitsFor({c.x(), c.y(), a.x(), a.y()}));
    bits.writeUnsigned(1, 1);   // edge
    bits.writeUnsigned(0, 1);   // curved
    bits.writeUnsigned(quint32(n - 2), 4);
    bits.writeSigned(c.x(), n);
    bits.writeSigned(c.y(), n);
    bits.writeSigned(a.x(), n);
    bits.writeSigned(a.y(), n);
}
}

void SwfShape::bounds(int &xMin, int &yMin, int &xMax, int &yMax) const
{
    bool first = true;
    auto take = [&](const QPoint &p) {
        if (first) {
            xMin = xMax = p.x();
            yMin = yMax = p.y();
            first = false;
        }
        xMin = std::min(xMin, p.x());
        xMax = std::max(xMax, p.x());
        yMin = std::min(yMin, p.y());
        yMax = std::max(yMax, p.y());
    };
    // A shape without contours keeps this box of zeros.
    xMin = yMin = xMax = yMax = 0;
    for (const SwfContour &c : contours) {
        take(c.start);
        for (const SwfEdge &e : c.edges) {
            if (e.curved)
                take(e.control);   // a curve stays inside its control polygon
            take(e.to);
        }
    }
}

// Packs the highest bit first and opens a new byte only when a bit needs it. In a fresh byte, 5 in
// three bits followed by 1 in one bit gives 1011 0000.
void SwfBits::writeUnsigned(quint32 value, int bits)
{
    for (int i = bits - 1; i >= 0; --i) {
        if (m_used == 8) {
            m_bytes.append('\0');
            m_used = 0;
        }
        if ((value >> i) & 1u)
            m_bytes.data()[m_bytes.size() - 1] |= char(0x80 >> m_used);
        ++m_used;
    }
}

void SwfBits::writeSigned(qint32 value, int bits)
{
    // Keeps the low bits of the two's complement form: -3 in five bits is 11101. Shifting by 32
    // would be undefined, hence the separate mask.
    writeUnsigned(quint32(value) & (bits >= 32 ? 0xffffffffu : ((1u << bits) - 1)), bits);
}

void SwfBits::align()
{
    // Marks the current byte as full; its unused bits stay zero and the next write starts a new
    // byte.
    m_used = 8;
}

QByteArray SwfBits::bytes()
{
    align();
    return m_bytes;
}

// One bit more than the magnitude, for the sign. Inverting a negative value makes use of the extra
// place below zero: 8 needs 5 bits, -8 only 4.
int SwfBits::signedBits(qint32 value)
{
    return unsignedBits(quint32(value < 0 ? ~value : value)) + 1;
}

int SwfBits::unsignedBits(quint32 value)
{
    int n = 0;
    while (value) {
        ++n;
        value >>= 1;
    }
    return n;
}

// Takes both x values before both y values, unlike SwfShape::bounds, which gives the minimum
// corner first.
void swfWriteRect(SwfBits &bits, int xMin, int xMax, int yMin, int yMax)
{
    const int n = bitsFor({xMin, xMax, yMin, yMax});
    bits.writeUnsigned(quint32(n), 5);
    bits.writeSigned(xMin, n);
    bits.writeSigned(xMax, n);
    bits.writeSigned(yMin, n);
    bits.writeSigned(yMax, n);
}

SwfWriter::SwfWriter(int version, const QSize &frameTwips, double frameRate)
    : m_version(version), m_frame(frameTwips), m_frameRate(frameRate)
{
}

void SwfWriter::addTag(int code, const QByteArray &body)
{
    // The low six bits hold the length, and 63 there means that a 32-bit length follows. A body of
    // exactly 63 bytes thus needs the long form. A three-byte colour with code 9 gives 9 * 64 + 3
    // = 0x0243, written 43 02.
    if (body.size() < 0x3f) {
        appendU16(m_tags, (code << 6) | body.size());
    } else {
        appendU16(m_tags, (code << 6) | 0x3f);
        appendU32(m_tags, quint32(body.size()));
    }
    m_tags.append(body);
}

void SwfWriter::setBackgroundColor(const QColor &colour)
{
    QByteArray body;
    appendRgb(body, colour);
    addTag(SetBackgroundColor, body);
}

int SwfWriter::defineShape(const SwfShape &shape)
{
    const int id = m_nextId++;
    QByteArray body;
    appendU16(body, id);
    SwfBits head;
    int xMin, yMin, xMax, yMax;
    shape.bounds(xMin, yMin, xMax, yMax);
    swfWriteRect(head, xMin, xMax, yMin, yMax);
    body.append(head.bytes());
    body.append(char(1));   // one fill style
    body.append(char(0));   // solid
    appendRgb(body, shape.fill);
    body.append(char(0));   // no line styles
    SwfBits records;
    records.writeUnsigned(1, 4);   // fill index bits
    records.writeUnsigned(0, 4);   // line index bits
    bool first = true;
    for (const SwfContour &contour : shape.contours) {
        // Only the first move selects the fill; the choice holds for the later contours, which
        // lets an inner one cut a hole.
        writeMoveTo(records, contour.start, first);
        first = false;
        QPoint at = contour.start;
        for (const SwfEdge &e : contour.edges) {
            if (e.curved)
                writeCurve(records, e.control - at, e.to - e.control);
            else
                writeStraight(records, e.to - at);
            // Edges are stored as steps, so the current point must follow along after each one.
            at = e.to;
        }
    }
    records.writeUnsigned(0, 6);   // end of shape
    body.append(records.bytes());
    addTag(DefineShape, body);
    return id;
}

void SwfWriter::placeObject(int characterId, int depth)
{
    QByteArray body;
    body.append(char(0x02));   // has character
    appendU16(body, depth);
    appendU16(body, characterId);
    addTag(PlaceObject2, body);
}

void SwfWriter::showFrame()
{
    addTag(ShowFrame, QByteArray());
    ++m_frames;
}

QByteArray SwfWriter::finish()
{
    addTag(End, QByteArray());
    QByteArray head("FWS");
    head.append(char(m_version));
    QByteArray rest;
    SwfBits rect;
    swfWriteRect(rect, 0, m_frame.width(), 0, m_frame.height());
    rest.append(rect.bytes());
    // Two frames a second become 512, written 00 02.
    const int rate = int(std::lround(m_frameRate * 256.0));
    appendU16(rest, rate);   // 8.8 fixed point, fraction first
    appendU16(rest, m_frames);
    rest.append(m_tags);
    m_tags.clear();
    // The length covers the whole file: the four bytes in head, these four and the rest.
    appendU32(head, quint32(head.size() + 4 + rest.size()));
    head.append(rest);
    return head;
}
