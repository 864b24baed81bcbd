#ifndef MOUSEINPUTWID_H
#define MOUSEINPUTWID_H

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>

class ezItemStore;

// The floating mouse input panel. Only the window and what the stroke eraser uses of it
// are here so far: its own item store (whose committed items are PanelItemOrder), its
// background picture and its snapshot image. Its drawing surface and teaching tools come
// with the board controls.
class MouseInputWid : public QWidget
{
    Q_OBJECT
public:
    explicit MouseInputWid(QWidget *parent = nullptr);
    ~MouseInputWid() override;

    // Shown, as the eraser asks it: the widget is not marked hidden.
    bool isPanelShown() const { return !testAttribute(Qt::WA_WState_Hidden); }
    ezItemStore *itemStore() const { return m_store.get(); }
    // What the stroke eraser copies under its squares while the panel is shown.
    QPixmap &backgroundPicture() { return m_background; }
    // Screen-size premultiplied ARGB; the eraser replaces it with its drawing layer.
    QImage &snapshotImage() { return m_snapshot; }

private:
    std::unique_ptr<ezItemStore> m_store;
    QPixmap m_background;
    QImage m_snapshot;
};

// The one mouse input panel; the board window sets it and keeps it.
extern MouseInputWid *MouseInputPanel;
void resetMouseInputPanel();

#endif
