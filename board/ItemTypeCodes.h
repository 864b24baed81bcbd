#ifndef ITEMTYPECODES_H
#define ITEMTYPECODES_H

// Type codes the board core tests items for without knowing their classes.
inline constexpr int PenStrokeType = 400;
inline constexpr int TextBoxType = 405;
inline constexpr int GroupType = 427;
inline constexpr int MultiType = 428;

#endif
