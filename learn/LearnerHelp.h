#pragma once
// The help frame of the learner windows: its texts Label2(0..5), of which
// four read the same in both windows, and showing or hiding it.

#include <QList>
#include <QString>

class QWidget;

namespace learn {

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

// Makes Label2(i) inside `frame` for each row.
void buildHelpTexts(QWidget* frame, const QList<HelpTextRow>& rows);

// Shows the hidden frame at its place (twips) above everything, or hides it.
void toggleHelpFrame(QWidget* frame, int leftTwips, int topTwips);

} // namespace learn
