#include "learn/KeyHold.h"

namespace learn {

KeyHold::KeyHold(std::function<void()> down, std::function<void()> up)
    : m_down(std::move(down))
    , m_up(std::move(up))
{
}

void KeyHold::press(bool autoRepeat)
{
    // A repeated press, or one while held (a platform that does not mark its
    // repeats), keeps what is shown.
    if (autoRepeat || m_held)
        return;
    m_held = true;
    if (m_down)
        m_down();
}

void KeyHold::release(bool autoRepeat)
{
    if (autoRepeat || !m_held)
        return;
    m_held = false;
    if (m_up)
        m_up();
}

void KeyHold::cancel()
{
    release(false);
}

} // namespace learn
