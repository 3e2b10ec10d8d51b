/*
 * The learn window ALLE as data tables: the controls with their kind, name, place, text, tooltip
 * and look, the InfoFeld hints, the button pictures, the hint fields, the Tab order and the help
 * frame's texts. Every table is built once, on its function's first call, and returned by
 * reference. The tables are tied together only by control names, so a name in the hint, look,
 * hint-field or tab tables must match a row name in alleControls, including the indexed names made
 * by shared_ui::indexedName.
 */
#include "learn/ALLETable.h"

#include "learners/LearnerHelp.h"
#include "platform/Fonts.h"
#include "shared_ui/FontModes.h"

namespace learn {

using shared_ui::ControlRow;
using shared_ui::HintRow;
using shared_ui::LookRow;

namespace {

using shared_ui::TextLook;
using shared_ui::boxed;
using shared_ui::textLook;

// Used for the word field VokabelFeld and for InfoFeld, at 12 bold and 9.75 plain points.
TextLook centredBox(double points, bool bold)
{
    // Centred like a label's centred text, and vertically centred so a
    // single line does not hug the top of the field.
    return boxed(textLook(points, bold, Qt::AlignHCenter | Qt::AlignVCenter));
}

// The counters take the keyboard only on a click: the window's keys go to the
// window, not to a counter with its text cursor.
constexpr shared_ui::RowFlags ClickFocus = shared_ui::RowFlag::ClickFocus;

// The plain 14.25-point look of the three number boxes MaxVokFeld, MaxLernFeld and VokNr.
TextLook counter()
{
    return textLook(14.25, false, Qt::AlignCenter);
}

// White bold 12-point text without wrapping, for TitelText, which comes after the header Kopf in
// the table and so lies above it; a long title stays on one line.
TextLook titleLook()
{
    TextLook l = textLook(12, true, Qt::AlignCenter);
    l.foreground = Qt::white;
    l.wordWrap = false;
    return l;
}

// The phonetic field uses the platform's phonetic font and does not wrap, so its line is not
// broken.
TextLook phoneticLook()
{
    TextLook l = textLook(15.75, false, Qt::AlignHCenter | Qt::AlignVCenter);
    l.family = platform::PhoneticFontName;
    l.wordWrap = false;
    return l;
}

} // namespace

// The rows are made by a lambda the first time this is called, so later appends such as the font
// buttons and the help frame are part of the one static list. Row order is stacking order: a later
// row lies above an earlier one where they overlap.
const QList<ControlRow>& alleControls()
{
    using K = shared_ui::ControlKind;
    static const QList<ControlRow> rows = [] {
        QList<ControlRow> r = {
            {K::Header, "Kopf", {1200, 480, 10860, 615}, {}, {}, {}},
            {K::Label, "TitelText", {1440, 600, 10575, 435}, {}, "Vokabeldatei auswählen", titleLook()},
            {K::Label, "Label1", {1200, 120, 8055, 375}, "Titelleiste und Schalter um Vokabeln zu laden.", {},
             textLook(9.75)},
            {K::Label, "VokabelFeld", {1200, 1200, 10815, 540}, {}, {}, centredBox(12, true)},
            {K::Label, "LautschriftFeld", {1200, 1800, 10815, 435}, {}, {}, phoneticLook()},
            {K::Label, "TextFeld", {1200, 2280, 10815, 2955}, {}, {}, boxed(textLook(12, true))},
            {K::TextBox, "MaxVokFeld", {240, 2280, 735, 495}, {}, "Maximale Vokabelzahl", counter(), ClickFocus},
            {K::Label, "Label3", {0, 2880, 1215, 495}, "Gesamt", {},
             textLook(12, false, Qt::AlignHCenter | Qt::AlignTop)},
            {K::TextBox, "MaxLernFeld", {240, 3480, 735, 495}, {}, "Restvokabeln zum Lernen", counter(), ClickFocus},
            {K::Label, "Label4", {0, 4080, 1215, 495}, "Rest", {},
             textLook(12, false, Qt::AlignHCenter | Qt::AlignTop)},
            {K::Picture, "Image1", {1440, 5520, 1005, 465}, {}, {}, {}},
            {K::ImageButton, "Tunten", {2520, 5520, 600, 600}, {}, "Zur ersten Vokabel", {}},
            {K::TextBox, "VokNr", {1560, 6000, 735, 495}, "VOK", {}, counter(), ClickFocus},
            {K::Picture, "Image2", {1440, 6480, 1005, 465}, {}, {}, {}},
            {K::ImageButton, "Thoch", {2520, 6360, 600, 600}, {}, "Zur letzten Vokabel", {}},
            {K::PushButton, "Sprachumschaltung", {3360, 5760, 1935, 1095}, {}, "Die Seite bleibend wechseln",
             textLook(9.75)},
            {K::ImageButton, "DrehTaste", {5400, 5280, 1605, 930}, {}, "Von Vorder auf Rückseite", {}},
            {K::ImageButton, "Taste", {7080, 5280, 1605, 930}, {}, "Nächste Vokabel", {}},
            {K::ImageButton, "DrehTaste2", {8760, 5280, 1605, 930}, {}, "Von Rückseite auf Vorderseite", {}},
            {K::ImageButton, "Tasteho", {6240, 6240, 750, 750}, {}, "Eine Vokabel weiter", {}},
            {K::ImageButton, "RAUS_Taste", {7080, 6240, 1605, 930}, {}, "Diese Vokabel nicht mehr zeigen", {}},
            {K::ImageButton, "Tasteun1", {8760, 6240, 750, 750}, {}, "Eine Vokabel zurück", {}},
            {K::ImageButton, "Neu_mischen_Taste", {9960, 6120, 1605, 930}, {}, "Wieder alle Vokabeln", {}},
            {K::Label, "SeitenINFO", {12120, 2280, 1770, 3015},
             "Lernen: Eine Kartenseite sehen und die Rückseite erinnern. Mit der Wendentaste nachschauen ob es "
             "stimmt oder, wenn noch nicht gewusst, was es ist.",
             {}, textLook(9.75)},
        };
        // The four font-mode buttons form a two-by-two grid: i = 0 top left, 1 top right, 2 bottom
        // left, 3 bottom right. Each button's text and tooltip come from fontModes()[i], so that
        // list must hold at least four entries.
        const int setLeft[] = {12120, 12960, 12120, 12960};
        const int setTop[] = {5880, 5880, 6600, 6600};
        for (int i = 0; i < 4; ++i)
            r.append({K::PushButton, shared_ui::indexedName("Schrift_setzen", i), {setLeft[i], setTop[i], 705, 645},
                      shared_ui::fontModes()[i].code, shared_ui::fontModes()[i].toolTip, textLook(15.75, true, Qt::AlignCenter)});
        // InfoFeld is a boxed field almost as wide as the window, the target of every hint in
        // alleHints.
        r.append({K::Label, "InfoFeld", {120, 7320, 13860, 690}, "Feld zum Erläutern der Tasten.", {},
                  centredBox(9.75, false)});
        // The size buttons are 585 twips wide at lefts 1440, 2040, 2640 and 3240, a 600-twip step
        // that leaves 15 twips between them; their captions are the strings "12" to "15".
        const char* const sizes[] = {"12", "13", "14", "15"};
        for (int i = 0; i < 4; ++i)
            r.append({K::PushButton, shared_ui::indexedName("Schrift_Größe", i), {1440 + 600 * i, 8160, 585, 645},
                      sizes[i], "Schriftgröße anpassen", textLook(9.75, false, Qt::AlignCenter)});
        // The bottom-right image buttons share one row top, 8160, with the size buttons.
        r.append({K::ImageButton, "TextTaste", {11280, 8160, 750, 750}, {}, "Hinweisfelder abschalten/einschalten", {}});
        r.append({K::ImageButton, "HoleVokabeln_Button", {12120, 8160, 750, 750}, {}, "Neue Vokabeln holen", {}});
        r.append({K::ImageButton, "HilfeTaste", {12960, 8160, 750, 750}, {}, "Hilfe", {}});
        // OK_Taste and MyWeb sit above each other at the window's right edge, beside the header.
        r.append({K::ImageButton, "OK_Taste", {13320, 360, 750, 750}, {}, "Verlassen", {}});
        r.append({K::ImageButton, "MyWeb", {13320, 1200, 750, 750}, {}, "Webseite", {}});
        // The help frame comes last so that it lies above everything when shown.
        r.append({K::Frame, "Hifeseite", HelpFramePlace, " HILFE ", {}, {}, shared_ui::RowFlag::Hidden});
        return r;
    }();
    return rows;
}

// Each row pairs a control name with the text InfoFeld shows for it. A control without a row, such
// as Sprachumschaltung or the font buttons, has no hint here. Kopf and TitelText share one text
// because the title lies on the header, and both turn buttons share "Karte drehen.".
const QList<HintRow>& alleHints()
{
    static const QList<HintRow> rows = {
        {"Taste", "Nächste Vokabel."},
        {"RAUS_Taste", "Vokabel raus."},
        {"Neu_mischen_Taste", "Alle Karten neu mischen. Neubeginn."},
        {"Tasteho", "Vokabel auf."},
        {"Tasteun1", "Eine Vokabel runter."},
        {"Tunten", "Gehe zurück auf die erste Vokabel dieser Zusammenstellung."},
        {"Thoch", "Gehe auf die letzte Vokabel in diesem Vokabelsatz."},
        {"Image1", "Die 1. Vokabel wird eingestellt. Beginn von vorne."},
        {"Image2", "Die letzte Vokabel wird eingestellt. Es wird von hinten angefangen."},
        {"DrehTaste", "Karte drehen."},
        {"DrehTaste2", "Karte drehen."},
        {"HoleVokabeln_Button",
         "Diese Taste holt neue Vokabelm. Aber auch ein Klick auf den Kopfbalken (oben) tut das."},
        {"Kopf", "Titelfeld und Taste für neue Vokabeln."},
        {"TitelText", "Titelfeld und Taste für neue Vokabeln."},
        {"TextTaste", "Anzeigefeld abschalten."},
        {"HilfeTaste", "Hilfe"},
        {"OK_Taste", "Programm verlassen."},
        {"VokNr", "Laufende Vokabelnummer."},
        {"MaxVokFeld", "Gesamtzahl der Vokabeln in dieser Datei."},
        {"MaxLernFeld", "Zeigt die Gesamtzahl der Vokabel abzüglich der mit 'raus' entfernten."},
        {"VokabelFeld", "Vokabelfeld."},
        {"LautschriftFeld", "Bei Sprache: Lautschrift."},
        {"TextFeld", "Beispielsätze"},
    };
    return rows;
}

// Unlike the other tables this is made afresh on each call rather than kept in a static.
QString alleBackgroundHint()
{
    return QStringLiteral("merkzug – Lernen mit der Vokabelsuite. Frei zum Lernen und Weitergeben.");
}

// Each row names a control, then its normal and pressed pictures. Image1 and Image2 are plain
// pictures and name only one.
const QList<LookRow>& alleLooks()
{
    static const QList<LookRow> rows = {
        {"Taste", "nächste_normal", "nächste_gedrückt"},
        {"RAUS_Taste", "raus_normal", "raus_gedrückt"},
        {"Neu_mischen_Taste", "Alle_normal", "Alle_gedrückt"},
        {"Tasteho", "arrow_up_normal", "arrow_up_gedrückt"},
        {"Tasteun1", "arrow_down_normal", "arrow_down_gedrückt"},
        // First and last differ, their arrows pointing as those of the step buttons.
        {"Tunten", "Schalter_Anfang_normal", "Schalter_Anfang_gedrückt"},
        {"Thoch", "Schalter_Ende_normal", "Schalter_Ende_gedrückt"},
        {"DrehTaste", "drehen_normal", "drehen_gedrückt"},
        {"DrehTaste2", "drehen2_normal", "drehen2_gedrückt"},
        {"HoleVokabeln_Button", "Ein_Fenster_normal", "Ein_Fenster_gedrückt"},
        {"Kopf", "Kopf1", "Kopf2"},
        {"TextTaste", "Text_normal", "Text_gedrückt"},
        {"HilfeTaste", "Hilfe_normal", "Hilfe_gedrückt"},
        {"OK_Taste", "Abbrechen_normal", "Abbrechen_gedrückt"},
        {"MyWeb", "Web_normal", "Web_gedrückt"},
        // Pictures beside the first/last switches.
        {"Image1", "Punkte1"},
        {"Image2", "Punkte2"},
    };
    return rows;
}

// The seven fixed names come first, then the font buttons interleaved: Schrift_setzen(0),
// Schrift_Größe(0), Schrift_setzen(1), and so on.
const QStringList& alleHintFields()
{
    static const QStringList names = [] {
        QStringList n = {"InfoFeld", "SeitenINFO", "Label1", "Label3", "Label4", "HilfeTaste", "MyWeb"};
        for (int i = 0; i < 4; ++i)
            n << shared_ui::indexedName("Schrift_setzen", i) << shared_ui::indexedName("Schrift_Größe", i);
        return n;
    }();
    return names;
}

// Twenty-four names: ten learn buttons, the four font-mode buttons, the four size buttons, then
// six more ending with OK_Taste. The number boxes are not in the list.
const QStringList& alleTabOrder()
{
    static const QStringList names = [] {
        // Here the two button groups follow one another rather than interleave as in
        // alleHintFields.
        QStringList n = {"Taste",     "DrehTaste", "DrehTaste2", "Tasteho", "Tasteun1",         "RAUS_Taste",
                         "Neu_mischen_Taste", "Tunten", "Thoch", "Sprachumschaltung"};
        for (int i = 0; i < 4; ++i)
            n << shared_ui::indexedName("Schrift_setzen", i);
        for (int i = 0; i < 4; ++i)
            n << shared_ui::indexedName("Schrift_Größe", i);
        n << "TextTaste" << "HoleVokabeln_Button" << "HilfeTaste" << "MyWeb" << "Kopf" << "OK_Taste";
        return n;
    }();
    return names;
}

// Seven rows, each the top and height in twips inside the help frame, then the text;
// buildHelpTexts turns row i into Label2(i). Rows 0, 1, 3 and 5 are the texts shared by both
// learner windows, and rows 2 and 4 belong to this window. The last row passes this window's own
// words for what Space does into the keyboard text.
const QList<learners::HelpTextRow>& helpTexts()
{
    static const QList<learners::HelpTextRow> rows = {
        {480, 495, learners::helpOnPointing()},
        {1200, 615, learners::helpInShort()},
        {2040, 615,
         "Die Drehtaste zeigt bei Klick die Kartenrückseite. Mit der kleinen Quadrattaste lässt sich das arretieren "
         "(feststellen)."},
        {2640, 855, learners::helpTextButton()},
        {3720, 1215,
         "Über die Menü-Leiste erfährt man die Tastenkürzel. So kann man schnell lernen mit F1. F4 (Vokabel weiter / "
         "Rausnehmen). F5 - wieder alle Vokabeln. F6 und F7 entsprechen den gelben Pfeilen. F8 zur ersten Vokabel "
         "und F9 zur letzten. "},
        {4560, 615, learners::helpHelpAndExit()},
        {5400, 855, learners::helpKeyboard(QStringLiteral("zeigt die Rückseite der Karte"))},
    };
    return rows;
}

} // namespace learn
