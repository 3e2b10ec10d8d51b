/*
 * Supplies the help texts the learner windows share and the helpers that place them.
 * buildHelpTexts turns rows into labels inside the help frame, and addKeyHints appends disabled
 * menu lines that name keys. toggleHelpFrame and raiseHelpFrame show or hide the frame and settle
 * the buttons along its edge. Masks set on buttons stay until a later raiseHelpFrame call finds
 * the frame hidden and clears them.
 */
#include "learners/LearnerHelp.h"

#include "platform/Twips.h"
#include "shared_ui/WindowKit.h"

#include <QAbstractButton>
#include <QAction>
#include <QRegion>
#include <QMenu>
#include <QWidget>

namespace learners {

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

QString helpKeyboard(const QString& spaceDoes)
{
    // spaceDoes fills %1 right after "gedrückt halten", so it is a verb phrase, such as the
    // header's example.
    return QStringLiteral(
               "Tastatur: Die Leertaste gedrückt halten %1, solange sie gehalten wird (wenn die Karte blau umrahmt "
               "ist). Die Tabulatortaste wählt der Reihe nach jede Taste, die Leertaste oder die Eingabetaste "
               "drückt sie.")
        .arg(spaceDoes);
}

void addKeyHints(QMenu* menu, const QString& separatorName, const QList<KeyHintRow>& rows)
{
    menu->addSeparator()->setObjectName(separatorName);
    for (const KeyHintRow& row : rows) {
        // The key stands where a shortcut would, without being one: Space and
        // Tab keep their work in the window.
        QAction* a = menu->addAction(row.text + u'\t' + row.key);
        a->setObjectName(row.name);
        // Disabled, so choosing the line runs nothing.
        a->setEnabled(false);
    }
}

QList<KeyHintRow> buttonKeyHints()
{
    return {
        {QStringLiteral("mnu_Taste_waehlen"), QStringLiteral("Nächste Taste wählen"), QStringLiteral("Tab")},
        {QStringLiteral("mnu_Taste_druecken"), QStringLiteral("Gewählte Taste drücken"),
         QStringLiteral("Leertaste / Eingabe")},
    };
}

void buildHelpTexts(QWidget* frame, const QList<HelpTextRow>& rows)
{
    shared_ui::TextLook look;
    look.points = 12;
    // Each label starts 240 twips from the frame's left and is 13455 twips wide; its top and
    // height come from its row, and row i is named Label2 with index i.
    for (int i = 0; i < rows.size(); ++i)
        shared_ui::makeLabel(frame, shared_ui::indexedName(QStringLiteral("Label2"), i),
                             {240, rows[i].top, 13455, rows[i].height}, rows[i].text, look);
}

void toggleHelpFrame(QWidget* frame, int leftTwips, int topTwips)
{
    // Flips visibility. The move happens in both cases, so a hidden frame already sits at its
    // shown place.
    frame->setVisible(frame->isHidden());
    frame->move(platform::twips(leftTwips), platform::twips(topTwips));
    raiseHelpFrame(frame);
}

void raiseHelpFrame(QWidget* frame)
{
    QWidget* parent = frame->parentWidget();
    if (!parent)
        return;
    const bool shown = !frame->isHidden();
    if (shown)
        frame->raise();
    // What the window draws around the card comes and goes with the frame.
    parent->update();
    const QRect edge = frame->geometry();
    // Only buttons that are direct children of the frame's parent are weighed.
    for (auto* button : parent->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = button->geometry();
        const QRect under = g & edge;
        // A button fully under the frame needs no mask, because the raised frame already hides it.
        if (!shown || under.isEmpty() || under == g) {
            button->clearMask();
            continue;
        }
        // Example: a 100x40 button with 100x25 under the frame gives 2*2500 = 5000 > 4000, so it
        // is masked.
        if (2 * under.width() * under.height() > g.width() * g.height()) {
            // Mostly covered: the rest goes under the frame too, neither seen
            // nor pressed, until the frame is hidden.
            button->setMask(QRegion(under.translated(-g.topLeft())));
        } else {
            // Barely touched: it stays whole and reachable above the frame's edge.
            button->clearMask();
            // The same button with 100x15 under the frame gives 3000, which is not above 4000, so
            // it ends up here.
            button->raise();
        }
    }
}

} // namespace learners
