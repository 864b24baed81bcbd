#ifndef BRUSHSTAMP_H
#define BRUSHSTAMP_H

#include <QtGlobal>

#include <memory>

// The alpha kernel the brush-pen engine lays at every pixel of a stroke, with the pen
// colour and the blend into a non-premultiplied B, G, R, A pixel.
class BrushStamp
{
public:
    explicit BrushStamp(int size);
    ~BrushStamp();

    // value is 0x00BBGGRR; returns the previous colour as 0xAABBGGRR.
    quint32 setColor(quint32 value);

    // Soft round disc of diameter w; the same width keeps its kernel.
    void setSoftWidth(float w);
    // Flat diagonal nib of width w and one alpha value.
    void setBand(int w, int value);

    // Alpha of the soft disc at distance d from its centre.
    quint8 profile(float d) const;
    // Tent filter of the line walks: 255 on the line, 0 one pixel or more away.
    static quint8 coverage(float d);
    // Lays the pen colour over one pixel (bytes blue, green, red, alpha) with alpha a.
    void blend(quint8 *pixel, quint8 a) const
    {
        const quint8 *over = m_table + a * 256;
        const quint8 *under = m_table + (255 - a) * 256;
        pixel[2] = quint8(over[m_colour[0]] + under[pixel[2]]);
        pixel[1] = quint8(over[m_colour[1]] + under[pixel[1]]);
        pixel[0] = quint8(over[m_colour[2]] + under[pixel[0]]);
        pixel[3] = quint8(under[pixel[3]] + over[255]);
    }

    // ((i + 1) * (j + 1) - 1) / 256, i.e. about i * j / 255; i is the row.
    static quint8 multiply(int i, int j) { return table()[i * 256 + j]; }
    static const quint8 *table();

    int size() const { return m_size; }
    int centre() const { return m_centre; }
    int halfExtent() const { return m_halfExtent; }
    // Kernel byte at (row, column), both 0 to size - 1.
    quint8 kernelAt(int row, int column) const { return m_kernel[row * m_size + column]; }
    const quint8 *kernel() const { return m_kernel.get(); }
    float radius() const { return m_radius; }
    float innerFalloff() const { return m_inner; }
    float middleFalloff() const { return m_middle; }
    float outerFalloff() const { return m_outer; }
    int band() const { return m_band; }
    quint8 red() const { return m_colour[0]; }
    quint8 green() const { return m_colour[1]; }
    quint8 blue() const { return m_colour[2]; }
    quint8 alpha() const { return m_colour[3]; }

private:
    Q_DISABLE_COPY(BrushStamp)

    void clearKernel();

    qint32 m_size;
    qint32 m_centre;
    std::unique_ptr<quint8[]> m_kernel;
    qint32 m_halfExtent = 0;
    const quint8 *m_table;   // shared by every stamp: it never changes once built
    quint8 m_colour[4] = {255, 255, 255, 255};
    float m_radius = 0;
    float m_middle = 0;
    float m_outer = 0;
    float m_inner = 0;
    qint32 m_band = 0;
};

#endif
