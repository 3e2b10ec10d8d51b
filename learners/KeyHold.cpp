#include "learners/KeyHold.h"

namespace learners {

KeyHold::KeyHold(std::function<void()> down, std::function<void()> up)
    : m_down(std::move(down))
    , m_up(std::move(up))
{
}

void KeyHold::press(bool autoRepeat)
{
    // A press right after a release is the second half of a repeat: the key
    // is still down. A repeated press, or one while held, keeps what is shown.
    m_releasePending = false;
    if (autoRepeat || m_held)
        return;
    m_held = true;
    if (m_down)
        m_down();
}

bool KeyHold::release(bool autoRepeat)
{
    if (autoRepeat || !m_held)
        return false;
    m_releasePending = true;
    return true;
}

void KeyHold::settle()
{
    if (!m_releasePending)
        return;
    m_releasePending = false;
    m_held = false;
    if (m_up)
        m_up();
}

void KeyHold::cancel()
{
    if (!m_held)
        return;
    m_releasePending = true;
    settle();
}

} // namespace learners
