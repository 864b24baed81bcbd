#ifndef MOUSEINPUTWID_H
#define MOUSEINPUTWID_H

#include <QWidget>

// The floating mouse input panel. Only the window itself is here so far; its own item
// store, drawing surface and teaching tools come with the board controls.
class MouseInputWid : public QWidget
{
    Q_OBJECT
public:
    explicit MouseInputWid(QWidget *parent = nullptr);
};

// The one mouse input panel; the board window sets it and keeps it.
extern MouseInputWid *MouseInputPanel;
void resetMouseInputPanel();

#endif
