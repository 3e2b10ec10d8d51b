/*
 * Returns the help texts both learner windows share, builds the help frame's labels from a row
 * table, and shows or hides that frame.
 */
#include "learn/LearnerHelp.h"

#include "platform/Twips.h"
#include "shared_ui/WindowKit.h"

#include <QWidget>

namespace learn {

QString helpOnPointing()
{
    return QStringLiteral("Hilfen gibt es zu jeder Taste indem man mit der Maus darüber fährt ohne zu drücken. ");
}

QString helpInShort()
{
    return QStringLiteral(
        "Kurz: Mit \"nächste\" kann man die nächste Vokabel (per Zufallsfaktor) auswähloen mit den gelben Pfeilen "
        "rauf und runter der Reihe nach. \"raus\" nimmt die angezeigte Vokabel für den Durchgang raus und \"alle\" "
        "lässt wieder alle Vokabeln zu.");
}

QString helpTextButton()
{
    return QStringLiteral(
        "\"Text\" schaltet lediglich die kleinen Infofelder ab, die als zusätzliche Hilfe dienen. Die Fenstertaste "
        "daneben und die der Kopfbalken dienen als Schaltfläche zum Holen neuer Vokabeln von der Festplatte. Der "
        "Globus bezieht sich auf Webseiten. Links sind die Tasten für die erste und die letzte Vokabel, bzw. Anfang "
        "und Ende.");
}

QString helpHelpAndExit()
{
    return QStringLiteral(
        "Die ?-Taste ruft diese Hilfe auf und die X-Taste verlässt das Programm. Die Funktionen sind aber auch über "
        "die Menüleiste möglich. ");
}

// Every label gets left 240 and width 13455 twips, with its top and height taken from its row, and
// a 12-point look that is otherwise default. Label2(i) follows the row's index, so an empty list
// makes no labels.
void buildHelpTexts(QWidget* frame, const QList<HelpTextRow>& rows)
{
    shared_ui::TextLook look;
    look.points = 12;
    for (int i = 0; i < rows.size(); ++i)
        shared_ui::makeLabel(frame, shared_ui::indexedName(QStringLiteral("Label2"), i),
                             {240, rows[i].top, 13455, rows[i].height}, rows[i].text, look);
}

// The frame's visibility flips, but it is moved to the given place on every call, whether it shows
// or hides. raise() then puts it above its sibling controls.
void toggleHelpFrame(QWidget* frame, int leftTwips, int topTwips)
{
    frame->setVisible(frame->isHidden());
    frame->move(platform::twips(leftTwips), platform::twips(topTwips));
    frame->raise();
}

} // namespace learn
