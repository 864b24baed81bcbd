/*
 * Turns key presses grabbed on the X root window into hot-key messages for one handler. grab()
 * translates the virtual key to a keysym and then to this keyboard's keycode, takes it under each
 * lock combination and records it in m_keys. nativeEventFilter() looks up later presses in that
 * list by keycode and modifiers and calls the handler. releaseAll() gives the grabs back and
 * empties the list. The modifiers are kept in two forms, X11 bits for matching and Windows bits
 * for the message.
 */
#include "platform/GlobalHotKeys.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {
// Caps Lock and Num Lock change the state bits of a press; each key is grabbed under
// every combination of them so it works whatever the lock lights show.
const quint16 LockBits[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                            XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
const quint16 IgnoredBits = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;

// Alt is taken as Mod1 and Meta as Mod4, and other Qt modifiers, such as the keypad one, are
// dropped. nativeEventFilter() compares a press with exactly these bits, so a modifier added here
// must also join its mask.
quint16 x11Modifiers(Qt::KeyboardModifiers modifiers)
{
    quint16 bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        bits |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        bits |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        bits |= XCB_MOD_MASK_4;
    return bits;
}

bool onX11()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
           && QX11Info::isPlatformX11() && QX11Info::connection();
}
}

// Codes that run in step with the keysyms are shifted as ranges, the rest are looked up: 0x74
// gives XK_F1 + 4, which is F5. The result 0 makes grab() refuse the key.
quint32 keysymOfVirtualKey(quint32 vk)
{
    if ((vk >= 0x30 && vk <= 0x39) || vk == 0x20)
        return vk;
    if (vk >= 0x41 && vk <= 0x5A)
        return vk + 0x20;   // the lower-case keysym names the key
    if (vk >= 0x60 && vk <= 0x69)
        return XK_KP_0 + (vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87)
        return XK_F1 + (vk - 0x70);
    switch (vk) {
    case 0x08: return XK_BackSpace;
    case 0x09: return XK_Tab;
    case 0x0C: return XK_Clear;
    case 0x0D: return XK_Return;
    case 0x13: return XK_Pause;
    case 0x14: return XK_Caps_Lock;
    case 0x1B: return XK_Escape;
    case 0x21: return XK_Prior;
    case 0x22: return XK_Next;
    case 0x23: return XK_End;
    case 0x24: return XK_Home;
    case 0x25: return XK_Left;
    case 0x26: return XK_Up;
    case 0x27: return XK_Right;
    case 0x28: return XK_Down;
    case 0x2C: return XK_Print;
    case 0x2D: return XK_Insert;
    case 0x2E: return XK_Delete;
    case 0x6A: return XK_KP_Multiply;
    case 0x6B: return XK_KP_Add;
    case 0x6C: return XK_KP_Separator;
    case 0x6D: return XK_KP_Subtract;
    case 0x6E: return XK_KP_Decimal;
    case 0x6F: return XK_KP_Divide;
    case 0x90: return XK_Num_Lock;
    case 0x91: return XK_Scroll_Lock;
    case 0xBA: return XK_semicolon;
    case 0xBB: return XK_equal;
    case 0xBC: return XK_comma;
    case 0xBD: return XK_minus;
    case 0xBE: return XK_period;
    case 0xBF: return XK_slash;
    case 0xC0: return XK_grave;
    case 0xDB: return XK_bracketleft;
    case 0xDC: return XK_backslash;
    case 0xDD: return XK_bracketright;
    case 0xDE: return XK_apostrophe;
    default: return 0;
    }
}

quint32 windowsModifiers(Qt::KeyboardModifiers modifiers)
{
    quint32 bits = 0;
    if (modifiers & Qt::AltModifier)
        bits |= GlobalHotKeys::ModAlt;
    if (modifiers & Qt::ControlModifier)
        bits |= GlobalHotKeys::ModControl;
    if (modifiers & Qt::ShiftModifier)
        bits |= GlobalHotKeys::ModShift;
    if (modifiers & Qt::MetaModifier)
        bits |= GlobalHotKeys::ModWin;
    return bits;
}

GlobalHotKeys::GlobalHotKeys(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    // Grabs are the X server's, not the process's: let them go before the connection does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &GlobalHotKeys::releaseAll);
}

GlobalHotKeys::~GlobalHotKeys()
{
    releaseAll();
    if (m_filtering)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool GlobalHotKeys::grab(int id, quint32 virtualKey, Qt::KeyboardModifiers modifiers)
{
    if (!onX11())
        return false;
    const quint32 keysym = keysymOfVirtualKey(virtualKey);
    // XKeysymToKeycode() also answers 0 when no key carries the symbol, so one test covers both
    // failures.
    const quint8 keycode = keysym ? quint8(XKeysymToKeycode(QX11Info::display(), keysym)) : 0;
    if (!keycode) {
        qWarning() << "[hotkey] no key on this keyboard for virtual key" << virtualKey;
        return false;
    }
    xcb_connection_t *c = QX11Info::connection();
    const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
    const quint16 mods = x11Modifiers(modifiers);
    // Another program's grab comes back as an error of the request; it is checked here
    // so it never reaches the connection's asynchronous error handling.
    bool taken = false;
    // Counts the grabs that succeeded, so that a refusal at a later lock combination undoes just
    // those and leaves no half-grabbed key.
    int done = 0;
    for (quint16 lock : LockBits) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            c, 1, root, mods | lock, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            taken = true;
            free(error);
            break;
        }
        ++done;
    }
    if (taken) {
        for (int i = 0; i < done; ++i)
            xcb_ungrab_key(c, keycode, root, mods | LockBits[i]);
        xcb_flush(c);
        qWarning() << "[hotkey] virtual key" << virtualKey << "is held by another program";
        return false;
    }
    xcb_flush(c);
    m_keys.append({id, virtualKey, windowsModifiers(modifiers), keycode, mods});
    // Installed with the first key and kept through releaseAll(); the destructor removes it.
    if (!m_filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
    return true;
}

// Runs at aboutToQuit and again from the destructor; the empty list makes the second call do
// nothing, so the X connection is not touched then.
void GlobalHotKeys::releaseAll()
{
    if (m_keys.isEmpty())
        return;
    if (onX11()) {
        xcb_connection_t *c = QX11Info::connection();
        const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
        for (const Key &key : qAsConst(m_keys)) {
            for (quint16 lock : LockBits)
                xcb_ungrab_key(c, key.keycode, root, key.x11Modifiers | lock);
        }
        xcb_flush(c);
    }
    m_keys.clear();
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray &eventType, void *message, long *)
{
    if (eventType != "xcb_generic_event_t" || m_keys.isEmpty())
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The top bit only tells that the event came through SendEvent, so it is masked off before the
    // type is compared.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
    // Lock and mouse-button bits would spoil the exact comparison below. Ctrl with Num Lock on
    // arrives as 0x14 and becomes 0x04, the bits grab() stored for Ctrl.
    const quint16 state = press->state & ~IgnoredBits
                          & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1
                             | XCB_MOD_MASK_4);
    for (const Key &key : qAsConst(m_keys)) {
        if (key.keycode == press->detail && key.x11Modifiers == state) {
            // Ctrl+F5 gives 0x74 << 16 | 0x2, so lParam is 0x740002. Nothing reads m_keys after
            // the call, so the handler may call releaseAll() or grab().
            if (m_handler)
                m_handler(HotKeyMessage, key.id,
                          qint64(key.virtualKey) << 16 | qint64(key.winModifiers));
            // True ends the event's processing here, so Qt does not also see it as a key press.
            return true;
        }
    }
    return false;
}
