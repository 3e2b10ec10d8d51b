#pragma once
// A learner at the keyboard: keys go to the control that has the keyboard, as
// the system delivers them, with key auto-repeat where a key is held; and a
// recorder of what screen readers are told.

#include "shared_ui/ScreenReader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testutil {

inline QWidget* keyboardOwner()
{
    return QApplication::focusWidget();
}

inline QString keyboardOwnerName()
{
    QWidget* w = keyboardOwner();
    return w ? w->objectName() : QStringLiteral("<nobody>");
}

// One press or release of `key` at the control that has the keyboard.
inline void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat = false)
{
    QWidget* to = keyboardOwner();
    QVERIFY2(to, "no control has the keyboard");
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ")
                         : (key == Qt::Key_Return || key == Qt::Key_Enter) ? QStringLiteral("\r")
                                                                            : QString();
    QKeyEvent e(type, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(to, &e);
}

inline void press(Qt::Key key) { sendKey(QEvent::KeyPress, key); }
// A release takes effect a moment later (a repeat's press may still follow):
// the learner's finger is off the key for longer than that.
inline void release(Qt::Key key)
{
    sendKey(QEvent::KeyRelease, key);
    QTest::qWait(100);
}
inline void tap(Qt::Key key)
{
    press(key);
    release(key);
}

// What a held key sends on X11 while it repeats: a release and a press at
// once, marked as repeats or, where the toolkit cannot tell, not marked.
inline void repeat(Qt::Key key, bool marked = true)
{
    sendKey(QEvent::KeyRelease, key, marked);
    sendKey(QEvent::KeyPress, key, marked);
}

// Tab, as the learner presses it, at the control with the keyboard.
inline void tab(bool back = false)
{
    QWidget* to = keyboardOwner();
    QVERIFY2(to, "no control has the keyboard");
    QTest::keyClick(to, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
}

// Presses Tab until the keyboard is back on `start` (40 presses at most) and
// returns the names of the controls it passed, in order; "<not back>" ends
// the list when it never came back.
inline QStringList tabRound(QWidget* start)
{
    QStringList visited;
    for (int i = 0; i < 40; ++i) {
        tab();
        if (keyboardOwner() == start)
            return visited;
        visited << keyboardOwnerName();
    }
    return visited << QStringLiteral("<not back>");
}

// Records what screen readers are told while it lives.
class ScreenReaderLog {
public:
    ScreenReaderLog()
    {
        shared_ui::ScreenReaderTest::reset();
        shared_ui::ScreenReaderTest::enable();
    }
    ~ScreenReaderLog() { shared_ui::ScreenReaderTest::reset(); }
    ScreenReaderLog(const ScreenReaderLog&) = delete;
    ScreenReaderLog& operator=(const ScreenReaderLog&) = delete;

    QStringList texts() const
    {
        QStringList out;
        for (const auto& t : shared_ui::ScreenReaderTest::told())
            out << t.text;
        return out;
    }
    QStringList controls() const
    {
        QStringList out;
        for (const auto& t : shared_ui::ScreenReaderTest::told())
            out << t.control;
        return out;
    }
    void clear()
    {
        shared_ui::ScreenReaderTest::reset();
        shared_ui::ScreenReaderTest::enable();
    }
};

} // namespace testutil
