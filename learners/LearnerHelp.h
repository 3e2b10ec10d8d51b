#pragma once
// The help frame of the learner windows: its texts Label2(0..5), of which
// four read the same in both windows, and showing or hiding it.

#include <QList>
#include <QString>

class QMenu;
class QWidget;

namespace learners {

struct HelpTextRow {
    int top;    // twips inside the frame
    int height; // twips
    QString text;
};

// The texts both windows share.
QString helpOnPointing();  // Label2(0): hints under the pointer
QString helpInShort();     // Label2(1): next, arrows, remove, all
QString helpTextButton();  // Label2(3): hint fields, loading, web, first and last
QString helpHelpAndExit(); // Label2(5): the ? and X buttons
// Label2(6), after those of the frame: the keys of the keyboard; `spaceDoes`
// says what holding Space does in the window ("zeigt die Rückseite der Karte").
QString helpKeyboard(const QString& spaceDoes);

// Makes Label2(i) inside `frame` for each row.
void buildHelpTexts(QWidget* frame, const QList<HelpTextRow>& rows);

// Lines at the end of `menu` that name keys of the keyboard: each row's text,
// and its key where a menu shows a shortcut. They are hints, not commands.
struct KeyHintRow {
    QString name; // objectName of the entry
    QString text;
    QString key;
};
void addKeyHints(QMenu* menu, const QString& separatorName, const QList<KeyHintRow>& rows);
// The hints on Tab, Space and Enter both windows give in their Info menu.
QList<KeyHintRow> buttonKeyHints();

// Shows the hidden frame at its place (twips) above everything, or hides it.
void toggleHelpFrame(QWidget* frame, int leftTwips, int topTwips);
// Puts the shown frame above everything again. Its lower edge covers or
// clears every button: a button mostly under it is hidden with it, one it
// barely touches lies above it, so none is cut in two.
void raiseHelpFrame(QWidget* frame);

} // namespace learners
