/*
 * Lists the desktop's top-level windows over an Xlib connection of its own and answers questions
 * about each while the visitor runs. enumWindows() opens the connection on first use, chooses
 * between the window manager's list and the root's children, and passes the visitor a temporary
 * X11TopLevel per window. That object borrows the display and the atoms from the enumerator, so a
 * visitor must not keep a reference to it. A window can vanish between two requests, so the checks
 * that depend on it clear X11ErrorTrap first and read it afterwards.
 */
#include "platform/TopLevelWindows.h"

#include "platform/X11ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace {
const int TopLevelTitleLimit = 4999;

// Not owned: the enumerator set here must stay alive until it is replaced or reset to null.
WindowEnumerator *s_topLevelOverride = nullptr;

struct TopLevelAtoms
{
    Atom clientList = None;
    Atom wmCheck = None;
    Atom wmName = None;
    Atom utf8 = None;
    Atom windowType = None;
    Atom typeUtility = None;
    Atom typeToolbar = None;
};

// One property as a list of 32-bit items (longs in Xlib's form); empty when missing.
std::vector<unsigned long> topLevelLongs(Display *display, Window window, Atom property, Atom type)
{
    std::vector<unsigned long> values;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 65536, False, type, &actual, &format, &count,
                           &after, &data) == Success && data) {
        // Xlib delivers 32-bit items as longs, eight bytes each on 64-bit systems, so they are
        // read as unsigned long. A property of another type comes with a count of 0 and also ends
        // as an empty list.
        if (format == 32) {
            const auto *items = reinterpret_cast<const unsigned long *>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

// The window manager runs when the root names a check window that names itself.
bool topLevelManagerRuns(Display *display, Window root, const TopLevelAtoms &atoms)
{
    const std::vector<unsigned long> check = topLevelLongs(display, root, atoms.wmCheck, XA_WINDOW);
    if (check.empty())
        return false;
    // The root's property can outlast its manager. If the check window is gone the trap reports an
    // error; if its id now belongs to another window, that window does not name itself.
    X11ErrorTrap::clear(display);
    const std::vector<unsigned long> self = topLevelLongs(display, Window(check[0]), atoms.wmCheck, XA_WINDOW);
    return X11ErrorTrap::lastError(display) == 0 && !self.empty() && self[0] == check[0];
}

// Apart from handle(), each answer is a fresh request to the server, so two calls can differ when
// the window changes in between.
class X11TopLevel : public TopLevelWindow
{
public:
    X11TopLevel(Display *display, Window window, const TopLevelAtoms &atoms, bool managed)
        : m_display(display), m_window(window), m_atoms(atoms), m_managed(managed)
    {
    }
    quint64 handle() const override { return m_window; }
    bool isValid() const override
    {
        XWindowAttributes attributes;
        X11ErrorTrap::clear(m_display);
        if (!XGetWindowAttributes(m_display, m_window, &attributes) || X11ErrorTrap::lastError(m_display))
            return false;
        // A minimised window leaves the screen but stays in the manager's list.
        return m_managed || attributes.map_state == IsViewable;
    }
    bool isToolWindow() const override
    {
        // The property may hold several types; a match at any position counts.
        for (unsigned long type : topLevelLongs(m_display, m_window, m_atoms.windowType, XA_ATOM)) {
            if (Atom(type) == m_atoms.typeUtility || Atom(type) == m_atoms.typeToolbar)
                return true;
        }
        return false;
    }
    bool isOwned() const override
    {
        Window owner = None;
        return XGetTransientForHint(m_display, m_window, &owner) && owner != None;
    }
    QString title() const override
    {
        QString text;
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        // The length is counted in units of four bytes, so 4999 units fetch up to 19996 bytes,
        // enough for 4999 characters even at four UTF-8 bytes each.
        if (XGetWindowProperty(m_display, m_window, m_atoms.wmName, 0, TopLevelTitleLimit, False, m_atoms.utf8,
                               &actual, &format, &count, &after, &data) == Success && data) {
            // A missing, empty or differently typed name leaves the text empty, and the older
            // property is tried below.
            if (actual == m_atoms.utf8 && format == 8)
                text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
            XFree(data);
            if (!text.isEmpty())
                return text.left(TopLevelTitleLimit);
        }
        // The older name, in whatever encoding the owner gave it.
        XTextProperty name;
        if (XGetWMName(m_display, m_window, &name) && name.value) {
            char **list = nullptr;
            int parts = 0;
            // Negative results are errors. A positive one counts characters that could not be
            // converted, and the rest of the text is still used.
            if (Xutf8TextPropertyToTextList(m_display, &name, &list, &parts) >= Success && list) {
                if (parts > 0 && list[0])
                    text = QString::fromUtf8(list[0]);
                XFreeStringList(list);
            }
            XFree(name.value);
        }
        return text.left(TopLevelTitleLimit);
    }

private:
    Display *m_display;
    Window m_window;
    const TopLevelAtoms &m_atoms;
    bool m_managed;
};
}

struct X11WindowEnumerator::Private
{
    Display *display = nullptr;
    bool tried = false;
    TopLevelAtoms atoms;
};

WindowEnumerator *WindowEnumerator::current()
{
    if (s_topLevelOverride)
        return s_topLevelOverride;
    // Built on the first call that finds no override, then shared by later callers until the
    // program ends.
    static X11WindowEnumerator program;
    return &program;
}

void WindowEnumerator::setCurrent(WindowEnumerator *enumerator)
{
    s_topLevelOverride = enumerator;
}

X11WindowEnumerator::X11WindowEnumerator()
    : d(new Private)
{
}

X11WindowEnumerator::~X11WindowEnumerator()
{
    if (d->display) {
        // The trap lets go of the display while the pointer is still valid.
        X11ErrorTrap::forget(d->display);
        XCloseDisplay(d->display);
    }
    delete d;
}

bool X11WindowEnumerator::open()
{
    // The connection is tried once. After a failure later enumerations return at once, even if a
    // display has become available since.
    if (d->display || d->tried)
        return d->display != nullptr;
    d->tried = true;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    d->display = XOpenDisplay(nullptr);
    if (!d->display)
        return false;
    X11ErrorTrap::watch(d->display);
    TopLevelAtoms &atoms = d->atoms;
    // False makes the server create a name it does not know yet, so the atoms are usable before
    // any manager has started.
    atoms.clientList = XInternAtom(d->display, "_NET_CLIENT_LIST", False);
    atoms.wmCheck = XInternAtom(d->display, "_NET_SUPPORTING_WM_CHECK", False);
    atoms.wmName = XInternAtom(d->display, "_NET_WM_NAME", False);
    atoms.utf8 = XInternAtom(d->display, "UTF8_STRING", False);
    atoms.windowType = XInternAtom(d->display, "_NET_WM_WINDOW_TYPE", False);
    atoms.typeUtility = XInternAtom(d->display, "_NET_WM_WINDOW_TYPE_UTILITY", False);
    atoms.typeToolbar = XInternAtom(d->display, "_NET_WM_WINDOW_TYPE_TOOLBAR", False);
    return true;
}

void X11WindowEnumerator::enumWindows(const Visitor &visit, qintptr parameter)
{
    m_usedClientList = false;
    if (!open())
        return;
    Display *display = d->display;
    const Window root = DefaultRootWindow(display);
    std::vector<unsigned long> windows;
    if (topLevelManagerRuns(display, root, d->atoms)) {
        windows = topLevelLongs(display, root, d->atoms.clientList, XA_WINDOW);
        // Set even when the list is empty: with a manager running, an empty list means no windows,
        // and the root's children are not tried instead.
        m_usedClientList = true;
    } else {
        Window rootReturn = None, parent = None;
        Window *children = nullptr;
        unsigned int count = 0;
        // These children include unmapped windows, which are passed on as well; a visitor sorts
        // them out with isValid().
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) && children) {
            windows.assign(children, children + count);
            XFree(children);
        }
    }
    for (unsigned long window : windows) {
        if (!visit(X11TopLevel(display, Window(window), d->atoms, m_usedClientList), parameter))
            break;
    }
}
