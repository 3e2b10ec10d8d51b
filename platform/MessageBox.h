#pragma once
// Modal message boxes with the exact text, title, buttons, icon and default
// button the windows ask for. Tests queue answers and read back every box.

#include <QList>
#include <QString>

class QWidget;

namespace platform {

enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct MessageBoxRecord {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1; // 1-based, in the order of the buttons
    MsgAnswer answer = MsgAnswer::Ok;
};

// defaultButton is 1-based. The title defaults to the application name. The
// text can be selected with the mouse and copied (an address, a path).
MsgAnswer messageBox(QWidget* parent, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                     MsgIcon icon = MsgIcon::None, const QString& title = QString(),
                     int defaultButton = 1);

// Gives a window without caption or with a thin one (a message box, the exit
// question) a border of its own: raised, with a dark outer line. Without a
// window manager nothing else draws one, and the window would blend into the
// one below it. Twice equals once.
void addDialogBorder(QWidget* window);
bool hasDialogBorder(const QWidget* window);

namespace MessageBoxTest {
// Once enabled, no box is shown: each call records itself and takes the next
// queued answer, or its default button when none is queued.
void enable();
void queueAnswer(MsgAnswer answer);
QList<MessageBoxRecord> shown();
void reset(); // forget records and queued answers, back to real boxes
} // namespace MessageBoxTest

} // namespace platform
