/*
 * Describes the compare window as static tables: the controls, with each one's kind, object name,
 * place in twips, text, tooltip, look and flags, plus their pictures, the hint texts, the fields
 * TextTaste toggles, the tab order and the help texts. Each accessor fills a function-local static
 * on its first call and returns a reference to it from then on, so the tables are built once and
 * live until the program ends. The order of alleControls is the stacking order, so the covers and
 * the help frame are appended after the card controls. The four font-mode and four font-size
 * buttons get indexed names from shared_ui::indexedName inside loops.
 */
#include "compare/AlleTable.h"

#include "platform/Fonts.h"
#include "shared_ui/FontModes.h"

#include <QColor>

namespace compare {

using shared_ui::ControlRow;
using shared_ui::HintRow;
using shared_ui::LookRow;

namespace {

using shared_ui::TextLook;
using shared_ui::boxed;
using shared_ui::textLook;

constexpr Qt::Alignment Centred = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment CentredTop = Qt::AlignHCenter | Qt::AlignTop;

// Non-bold text; the alignment defaults to left and top, which suits captions and running text.
TextLook plain(double points, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    return textLook(points, false, align);
}

// White label with a single border.
TextLook whiteBox(double points, bool bold, Qt::Alignment align)
{
    return boxed(textLook(points, bold, align));
}

// Bold white text for TitelText. TitelText's place lies inside Kopf's, and its row comes after
// Kopf's, so the title is drawn over the image button.
TextLook titleLook()
{
    TextLook l = textLook(11.25, true, Centred);
    l.foreground = Qt::white;
    return l;
}

// The transcription uses the phonetic font family and does not wrap, so a long transcription stays
// on one line.
TextLook phoneticLook()
{
    TextLook l = textLook(14.25, false, Centred);
    l.family = platform::PhoneticFontName;
    l.wordWrap = false;
    return l;
}

// The counter takes the keyboard only on a click: the window's keys go to the
// window, not to a counter with its text cursor.
constexpr shared_ui::RowFlags ClickFocus = shared_ui::RowFlag::ClickFocus;
// Rows with this flag start invisible. Only the two covers and the help frame carry it.
constexpr shared_ui::RowFlags Hidden = shared_ui::RowFlag::Hidden;

// The same size and centring as the white boxes, but with no border.
TextLook counterBox()
{
    return textLook(14.25, false, Qt::AlignCenter);
}

TextLook buttonLook(double points, bool bold = false)
{
    return textLook(points, bold, Qt::AlignCenter);
}

// The table literals hold umlauts and ß, so they are decoded as UTF-8 and not as Latin-1.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

} // namespace

const QList<ControlRow>& alleControls()
{
    static const QList<ControlRow> rows = [] {
        using K = shared_ui::ControlKind;
        // Kopf and TitelText share this tooltip, so pointing at the title over the button gives
        // the same advice as pointing at the button.
        const QString openTip = s("Zum Öffenen einer Datei klicken !");
        // Index 1 of VokabelFeld and TextFeld starts at left 240 and index 0 at left 6720. This
        // puts the foreign side on the left and the German side on the right.
        QList<ControlRow> r = {
            {K::Label, s("Label1"), {1200, 0, 8055, 375}, s("Titelleiste und Schalter um Vokabeln zu laden."), {},
             plain(9.75)},
            {K::ImageButton, s("Kopf"), {1200, 360, 10980, 735}, {}, openTip, {}},
            {K::Label, s("TitelText"), {1320, 600, 10695, 435}, {}, openTip, titleLook()},
            {K::Label, s("Label3"), {0, 240, 1215, 495}, s("Gesamt"), {}, plain(12, CentredTop)},
            {K::TextBox, s("MaxVokFeld"), {240, 600, 735, 495}, s("max"), {}, counterBox(), ClickFocus},
            {K::ImageButton, s("OK_Taste"), {13320, 360, 750, 750}, {}, s("Verlassen"), {}},
            {K::Label, s("VokabelFeld(1)"), {240, 1440, 6420, 930}, s("FREMDSPRACHE"), {},
             whiteBox(12, true, Centred)},
            {K::Label, s("VokabelFeld(0)"), {6720, 1440, 6420, 930}, s("DEUTSCH"), {}, whiteBox(12, true, Centred)},
            {K::Label, s("LautschriftFeld"), {240, 2400, 6420, 435}, s("let's tO:k"), {}, phoneticLook()},
            {K::Label, s("TextFeld(1)"), {240, 2880, 6420, 2850}, s("Textfeld zur Fremdsprache"), {},
             whiteBox(12, false, CentredTop)},
            {K::Label, s("TextFeld(0)"), {6720, 2880, 6420, 2850}, s("Textfeld zu Deutsch"), {},
             whiteBox(12, false, CentredTop)},
        };
        // Four font-mode buttons, Schrift_setzen(0..3), stacked 720 twips apart from top 2880, so
        // i = 3 sits at 5040. Their caption and tooltip come from shared_ui::fontModes()[i], which
        // must hold at least four entries.
        for (int i = 0; i < 4; ++i)
            r.append({K::PushButton, shared_ui::indexedName(s("Schrift_setzen"), i), {13440, 2880 + 720 * i, 705, 645},
                      shared_ui::fontModes()[i].code, shared_ui::fontModes()[i].toolTip, buttonLook(15.75, true)});
        r.append({
            {K::Picture, s("Image1"), {360, 5880, 1005, 465}, {}, {}, {}},
            {K::ImageButton, s("Tunten"), {1440, 5880, 600, 600}, {}, s("Zur ersten Vokabel"), {}},
            {K::Label, s("VokNr"), {720, 6360, 615, 480}, s("0"), {}, whiteBox(12, true, Centred)},
            {K::Picture, s("Image2"), {360, 6840, 1005, 465}, {}, {}, {}},
            {K::ImageButton, s("Thoch"), {1440, 6720, 600, 600}, {}, s("Zur letzte Vokabel"), {}},
            {K::Label, s("MaxLernFeld"), {3360, 6240, 615, 480}, s("0"), {}, whiteBox(12, true, Centred)},
            {K::Label, s("Label4"), {3255, 6720, 840, 495}, s("Rest"), {}, plain(12, CentredTop)},
            {K::ImageButton, s("Taste(1)"), {4560, 6480, 1605, 930}, {}, s("Aktuelle Vokabel aussortieren"), {}},
            {K::PushButton, s("Abdeckung_Button(1)"), {5280, 6000, 1575, 375}, s("&L"), {}, buttonLook(14.25)},
            {K::PushButton, s("Abdeckung_Button(0)"), {6960, 6000, 1575, 375}, s("&R"), {}, buttonLook(14.25)},
            {K::ImageButton, s("Taste(0)"), {6240, 6480, 1605, 930}, {}, s("Nächste anzeigen"), {}},
            {K::ImageButton, s("Tasteho"), {6120, 7440, 750, 750}, {}, s("Eine Vokabel rauf"), {}},
            {K::ImageButton, s("Tasteun1"), {7080, 7440, 750, 750}, {}, s("Eine Vokabel runter"), {}},
            {K::ImageButton, s("Neu_mischen_Taste"), {8280, 6840, 1605, 930}, {}, s("Wieder alle Vokabeln"), {}},
            {K::Label, s("Label5"), {8760, 6000, 1455, 495}, s("Abdeckung"), {}, plain(12)},
            {K::Label, s("SeitenINFO"), {240, 7320, 4530, 975},
             s("Vergleichen: Das bedeutet die Vokabeln durchblättern, anschauen. Bequem damit vertraut machen. "), {},
             plain(9.75)},
        });
        // Four size buttons side by side, 600 twips apart from left 600. Their captions are
        // QString::number(12 + i): i = 0 gives "12" at left 600, and i = 3 gives "15" at left
        // 2400.
        for (int i = 0; i < 4; ++i)
            r.append({K::PushButton, shared_ui::indexedName(s("Schrift_Größe"), i), {600 + 600 * i, 8160, 585, 645},
                      QString::number(12 + i), s("Schriftgröße anpassen"), buttonLook(9.75)});
        r.append({
            {K::Label, s("InfoFeld"), {10320, 5880, 3660, 1530}, s("Feld zum Erläutern der Tasten."), {},
             whiteBox(9.75, false, Centred)},
            {K::ImageButton, s("TextTaste"), {10320, 7560, 750, 750}, {}, s("Hinweisfelder abschalten/einschalten"), {}},
            {K::ImageButton, s("NeueVokabelnHolen"), {11160, 7560, 750, 750}, {}, s("Neue Vokabeln holen"), {}},
            {K::ImageButton, s("HilfeTaste"), {12360, 7560, 750, 750}, {}, s("Hilfe"), {}},
            {K::ImageButton, s("MyWeb"), {13200, 7560, 750, 750}, {}, s("Webseiten"), {}},
            // The covers and the help frame come last so that they lie above the card controls.
            {K::Frame, s("Abdeckung(0)"), {1200, 8280, 6495, 4575}, {}, {}, {}, Hidden},
            {K::Frame, s("Abdeckung(1)"), {8400, 8400, 6495, 4575}, {}, {}, {}, Hidden},
            {K::Frame, s("HilfeSeite"), {4920, 8760, 14175, HelpHeight}, s(" HILFE "), {}, {}, Hidden},
        });
        return r;
    }();
    return rows;
}

// InfoFeld shows this text when the mouse is over the window background and over no control.
QString alleBackgroundHint()
{
    return s("zweiblick: beide Kartenseiten nebeneinander ansehen und so die Vokabeln vorlernen.");
}

// Each row names a control, then its normal picture, then its pressed picture. Image1 and Image2
// are plain pictures, so they name one picture and no pressed state.
const QList<LookRow>& alleLooks()
{
    static const QList<LookRow> rows = {
        {s("Taste(0)"), s("nächste_normal"), s("nächste_gedrückt")},
        {s("Taste(1)"), s("raus_normal"), s("raus_gedrückt")},
        {s("Neu_mischen_Taste"), s("Alle_normal"), s("Alle_gedrückt")},
        {s("Tasteho"), s("arrow_up_normal"), s("arrow_up_gedrückt")},
        {s("Tasteun1"), s("arrow_down_normal"), s("arrow_down_gedrückt")},
        // First and last differ, their arrows pointing as those of the step buttons.
        {s("Tunten"), s("Schalter_Anfang_normal"), s("Schalter_Anfang_gedrückt")},
        {s("Thoch"), s("Schalter_Ende_normal"), s("Schalter_Ende_gedrückt")},
        {s("NeueVokabelnHolen"), s("Ein_Fenster_normal"), s("Ein_Fenster_gedrückt")},
        {s("Kopf"), s("Kopf1"), s("Kopf2")},
        {s("TextTaste"), s("Text_normal"), s("Text_gedrückt")},
        {s("HilfeTaste"), s("Hilfe_normal"), s("Hilfe_gedrückt")},
        {s("OK_Taste"), s("Abbrechen_normal"), s("Abbrechen_gedrückt")},
        {s("MyWeb"), s("Web_normal"), s("Web_gedrückt")},
        {s("Image1"), s("Punkte1")},
        {s("Image2"), s("Punkte2")},
    };
    return rows;
}

// InfoFeld must stay first. Then come the captions and the explanation text, then the eight font
// buttons built with the same indexed names as in alleControls, and last the help and web buttons.
const QStringList& alleHintFields()
{
    static const QStringList names = [] {
        QStringList n = {s("InfoFeld"), s("Label1"), s("Label5"), s("SeitenINFO"), s("Label4"), s("Label3")};
        for (int i = 0; i < 4; ++i)
            n << shared_ui::indexedName(s("Schrift_setzen"), i);
        for (int i = 0; i < 4; ++i)
            n << shared_ui::indexedName(s("Schrift_Größe"), i);
        n << s("HilfeTaste") << s("MyWeb");
        return n;
    }();
    return names;
}

// The names must match alleControls exactly, or a control drops out of the order. The font buttons
// are generated by the same loops so that their names stay in step with the control rows.
const QStringList& alleTabOrder()
{
    static const QStringList names = [] {
        QStringList n = {s("Taste(0)"), s("Tasteho"), s("Tasteun1"), s("Taste(1)"), s("Neu_mischen_Taste"),
                         s("Abdeckung_Button(1)"), s("Abdeckung_Button(0)"), s("Tunten"), s("Thoch")};
        for (int i = 0; i < 4; ++i)
            n << shared_ui::indexedName(s("Schrift_setzen"), i);
        for (int i = 0; i < 4; ++i)
            n << shared_ui::indexedName(s("Schrift_Größe"), i);
        n << s("TextTaste") << s("NeueVokabelnHolen") << s("HilfeTaste") << s("MyWeb") << s("Kopf") << s("OK_Taste");
        return n;
    }();
    return names;
}

// Each row pairs a control name with the text written into InfoFeld when the mouse moves over it.
// The two sides of the card have separate rows for word and text. LautschriftFeld's row carries an
// empty string.
const QList<HintRow>& alleHints()
{
    static const QList<HintRow> rows = {
        {s("Taste(0)"), s("Zufällige Vokabel zeigen.")},
        {s("Taste(1)"), s("Dieses Vokabel nun nicht mehr zeigen.")},
        {s("Neu_mischen_Taste"), s("Alle Karten neu mischen. Neubeginn.")},
        {s("Tasteho"), s("Eine Vokabel rauf.")},
        {s("Tasteun1"), s("Eine Vokabel runter.")},
        {s("Tunten"), s("Gehe zurück auf die erste Vokabel dieser Zusammenstellung.")},
        {s("Thoch"), s("Gehe auf die letzte Vokabel in diesem Vokabelsatz.")},
        {s("NeueVokabelnHolen"), s("Diese Taste holt eine neue Vokabeldatei vom Rechner.")},
        {s("TitelText"), s("Titelfeld und Taste für neue Vokabeln.")},
        {s("TextTaste"), s("Anzeigefeld abschalten.")},
        {s("HilfeTaste"), s("Hilfe")},
        {s("OK_Taste"), s("Das Programm verlassen.")},
        {s("VokNr"), s("Laufende Vokabelnummer zeigen.")},
        {s("MaxVokFeld"), s("Gesamtzahl der Vokabeln.")},
        {s("MaxLernFeld"), s("Zeigt die Gesamtzahl der Vokabel abzüglich der mit 'raus' entfernten.")},
        {s("VokabelFeld(0)"), s("Deutsch")},
        {s("TextFeld(0)"), s("Deutsch")},
        {s("VokabelFeld(1)"), s("Fremdsprache")},
        {s("TextFeld(1)"), s("Fremdsprache")},
        {s("LautschriftFeld"), QString()},
    };
    return rows;
}

// Seven rows. The third and the fifth are written for this window: they cover the L and R covers
// with their Ctrl shortcuts, and the function keys F1 to F9. The rest come from the shared
// learners helpers. helpKeyboard is given the phrase for what Space does here, which is lifting
// the covers while it is held.
const QList<learners::HelpTextRow>& helpTexts()
{
    static const QList<learners::HelpTextRow> texts = {
        {480, 495, learners::helpOnPointing()},
        {1200, 615, learners::helpInShort()},
        {2040, 615,
         s("L und R ermöglichen das Abdecken der linken oder rechten Seite. Entweder per Klick, oder mit Strg L bzw. "
           "Strg R.")},
        {2640, 855, learners::helpTextButton()},
        {3720, 1215,
         s("Über die Menü-Leiste erfährt man die Tastenkürzel. So kann man schnell lernen mit F1 - F4 (Vokabel "
           "weiter / Links abdecken / Rechts abdecken / Rausnehmen). F5 - wieder alle Vokabeln. F6 und F7 "
           "entsprechen den gelben Pfeilen. F8 zur ersten Vokabel und F9 zur letzten. ")},
        {4920, 615, learners::helpHelpAndExit()},
        {5580, 615, learners::helpKeyboard(s("hebt die Abdeckung an"))},
    };
    return texts;
}

} // namespace compare
