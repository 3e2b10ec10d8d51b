#include "shared_ui/Announcer.h"

#include "shared_ui/ScreenReader.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimer>

#include <utility>

namespace shared_ui {

Announcer::Announcer(QObject* context, std::function<void()> told, Statuses statuses)
    : m_context(context)
    , m_told(std::move(told))
    , m_statuses(statuses)
{
}

Announcer::Burst::Burst(Announcer& announcer, bool view) : m_announcer(announcer)
{
    if (m_announcer.m_depth++ == 0) {
        m_announcer.m_tellView = view;
        m_announcer.m_viewChanged = false;
        m_announcer.m_status.clear();
    }
}

Announcer::Burst::~Burst()
{
    if (--m_announcer.m_depth > 0)
        return;
    if (m_announcer.m_told)
        m_announcer.m_told();
    m_announcer.m_status.clear();
    m_announcer.m_viewChanged = false;
}

void Announcer::status(const QString& text)
{
    if (m_statuses == Statuses::Joined && !m_status.isEmpty())
        m_status += u' ' + text; // two in one burst (a remove that readmits) are both told, in order
    else
        m_status = text;
    endOfEvent();
}

void Announcer::ownStatus(const QString& text)
{
    if (m_depth == 1)
        status(text);
}

void Announcer::changed()
{
    m_viewChanged = true;
    endOfEvent();
}

QString Announcer::takeStatus()
{
    return std::exchange(m_status, QString());
}

bool Announcer::takeViewChanged()
{
    return std::exchange(m_viewChanged, false) && m_tellView;
}

void Announcer::endOfEvent()
{
    if (m_depth > 0 || m_pending || !m_context)
        return;
    m_pending = true;
    m_tellView = true;
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_pending = false;
            if (m_told)
                m_told();
            m_viewChanged = false;
        },
        Qt::QueuedConnection);
}

// ---- WindowAnnouncements ----

WindowAnnouncements::WindowAnnouncements(QWidget* window, QWidget* control)
    : QObject(window)
    , m_window(window)
    , m_control(control)
{
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == m_window)
            m_focusCameAt = QDateTime::currentMSecsSinceEpoch();
    });
}

void WindowAnnouncements::tell(const QString& text)
{
    // No focus event back to the control at once: Orca would skip the text
    // for the more recent event. Where the keyboard stayed in its control,
    // Orca takes the control back by itself, silently, at the next caret move.
    if (m_window->isActiveWindow()) {
        tellNow(text);
        return;
    }
    // A dialog or question just closed, and the window is not yet back: told
    // when it is. Before the window was ever active (a file named on the
    // command line) the reader first meets the window and the control, as it
    // should: it has not lost them.
    if (m_wasActive)
        m_untold = text;
}

void WindowAnnouncements::tellNow(const QString& text)
{
    announce(m_control, text);
    // The same burst of events: the command that tells moved the keyboard.
    if (QDateTime::currentMSecsSinceEpoch() - std::exchange(m_focusCameAt, 0) > 250)
        return;
    // Orca took the text in place of the news that the keyboard came to a
    // control, and does not follow the caret there until it hears that news:
    // it comes again once the text is spoken (at a reader's usual pace).
    QPointer<QWidget> typing = QApplication::focusWidget();
    if (!typing)
        return;
    const int spoken = 1200 + 60 * int(text.size());
    QTimer::singleShot(spoken, this, [this, typing] {
        if (typing && typing == QApplication::focusWidget() && m_window->isActiveWindow()) {
            QAccessibleEvent event(typing, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    });
}

bool WindowAnnouncements::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::ActivationChange || !m_window->isActiveWindow())
        return false;
    m_wasActive = true;
    if (m_untold.isEmpty())
        return false;
    // After the news of the control that takes the keyboard back, which would otherwise come last.
    QTimer::singleShot(0, this, [this] {
        const QString text = std::exchange(m_untold, QString());
        if (!text.isEmpty() && m_window->isActiveWindow()) {
            m_focusCameAt = QDateTime::currentMSecsSinceEpoch(); // the window's return is news as well
            tellNow(text);
        } else {
            m_untold = text;
        }
    });
    return false;
}

} // namespace shared_ui
