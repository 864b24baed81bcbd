#ifndef TOPLEVELWINDOWS_H
#define TOPLEVELWINDOWS_H

#include <QString>
#include <QtGlobal>

#include <functional>

// One top-level window met by an enumeration. Each answer may ask the window system, so
// a visitor asks only what it needs, cheapest decision first.
class TopLevelWindow
{
public:
    virtual ~TopLevelWindow() = default;
    virtual quint64 handle() const = 0;
    // The window still exists and is shown (or minimised under a window manager).
    virtual bool isValid() const = 0;
    // A utility or toolbar window.
    virtual bool isToolWindow() const = 0;
    // Owned by another window (transient for it).
    virtual bool isOwned() const = 0;
    // At most 4999 characters.
    virtual QString title() const = 0;
};

// Walks the top-level client windows of the desktop, handing each to the visitor with
// the caller's parameter. The visitor returns true to go on and false to stop.
class WindowEnumerator
{
public:
    using Visitor = std::function<bool(const TopLevelWindow &, qintptr)>;
    virtual ~WindowEnumerator() = default;
    virtual void enumWindows(const Visitor &visit, qintptr parameter = 0) = 0;

    // The program's enumerator: the X11 one unless a test set another. Null restores it.
    static WindowEnumerator *current();
    static void setCurrent(WindowEnumerator *enumerator);
};

// The X11 enumerator: the window manager's client list (_NET_CLIENT_LIST) while one
// runs, otherwise the root window's shown children. It keeps its own connection, opened
// at the first enumeration; without a display it finds nothing.
class X11WindowEnumerator : public WindowEnumerator
{
public:
    X11WindowEnumerator();
    ~X11WindowEnumerator() override;
    X11WindowEnumerator(const X11WindowEnumerator &) = delete;
    X11WindowEnumerator &operator=(const X11WindowEnumerator &) = delete;

    void enumWindows(const Visitor &visit, qintptr parameter = 0) override;
    // Whether the last enumeration read the window manager's list.
    bool usedClientList() const { return m_usedClientList; }

private:
    bool open();
    struct Private;
    Private *d;
    bool m_usedClientList = false;
};

#endif
