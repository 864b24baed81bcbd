#ifndef TOOLCODES_H
#define TOOLCODES_H

// Tool codes that both the board window and its controller tell apart.
inline constexpr int HandwritingPen = 217;
inline constexpr int StrokeEraser = 221;
inline constexpr int ShapeRecognitionPen = 342;

#endif
