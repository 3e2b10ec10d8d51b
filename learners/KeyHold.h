#pragma once
// A key held down to show something only for as long as it is held: the other
// face of the card, the side under a cover. Key auto-repeat sends the key again
// and again while it is held; only the first press and the last release count,
// so what it shows never flickers. On X11 a repeat arrives as a release and a
// press at the same moment, and not every one is marked as a repeat: a release
// therefore takes effect only when settle() comes and no press came first.

#include <functional>

namespace learners {

class KeyHold {
public:
    KeyHold(std::function<void()> down, std::function<void()> up);

    // A press or release of the key, as the window receives it.
    void press(bool autoRepeat);
    // Returns true when the release waits for settle(): the window calls it a
    // moment later, after any press of a repeat that is on its way.
    bool release(bool autoRepeat);
    void settle();
    // The window lost the keyboard while the key was down: its release will
    // never arrive here, so the hold ends now.
    void cancel();

    bool isHeld() const { return m_held; }

private:
    std::function<void()> m_down;
    std::function<void()> m_up;
    bool m_held = false;
    bool m_releasePending = false;
};

} // namespace learners
