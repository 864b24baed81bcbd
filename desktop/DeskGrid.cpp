/*
 * Computes tile places, page sizes and the result of a drop from the grid constants alone, without
 * touching a widget. deskMoveTiles uses deskLastSlot for its limits and the forward and back steps
 * for the shifts. It compares places for equality, so they must be exact cell corners.
 */
#include "desktop/DeskGrid.h"

int deskGridRows(int n)
{
    // Seven tiles give 2 full rows and a remainder of 1, so 3 rows.
    return n / DeskGrid::Columns + (n % DeskGrid::Columns != 0 ? 1 : 0);
}

QList<QPoint> deskDefaultGrid(int n)
{
    QList<QPoint> places;
    const int rows = deskGridRows(n);
    places.reserve(rows * DeskGrid::Columns);
    for (int r = 0; r < rows; ++r) {
        // Filled row by row: entry 4 is row 1, column 1, at (83, 80).
        for (int c = 0; c < DeskGrid::Columns; ++c)
            places << QPoint(DeskGrid::FirstColumn + DeskGrid::CellWidth * c, DeskGrid::CellHeight * r);
    }
    return places;
}

QRect deskCellRect(const QPoint &point)
{
    // Truncating divisions, as the grid always had them.
    const int left = ((point.x() - 33) / DeskGrid::CellWidth) * DeskGrid::CellWidth + DeskGrid::FirstColumn;
    // Only the left side is held to the grid: x = 207 gives a fourth column at 199, which
    // deskMoveTiles later cuts to 141.
    const int top = (point.y() / DeskGrid::CellHeight) * DeskGrid::CellHeight;
    return QRect(left, top, DeskGrid::CellWidth, DeskGrid::CellHeight);
}

QPoint deskLastSlot(int n)
{
    const int q = n / DeskGrid::Columns;
    const int r = n % DeskGrid::Columns;
    // A full last row needs its own case: 6 tiles end at (141, 80), while 7 tiles end at (25,
    // 160). Zero tiles would give a negative y, so deskMoveTiles returns before asking.
    if (r == 0)
        return QPoint(DeskGrid::LastColumn, DeskGrid::CellHeight * (q - 1));
    return QPoint(DeskGrid::CellWidth * r - 33, DeskGrid::CellHeight * q);
}

QSize deskPageSize(int n, bool parentPage)
{
    const int rows = deskGridRows(n);
    // Five rows make the parent page 427 high; six rows make the others 450.
    if (parentPage && rows > 4)
        return QSize(DeskGrid::PageSize.width(), rows * DeskGrid::CellHeight + 27);
    if (!parentPage && rows > 5)
        return QSize(DeskGrid::PageSize.width(), rows * DeskGrid::CellHeight - 30);
    return DeskGrid::PageSize;
}

namespace {

bool deskGridAfter(const QPoint &a, const QPoint &b)
{
    // True when a comes after b in reading order.
    return b.y() < a.y() || (b.y() == a.y() && b.x() < a.x());
}

QPoint deskGridForward(const QPoint &p)
{
    if (p.x() == DeskGrid::LastColumn)
        return QPoint(DeskGrid::FirstColumn, p.y() + DeskGrid::CellHeight);
    return QPoint(p.x() + DeskGrid::CellWidth, p.y());
}

QPoint deskGridBack(const QPoint &p)
{
    if (p.x() == DeskGrid::FirstColumn)
        return QPoint(DeskGrid::LastColumn, p.y() - DeskGrid::CellHeight);
    return QPoint(p.x() - DeskGrid::CellWidth, p.y());
}

}

QList<QPoint> deskMoveTiles(const QList<QPoint> &places, QPoint origin, QPoint target)
{
    // Tests read the untouched `places` and results go into the copy, so one shift cannot affect
    // the next.
    QList<QPoint> moved = places;
    const int n = places.size();
    if (n == 0)
        return moved;
    QPoint &T = target;
    QPoint &O = origin;
    T.setX(qMin(T.x(), DeskGrid::LastColumn));
    const QPoint L = deskLastSlot(n);
    // A drag from the empty cells behind the last tile counts as a drag of that tile.
    if (O.y() == L.y() && O.x() > L.x())
        O.setX(L.x());
    if (T == O)
        return moved;
    // Only the landing place of the dragged tile is cut to the last slot; the range tests below
    // keep using T.
    const QPoint laterTarget = deskGridAfter(T, L) ? L : T;

    for (int i = 0; i < n; ++i) {
        const QPoint P = places.at(i);
        if (P == O) {
            moved[i] = (T.y() < O.y() || (T.y() == O.y() && T.x() < O.x())) ? T : laterTarget;
            continue;
        }
        // To an earlier row: the tiles from the target up to the origin step forward, wrapping at
        // row ends.
        if (T.y() < O.y()) {
            if ((T.y() < P.y() && P.y() < O.y()) || (P.y() == T.y() && P.x() >= T.x())
                || (P.y() == O.y() && P.x() <= O.x()))
                moved[i] = deskGridForward(P);
        } else if (T.y() == O.y() && T.x() < O.x()) {
            if (P.y() == T.y() && T.x() <= P.x() && P.x() <= O.x())
                moved[i] = QPoint(P.x() + DeskGrid::CellWidth, P.y());
        } else if (T.y() > O.y()) {
            // To a later row: with five tiles, dragging (25, 0) to (25, 80) moves the next three
            // to (25, 0), (83, 0) and (141, 0); the fifth stays.
            if ((O.y() < P.y() && P.y() < T.y()) || (P.y() == T.y() && P.x() <= T.x())
                || (P.y() == O.y() && P.x() >= O.x()))
                moved[i] = deskGridBack(P);
        } else {
            if (P.y() == T.y() && O.x() <= P.x() && P.x() <= T.x())
                moved[i] = QPoint(P.x() - DeskGrid::CellWidth, P.y());
        }
    }
    return moved;
}
