#ifndef GLOBALHOTKEYS_H
#define GLOBALHOTKEYS_H

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QVector>

#include <functional>

// System-wide hot keys. A key is given as a Windows virtual-key code with its modifiers;
// a press anywhere on the desktop reaches the handler as the hot-key message (786) with
// the key's id as wParam and, in lParam, the Windows modifier bits in the low word and
// the virtual-key code in the high word.
//
// Under X11 the keys are grabbed on the root window, also with Caps Lock and Num Lock
// held. On other platforms (offscreen) nothing is grabbed and grab() answers false; the
// message bus carries the same message from kova-sendmsg instead.
class GlobalHotKeys : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    enum : quint32 { HotKeyMessage = 0x0312 };
    // The Windows modifier bits of the message.
    enum : quint32 { ModAlt = 0x1, ModControl = 0x2, ModShift = 0x4, ModWin = 0x8 };
    using Handler = std::function<void(quint32 message, qint64 wParam, qint64 lParam)>;

    explicit GlobalHotKeys(Handler handler, QObject *parent = nullptr);
    ~GlobalHotKeys() override;

    // False when the key cannot be grabbed: no X display, a key the keyboard lacks, or
    // a key another program holds (logged, never fatal).
    bool grab(int id, quint32 virtualKey, Qt::KeyboardModifiers modifiers);
    void releaseAll();
    int grabbedCount() const { return m_keys.size(); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

private:
    struct Key
    {
        int id;
        quint32 virtualKey;
        quint32 winModifiers;
        quint8 keycode;
        quint16 x11Modifiers;
    };

    Handler m_handler;
    QVector<Key> m_keys;
    bool m_filtering = false;
};

// The X keysym of a Windows virtual-key code; 0 for codes without one.
quint32 keysymOfVirtualKey(quint32 virtualKey);
// The Windows modifier bits of Qt modifiers.
quint32 windowsModifiers(Qt::KeyboardModifiers modifiers);

#endif
