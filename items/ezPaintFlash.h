#ifndef EZPAINTFLASH_H
#define EZPAINTFLASH_H

#include "items/LabelItem.h"

#include <memory>

class QWidget;
class flashthread;

// A Flash movie or web object shown as a label; it plays in the separate Flash player
// program or in a web window.
class ezPaintFlash : public LabelItem
{
public:
    enum : int { TypeCode = 422, RaiseDelayMs = 2000 };

    ezPaintFlash();
    ezPaintFlash(const QString &link, int x, int y);
    ezPaintFlash(const ezPaintFlash &other);
    ~ezPaintFlash() override;

    void writeTo(QDataStream &out) const override;
    void readFrom(QDataStream &in) override;

    // Quotes a link with a space in it, then lays the label out at (x, y).
    void setLink(const QString &link, int x, int y);
    // Starts the player program with the movie and brings its window forward a moment
    // later.
    void play();
    // Opens the link in a new web window of the board window.
    QWidget *playInBrowser();

    flashthread *playerThread() const { return m_thread.get(); }
    // How long the player window is given to come up (tests shorten it).
    static void setRaiseDelay(int ms);

private:
    std::unique_ptr<flashthread> m_thread;   // made at the first play
};

// The movie path play() hands to the player: markers, backslashes and quotes gone; a
// file missing there is looked for beside an open ".wbb" board file.
QString flashMoviePath(const QString &link, const QString &boardFile);
// The link as stored: without the quotes a link with a space is held in.
QString unquotedFlashLink(const QString &link);

#endif
