#pragma once
// What a window tells screen readers beyond the names of its controls: what
// its commands did and what is now in view. Commands call each other (a load
// shows cards on its way, a save jumps to the end), so what they say is
// gathered into a burst and told once, as one text, when the burst is over:
// when the outermost command ends, or, for what is said outside any command,
// once the current event is done.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace shared_ui {

class Announcer {
public:
    enum class Statuses {
        Joined, // every status of a burst is told, in order, joined by a blank
        Last,   // only the last status of a burst is told
    };

    // `told` runs once a burst is over; it takes the burst's status
    // (takeStatus) and whether the view changed (takeViewChanged) and tells
    // them. `context` runs the bursts that are the rest of an event; without
    // one, what is said outside a burst is dropped.
    Announcer(QObject* context, std::function<void()> told, Statuses statuses = Statuses::Joined);

    // One command, with the commands it calls. `view`: the burst tells what
    // is in view when it changed; the outermost burst decides.
    class Burst {
    public:
        explicit Burst(Announcer& announcer, bool view = true);
        ~Burst();
        Burst(const Burst&) = delete;
        Burst& operator=(const Burst&) = delete;

    private:
        Announcer& m_announcer;
    };

    void status(const QString& text);
    // A status told only when the user asked for this command itself (the
    // outermost burst): a language chosen while a file opens is no news.
    void ownStatus(const QString& text);
    // What is in view changed (a card shown, turned or covered).
    void changed();

    // A burst waits for the end of the current event.
    bool isPending() const { return m_pending; }
    QString takeStatus();
    bool takeViewChanged();

private:
    void endOfEvent();

    QPointer<QObject> m_context;
    std::function<void()> m_told;
    Statuses m_statuses;
    int m_depth = 0;
    bool m_pending = false;
    bool m_tellView = true;
    bool m_viewChanged = false;
    QString m_status;
};

// Tells screen readers on `control` of `window`, the way a window that opens
// dialogs needs it: a text told while a dialog or question is over the
// window waits until the window is back, and where the text took the place
// of the news that the keyboard came to a control, that news comes again
// once the text has been spoken.
class WindowAnnouncements : public QObject {
public:
    WindowAnnouncements(QWidget* window, QWidget* control);
    void tell(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tellNow(const QString& text);

    QWidget* m_window;
    QWidget* m_control;
    QString m_untold; // told while a dialog was over the window
    bool m_wasActive = false;
    // When the keyboard last came to a control of the window: news of it
    // just before a text is skipped by the reader for the text.
    qint64 m_focusCameAt = 0;
};

} // namespace shared_ui
