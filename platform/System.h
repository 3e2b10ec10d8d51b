#pragma once
// Small system services: screen-wide pointer, ending the process, opening a
// web address (never through a shell), clipboard text, modal showing.

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace platform {

// The screen-wide pointer: one override at most, never a growing stack.
struct ScreenPointer {
    static void hourglass();
    static void normal();
    static bool isHourglass();
};

// Ends the program at once. Tests replace the action.
void endProcess();
void setEndProcessHandler(std::function<void()> handler); // empty: the real one

// Hands the address to the default browser; false when it could not: no
// browser to start, or an address that is not a web, mail or file address.
// Tests record instead.
bool openUrl(const QString& address);
void setOpenUrlHandler(std::function<void(const QString&)> handler); // takes every address; empty: the real one
// A test's browser that may fail: it returns whether it took the address.
void setBrowserHandler(std::function<bool(const QString&)> handler); // empty: the real one

QString clipboardText();
void setClipboardText(const QString& text);

// Shows a dialog modally and returns QDialog::exec()'s result. Every window
// shows its modal windows through here, so a test can drive them.
int runModal(QDialog* dialog);
namespace ModalTest {
// The next modal dialog calls `driver` once it is shown and its loop runs;
// the driver clicks and types, and must close the dialog. A dialog shown
// while tests are enabled with no driver queued is rejected at once.
void enable();
void queueDriver(std::function<void(QDialog*)> driver);
int shownCount();
void reset();
} // namespace ModalTest

} // namespace platform
