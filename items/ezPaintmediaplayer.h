#ifndef EZPAINTMEDIAPLAYER_H
#define EZPAINTMEDIAPLAYER_H

#include "items/LabelItem.h"

#include <QPointer>

class axWidget;

// An audio or video file, or a web address, shown as a label; the board window plays it
// in the media player, or in a web window of the item's own.
class ezPaintmediaplayer : public LabelItem
{
public:
    enum : int { TypeCode = 421 };

    ezPaintmediaplayer();
    ezPaintmediaplayer(const QString &link, int x, int y);
    ezPaintmediaplayer(const ezPaintmediaplayer &other);
    ~ezPaintmediaplayer() override;

    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;

    void setLink(const QString &link, int x, int y);
    // Opens the link in the item's web window, replacing the one it had.
    void playInBrowser();

    axWidget *browserWindow() const;

private:
    // The window is the person's to close; it outlives the item.
    QPointer<axWidget> m_browser;
};

#endif
