#pragma once
// What the learners' windows tell screen readers beyond the names of their
// controls: a text that changed out of the reader's sight, and labels that are
// read as a name with a value (a counter "Rest" with its number).

#include <QList>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace shared_ui {

// Tells screen readers `text` on `control`: it becomes the control's
// description, and readers hear of the change even when the same text comes
// again (the same card shown twice).
void announce(QWidget* control, const QString& text);

// From now on `control` (a label or a text box) is read by `name`, as text
// that cannot be edited, and its text is its value.
void readAsNamedValue(QWidget* control, const QString& name);

// From now on menu entries with a shortcut are read with it ("Hilfe, Ctrl+H").
void readMenuShortcuts();

// From now on `button` is read as a toggle (a check box), checked while `on`;
// later calls tell readers of a change. Its look stays as it is.
void readAsToggle(QAbstractButton* button, bool on);

// Sets the text of a label made with readAsNamedValue, telling readers of the
// new value; any other label just takes the text.
void setValueText(QLabel* label, const QString& text);

// Tests read back what announce told, in order (the accessibility events
// themselves reach only a running screen reader).
namespace ScreenReaderTest {
struct Told {
    QString control; // objectName
    QString text;
};
void enable();
QList<Told> told();
void reset(); // forget, and stop recording
} // namespace ScreenReaderTest

} // namespace shared_ui
