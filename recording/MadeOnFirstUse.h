// A hidden window made when something first reaches for it, not at start.
#ifndef MADEONFIRSTUSE_H
#define MADEONFIRSTUSE_H

#include <functional>
#include <utility>

template<typename T>
class MadeOnFirstUse
{
public:
    explicit MadeOnFirstUse(std::function<T *()> make)
        : m_make(std::move(make))
    {
    }
    MadeOnFirstUse(const MadeOnFirstUse &) = delete;
    MadeOnFirstUse &operator=(const MadeOnFirstUse &) = delete;

    T *get()
    {
        if (!m_made)
            m_made = m_make();
        return m_made;
    }
    T *operator->() { return get(); }
    operator T *() { return get(); }
    // For hiding and releasing: never makes the window just to put it away.
    T *ifMade() const { return m_made; }

private:
    std::function<T *()> m_make;
    T *m_made = nullptr;
};

#endif
