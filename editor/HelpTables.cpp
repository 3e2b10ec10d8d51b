/*
 * Holds the layouts of the editor's three help windows: their titles, sizes and control rows, and
 * the pictures of their buttons for the normal and pressed looks. The row and look lists are
 * function-local statics, built on the first call and returned by reference for the rest of the
 * run. Some are built in a lambda because rows are appended in loops or changed after the list is
 * written. Small helpers give the texts their looks and the pictures their resource paths.
 */
#include "editor/HelpTables.h"

#include "platform/Fonts.h"

namespace editor {

using shared_ui::ControlRow;
using shared_ui::LookRow;
using shared_ui::Place;
using shared_ui::TextLook;
using shared_ui::indexedName;
using shared_ui::textLook;
using K = shared_ui::ControlKind;

namespace {

// The row flag for controls that start hidden.
constexpr shared_ui::RowFlags Hidden = shared_ui::RowFlag::Hidden;

// Bold text without wrapping, for one-line titles.
TextLook heading(double points)
{
    TextLook l = textLook(points, true);
    l.wordWrap = false;
    return l;
}

// Plain 9.75-point text in textLook's default look.
TextLook paragraph() { return textLook(9.75); }

// The long explanations stand on white, like a page of the manual.
TextLook page() { return shared_ui::boxed(textLook(9.75)); }

// Centred text of the given size and weight, kept on one line.
TextLook centred(double points, bool bold)
{
    TextLook l = textLook(points, bold, Qt::AlignCenter);
    l.wordWrap = false;
    return l;
}

// An image row whose picture comes from the help images in the resources; for example, file
// Taste_Enter becomes :/images/help/Taste_Enter.svg. The hint is optional, and the row has no text
// or look.
ControlRow picture(const QString& name, Place place, const QString& file, const QString& hint = {})
{
    ControlRow r{K::Picture, name, place, {}, hint, {}};
    r.picture = QStringLiteral(":/images/help/") + file + QStringLiteral(".svg");
    return r;
}

// A label named from TextFeld and the index. The index only names the control, so rows may come in
// any order, as Hilfe1 gives 2, 1, 0, 4, 5, 7, 8, 6.
ControlRow text(int index, Place place, const QString& text, TextLook look)
{
    return {K::Label, indexedName(QStringLiteral("TextFeld"), index), place, text, {}, look};
}

// The OK image button of all three windows uses this name, and each looks table pairs it with
// OK_normal and OK_gedrückt.
const QString OkName = QStringLiteral("OKTaste");

} // namespace

// ---- Hilfe1 ----

const QString Hilfe1Title = QStringLiteral("Hilfe zu den Tasturtureingaben");
// Read as left, top, width and height, the rows fit inside: the heading ends at 240 + 9300 = 9540
// and the OK button at 8760 + 750 = 9510, both short of the 9750 width.
const WindowSize Hilfe1Size = {9750, 6600};

// Rows of the keyboard help: each key picture stands beside an arrow picture and a short label on
// the same band, followed by three boxed paragraphs and the OK button.
const QList<ControlRow>& hilfe1Controls()
{
    static const QList<ControlRow> rows = {
        {K::Label, "Label1", {240, 150, 9300, 360}, QStringLiteral(
            "Navigation innerhalb der Eingabefelder und von Vokabel zu Vokabel."), {}, heading(12)},
        // From field to field: Enter.
        picture("Image7", {360, 690, 540, 660}, "Taste_Enter", QStringLiteral("Wandere durch die Eingabefelder")),
        picture("Image8", {1080, 720, 420, 600}, "Pfeil_unten", QStringLiteral("Nächstes Feld")),
        text(2, {1620, 870, 2850, 330}, QStringLiteral("Von Feld zu Feld wechseln"), paragraph()),
        // One card on and back.
        picture("Image1", {360, 1560, 1410, 660}, "Taste_Shift_Enter",
                QStringLiteral("Eine Vokabel weiterscheilten (Navigation)")),
        picture("Image6", {1890, 1680, 600, 420}, "Pfeil_rechts", QStringLiteral("Vokabel vor (Navigation)")),
        text(1, {2610, 1740, 1950, 330}, QStringLiteral("Eine Vokabel weiter"), paragraph()),
        picture("Image2", {360, 2400, 1260, 660}, "Taste_Alt_Enter",
                QStringLiteral("Eine Vokabel zurückschalten (Navigation)")),
        picture("Image5", {1890, 2520, 600, 420}, "Pfeil_links", QStringLiteral("Vokabel zurück")),
        text(0, {2610, 2580, 1950, 330}, QStringLiteral("Eine Vokabel zurück"), paragraph()),
        // A new line inside a field.
        picture("Image3", {4950, 690, 1320, 660}, "Taste_Strg_Enter", QStringLiteral("Neue Zeile im Feld")),
        picture("Image11", {6390, 720, 420, 600}, "Pfeil_unten", QStringLiteral("Neue Zeile im Feld")),
        text(4, {6930, 750, 2640, 600}, QStringLiteral("Innerhalb eines Feld eine neue Zeile (Umbruch)"), paragraph()),
        picture("Image4", {4950, 1560, 1500, 660}, "Taste_At", QStringLiteral("Neue Zeile im Feld")),
        text(5, {6600, 1500, 2970, 840},
             QStringLiteral("oder ein @-Zeichen einfügen das vom Trainer zur Trennung erkannt wird"), paragraph()),
        text(7, {240, 3360, 9300, 900}, QStringLiteral(
            "Das Programm wurde so gestaltet, dass man schnell weiter kommt und schnell Vokabeln "
            "eintippen kann. Man kann zwar mit der Maus ins Feld klicken, doch das ist umständlich "
            "und kostet Zeit. Besser sind diese Tastenkombinationen, die, wenn sie beherrscht "
            "werden, ein schnelles Eingeben vereinfacht."), page()),
        text(8, {240, 4380, 9300, 660}, QStringLiteral(
            "Wichtig ist nur, dass man am Ende eine Vokabel weiterschaltet, da erst dann die letzte "
            "Eingabe in die Datei geschrieben wird. Speichert man ohne diesen Schritt geht die "
            "letzte Vokabel verloren."), page()),
        text(6, {240, 5160, 8340, 1170}, QStringLiteral(
            "Die Schrift ist im Programm auf Arial eingestellt, denn diese "
            "Standard-Helvetica-Schrift ist auf jedem Rechner vorhanden und Unveränderlichkeit ist "
            "wichtig. Dazu hat diese Schrift alle Sonderzeichen die man sich nur denken kann. Wer "
            "auf seiner Tastatur Zeichen dieses Fonts als neue Belegung einfügen kann ist gut dran. "), page()),
        {K::ImageButton, OkName, {8760, 5460, 750, 750}, {}, {}, {}},
    };
    // Built once; later calls return the same list.
    return rows;
}

// ---- Hilfe2 ----

const QString Hilfe2Title = QStringLiteral("Hilfe zu den Sonderzeichen");
// The OK button ends at 6600 + 750 = 7350, inside the 7650 height.
const WindowSize Hilfe2Size = {12450, 7650};

// Names of controls, in this order; Schrift and Zeichnung are rows built in hilfe2Controls.
const QStringList Hilfe2ReadingControls = {QStringLiteral("Schrift"), QStringLiteral("TextFeld(0)"),
                                           QStringLiteral("TextFeld(1)"), QStringLiteral("TextFeld(7)"),
                                           QStringLiteral("Zeichnung")};
const QString Hilfe2SmileControl = OkName;
const QString Hilfe2WinkControl = QStringLiteral("Drehen");

// Rows of the phonetic-keyboard help. Bild1 to Bild3 and Schrift share one place, as do the three
// portraits and Zeichnung; in each stack, every row but Schrift or Zeichnung carries the Hidden
// flag.
const QList<ControlRow>& hilfe2Controls()
{
    // The keyboard pictures are drawn when the window opens, from the font's key table.
    static const QList<ControlRow> rows = [] {
        // picture() takes no flags, so the portraits are built visible here and hidden by the loop
        // below.
        QList<ControlRow> r = {
            {K::Label, "Label1", {240, 150, 9720, 360}, QStringLiteral(
                "Umschalten (Drehschalter) um die Belegung der Lautschriftzeichen zu sehen."), {}, heading(11)},
            {K::Picture, "Bild1", {240, 570, 9720, 3750}, {}, {}, {}, Hidden},
            {K::Picture, "Bild2", {240, 570, 9720, 3750}, {}, {}, {}, Hidden},
            {K::Picture, "Bild3", {240, 570, 9720, 3750}, {}, {}, {}, Hidden},
            {K::Picture, "Schrift", {240, 570, 9720, 3750}, {}, {}, {}},
            picture("Portrait1", {10275, 570, 1800, 2250}, "Portrait1"),
            picture("Portrait2", {10275, 570, 1800, 2250}, "Portrait2"),
            picture("Portrait3", {10275, 570, 1800, 2250}, "Portrait3"),
            {K::Picture, "Zeichnung", {10275, 570, 1800, 2250}, {}, {}, {}},
            {K::ImageButton, "Drehen", {10800, 2970, 750, 750}, {}, {}, {}},
            {K::Label, "Label2", {10080, 3780, 2190, 390}, QStringLiteral("Mit und ohne Umschaltung anschauen"), {},
             centred(12, true)},
            text(7, {240, 4470, 9720, 1560}, QStringLiteral(
                "Die Tastaturbelegung für das Lautschriftfeld mit der Lautschrift \"Lautschrift Tarmelos "
                "2\", die, wenn sie installiert wurde, eine Hilfe für die Aussprache ist. Die Zeichen "
                "sind so von mir geschaffen, bzw. nachempfunden worden, dass man allen Lehrbüchern "
                "europäischer Sprachen gerecht werden kann. Ansonsten kann man sich ähnliche Zeichnen "
                "aussuchen. Je Sprache werden ja nich alle gebraucht. Die Kleinbuchsten sind bis auf q "
                "und c anders belegt. Die neubelegten Tasten sind rot markiert. Oben die Tasten und ihre "
                "Änderung (rot) und unten was im Aussprachefeld erscheint. Grün sind Umschalttasten. "), page()),
            text(0, {240, 6150, 4770, 1290}, QStringLiteral(
                "Mit der Drehtaste zwischen den Ansichten wechseln. Rot: Tasten verändern sich in der "
                "Lautschrift. Oben Normal, unten im Lautschriftfeld. Das gilt für Lautschrift Tarmelos "
                "2. Schrift 1 (alt) gilt nur noch in alten Vokabeldateien. "), page()),
            text(1, {5190, 6150, 4770, 1290}, QStringLiteral(
                "Mit den Tasten ^, ´,` und auch AltGr können andere Zeichen erzeugt weden, dei teils "
                "auch anders belegt sind, wenn man ins Lautschriftfeld schaut und die Lautschrift auch "
                "vorher installiert wurde. "), page()),
            {K::PushButton, "Command1", {10275, 4620, 1800, 510}, QStringLiteral("Teil 2"), {}, textLook(9.75, true)},
            {K::ImageButton, OkName, {10800, 6600, 750, 750}, {}, {}, {}},
        };
        // The three moods of the portrait wait hidden; Zeichnung shows one of them.
        for (ControlRow& row : r)
            if (row.name.startsWith(QLatin1String("Portrait")))
                row.flags = Hidden;
        // The loop matches by name prefix, so every row whose name starts with Portrait is hidden,
        // while Zeichnung is not.
        return r;
    }();
    return rows;
}

// Pairs each stacked keyboard picture, Bild1 to Bild3, with a caption; Schrift is not among them.
const QList<KeyView>& hilfe2Views()
{
    static const QList<KeyView> views = {
        {QStringLiteral("Bild1"), QStringLiteral("Kleinbuchstaben")},
        {QStringLiteral("Bild2"), QStringLiteral("Großbuchstaben")},
        {QStringLiteral("Bild3"), QStringLiteral("Sonderzeichen")},
    };
    return views;
}

// ---- Hilfe3 ----

const QString Hilfe3Title = QStringLiteral("Hilfe zum Gebrauch von Lautschriftzeichen");
// The frames span 240 to 240 + 11370 = 11610, leaving 240 on the right of the 11850 width.
const WindowSize Hilfe3Size = {11850, 8580};

const QList<ControlRow>& hilfe3Controls()
{
    // Rows of the phonetic help per language: a heading, a row of example buttons, two framed rows
    // of character buttons, explanations and OK.
    static const QList<ControlRow> rows = [] {
        QList<ControlRow> r = {
            {K::Label, "Label1", {240, 150, 8400, 360}, QStringLiteral(
                "LAUTSCHIRFT (Hilfe zum schnellen erlernen je Spache)"), {}, heading(12)},
        };
        // Hints for the example buttons by index; the first five are empty. hints[i] is read for
        // each i below ExampleCount, so ExampleCount must not exceed the eight entries here.
        const QStringList hints = {{}, {}, {}, {}, {}, QStringLiteral("Portugisisch"), QStringLiteral("Schwedisch"),
                                   QStringLiteral("Dänisch")};
        // Button i stands at 240 + i × 870, giving 240, 1110, 1980 and so on; each is 750 wide,
        // leaving 120 between buttons.
        for (int i = 0; i < ExampleCount; ++i)
            r.append({K::ImageButton, indexedName(QStringLiteral("Beispiel"), i), {240 + i * 870, 600, 750, 750}, {},
                      hints[i], {}});

        // The first frame spans 1500 to 2520 in height and holds the typed-letter buttons, placed
        // at 1890 with a height of 480.
        r.append({K::Frame, indexedName(QStringLiteral("Frame1"), 0), {240, 1500, 11370, 1020},
                  QStringLiteral(" Zu tippender Name im Aussprachefeld (Lautschrift) "), {}, {}});
        // The look of the typed letters: 12-point Arial Narrow, centred on white.
        TextLook key = textLook(12, false, Qt::AlignCenter);
        key.family = QStringLiteral("Arial Narrow");
        key.background = Qt::white;
        // Button k stands at 405 + k × 390 and is 390 wide, so the buttons touch at 405, 795, 1185
        // and so on; each starts with a single space as its text.
        for (int k = 0; k < PairCount; ++k)
            r.append({K::PushButton, indexedName(QStringLiteral("Zeichen_normal"), k), {405 + k * 390, 1890, 390, 480},
                      QStringLiteral(" "), {}, key});

        // The second frame, from 2640 to 3750, holds the phonetic buttons, placed at 3030 with a
        // height of 570.
        r.append({K::Frame, indexedName(QStringLiteral("Frame1"), 1), {240, 2640, 11370, 1110},
                  QStringLiteral("  Das zu erlangende Sonderzeichen in dieser Sprache "), {}, {}});
        // A copy of the key look, so it stays centred on white, but in the phonetic font at 14.25
        // points.
        TextLook sign = key;
        sign.family = platform::PhoneticFontName;
        sign.points = 14.25;
        // Uses the same columns as Zeichen_normal, so each phonetic button sits under the typed
        // letter with the same k.
        for (int k = 0; k < PairCount; ++k)
            r.append({K::PushButton, indexedName(QStringLiteral("Zeichen_Lautschrift"), k),
                      {405 + k * 390, 3030, 390, 570}, QStringLiteral(" "), {}, sign});

        // The closing rows: a hint on clicking the fields, two boxed columns 5610 wide side by
        // side, a full-width note on the two font versions, and OK.
        r += {
            {K::Label, "Label2", {240, 3870, 11370, 780}, QStringLiteral(
                "Um sich Zeichen besonders zu merken kann man während des Anschauens durch Klick (oben "
                "oder unten) die Farbe des Feldes verändern. Die Zeichen hier sind Vorschläge. Man kann "
                "das ü statt mit y auch als ü schreiben, obwohl das in der Lautschrfit nicht üblich ist."), {}, paragraph()},
            text(6, {240, 4740, 5610, 2430}, QStringLiteral(
                "Die Lautschriftzeichen sind Vorschläge. So unterscheiden manche Bücher im Spanischen "
                "zwischen eine o wie in Ofen und dem in Offen. Doch diese Feinheiten gibt es im "
                "Spanischen an sich nicht und sind nur durch die Nachbarlaute bedingt leicht verändert. "
                "Im Englischen braucht man aber den Unterschied. Auch mag es Zeichen geben die man für "
                "ein nicht vorhandenes Symbol nutzen kann. Der weiche Th-Laut im Englischen wird im "
                "Spanischen oft als d mit Stich geschrieben, wo es auch ein weiches B (w-artig) gibt, "
                "das mit b und Strich geschreiben wird. Wie man das dann löst muss man sich überlegen. "), page()),
            text(7, {6000, 4740, 5610, 2430}, QStringLiteral(
                "Im Englischen gibt es die A-Laut der wie ein v auf dem Kopf geschrieben wird und dann "
                "eines wie in \"a\". Aber auch ein dritter laut, der etwas anders geschriebenn wird, das "
                "a in father. Doch im Amerikanischen gibt es den Unterschied nicht, aber dort wird das "
                "v-A als o wie in Offen gesprochen. Um das auszudrücken kommt es vor das ein rundes a "
                "mit seitenverkehrt genutzt wird, um O wie in Offen, oder A wie in \"but\" auszudrücken. "
                "Wie man das löst kann man selbst entscheiden. Habe jedenfalls so viele Lautzeichen "
                "geschaffen das für alles etwas da sein müsste. "), page()),
            text(8, {240, 7290, 10350, 1080}, QStringLiteral(
                "Wichtig: \"Lautschrift Tarmelos\" - alte Datei  \"Lautschrift Tarmelos 2\" - neue "
                "Datei. Nutzt man die alten Vokabelsätze braucht man die alte Schrift. Für neue "
                "Vokabeldateien und eigene muss \"Lautschrift Tarmelos 2\" installiert sein. Es ist auch "
                "möglich ohne die Lautschrift zu arbeiten und sie (im Hauptprogramm) durch Arial oder "
                "Times zu erstetzen um eigene Vermerke stattdessen zu schreiben. "), page()),
            {K::ImageButton, OkName, {10860, 7470, 750, 750}, {}, {}, {}},
        };
        return r;
    }();
    return rows;
}

// One text per example, eight in all; the last three are the same placeholder line.
const QStringList& hilfe3Examples()
{
    static const QStringList examples = {
        QStringLiteral("AqäöCDEGNOPSTZÄ45670+#$=@"),
        QStringLiteral("öüEGJNOPSUYÜ123î"),
        QStringLiteral("BDEFIJNORSTUVX$"),
        QStringLiteral("LOGS"),
        QStringLiteral("ENOPXÄ89"),
        QStringLiteral("  - Keine Angaben -"),
        QStringLiteral("  - Keine Angaben -"),
        QStringLiteral("  - Keine Angaben -"),
    };
    return examples;
}

const QStringList& hilfe3Languages()
{
    static const QStringList languages = {
        QStringLiteral("Englisch"),       QStringLiteral("Französisch"), QStringLiteral("Spanisch"),
        QStringLiteral("Italienisch"),    QStringLiteral("Niederländisch"), QStringLiteral("Portugiesisch"),
        QStringLiteral("Schwedisch"),     QStringLiteral("Dänisch"),
    };
    return languages;
}

// ---- pictures of the buttons ----

const QList<LookRow>& hilfe1Looks()
{
    // Each look row names a control and its normal and pressed pictures; Hilfe1 has only the OK
    // button.
    static const QList<LookRow> rows = {{OkName, QStringLiteral("OK_normal"), QStringLiteral("OK_gedrückt")}};
    return rows;
}

// Hilfe2 adds the Drehen button, with its own pair of pictures.
const QList<LookRow>& hilfe2Looks()
{
    static const QList<LookRow> rows = {
        {OkName, QStringLiteral("OK_normal"), QStringLiteral("OK_gedrückt")},
        {QStringLiteral("Drehen"), QStringLiteral("wenden_normal"), QStringLiteral("wenden_gedrückt")},
    };
    return rows;
}

// Hilfe3 uses the very same list as Hilfe1, not a copy.
const QList<LookRow>& hilfe3Looks() { return hilfe1Looks(); }

// Flag pictures for the example buttons: Beispiel(i) gets flags[i] with _normal and _gedrückt, so
// i = 2 gives Sp_normal and Sp_gedrückt.
const QList<LookRow>& hilfe3Flags()
{
    static const QList<LookRow> rows = [] {
        QList<LookRow> r;
        const QStringList flags = {QStringLiteral("E"),  QStringLiteral("F"), QStringLiteral("Sp"),
                                   QStringLiteral("I"),  QStringLiteral("NL"), QStringLiteral("P"),
                                   QStringLiteral("Sw"), QStringLiteral("Dä")};
        // Like the hints, flags has eight entries, so ExampleCount must not exceed eight here
        // either.
        for (int i = 0; i < ExampleCount; ++i)
            r.append({indexedName(QStringLiteral("Beispiel"), i), flags[i] + QStringLiteral("_normal"),
                      flags[i] + QStringLiteral("_gedrückt")});
        return r;
    }();
    return rows;
}

} // namespace editor
