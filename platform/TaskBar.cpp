/*
 * Sets the X11 window manager hint that keeps a window out of the task bar, using the xcb
 * connection Qt already holds. The code is built only when xcb is available; otherwise a stub
 * reports false. Each call looks up both atom names, appends the skip atom to the window's state
 * property, and flushes so the request reaches the server before the window is mapped.
 */
#include "platform/TaskBar.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(VOKABEL_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#define VOKABEL_TASKBAR_X11 1
#endif
#endif

namespace platform {

#if defined(VOKABEL_TASKBAR_X11)

namespace {

// Passes 0 as only_if_exists, so the server creates the atom if it is missing. The call blocks for
// the reply. A failed request gives XCB_ATOM_NONE, and the caller then sets no hint. The reply is
// allocated by xcb, hence the free.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

bool keepOutOfTaskBar(QWidget* window)
{
    // A non-X11 platform, such as offscreen test runs, or a missing application gives no native
    // interface, and the call reports false.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection())
        return false;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skip = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return false;
    // Appended: Qt merges its own states into what it finds when it maps the window.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), state, XCB_ATOM_ATOM, 32, 1,
                        &skip);
    xcb_flush(c);
    return true;
}

#else

bool keepOutOfTaskBar(QWidget*)
{
    return false;
}

#endif

} // namespace platform
