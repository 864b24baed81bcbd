#ifndef ERASEBUFFERS_H
#define ERASEBUFFERS_H

#include <QByteArray>
#include <QImage>
#include <QSize>

// Scratch buffers shared by item drawing and the erasers, made by the drawing surface
// (a later surface replaces the earlier one's).

// Screen-size premultiplied ARGB picture into which one item is rendered with its erasure.
extern QImage EraseScratchImage;
// The stroke eraser's stencil: quint16 width, quint16 height (machine order), then one
// byte per pixel, row by row, 1 not erased and 0 erased.
extern QByteArray EraseMaskBuffer;

// Both made anew for a width x height screen: the picture transparent, every stencil byte 1.
// A size the stencil's 16-bit words cannot hold leaves the stencil empty.
void makeEraseBuffers(int width, int height);

// EraseScratchImage, made again first when it is not ScreenWidth x ScreenHeight, so its
// users always size their work from the picture itself.
QImage &eraseScratchImage();
// The stencil made again first when its header does not hold ScreenWidth x ScreenHeight.
void ensureEraseMaskBuffer();
// The size the stencil's header holds, or an empty size when the buffer is shorter than
// that header says; users never walk further than this.
QSize eraseMaskBufferSize();
// First stencil byte, or null when there is no usable stencil.
uchar *eraseMaskBufferBytes();

// Both emptied, for test fixtures.
void resetEraseBuffers();

#endif
