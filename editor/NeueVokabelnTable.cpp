/*
 * Describes every control of the editor window as data, so that the window can build itself from
 * these rows instead of laying controls out in code. The control list runs from the header boxes
 * down to the help buttons, and each control lands above the rows added before it. Positions are
 * in twips as left, top, width, height. The small helpers give each kind of control its font and
 * colours. Each list is built once, on the first call, and kept in a function-local static, so
 * every caller gets the same list.
 */
#include "editor/NeueVokabelnTable.h"

#include "editor/EntryFields.h"
#include "editor/Languages.h"
#include "platform/Fonts.h"

namespace editor {

using shared_ui::ControlRow;
using shared_ui::LookRow;
using shared_ui::Place;
using shared_ui::RowFlag;
using shared_ui::TextLook;
using shared_ui::indexedName;
using shared_ui::textLook;
using K = shared_ui::ControlKind;

namespace {

// White text on a dark grey ground at 11.25 points, shared by the four header text boxes (file
// name, title, language, source).
TextLook headerBox()
{
    TextLook l = textLook(11.25);
    l.foreground = Qt::white;
    l.background = QColor(0x43, 0x41, 0x42);
    return l;
}

TextLook charButton()
{
    TextLook l = textLook(12);
    l.background = QColor(0xC0, 0xC0, 0xC0);
    return l;
}

// The background here must match area(k), so the margin around a field reads as part of it: the
// foreign-word field is white and the others pale blue. Only the pronunciation field is larger, at
// 14.25 points, and uses the phonetic font.
TextLook cardField(int k)
{
    TextLook l = textLook(k == PronunciationField ? 14.25 : 12);
    if (k == PronunciationField)
        l.family = platform::PhoneticFontName;
    l.background = k == ForeignWordField ? ActiveWhite : PaleBlue;
    return l;
}

// The bordered label behind a card field. It sets no font, only the same background as the field
// it frames.
TextLook area(int k)
{
    TextLook l;
    l.background = k == ForeignWordField ? ActiveWhite : PaleBlue;
    l.border = true;
    return l;
}

// Builds a resource path: picture("Anfang.svg") gives ":/images/editor/Anfang.svg".
QString picture(const char* file)
{
    return QStringLiteral(":/images/editor/") + QString::fromUtf8(file);
}

} // namespace

const QList<ControlRow>& neueVokabelnControls()
{
    // C++ runs this initializer once, even if two threads call at the same time. The returned
    // reference stays valid for the rest of the program.
    static const QList<ControlRow> rows = [] {
        QList<ControlRow> r = {
            {K::Label, "Bezeichnung2", {600, 120, 3975, 435}, "-/---", "Vokabel / Alle", textLook(14.25)},
            {K::TextBox, "DATeiName_Feld", {600, 600, 3975, 405}, "unbenannt",
             "Dateinamen eingeben (ohne Kennung [.vke])", headerBox()},
            {K::TextBox, "Text1", {600, 1080, 6735, 405}, "Hier einen Titel eingeben", "TITELFELD !", headerBox()},
            {K::ImageButton, "Verlassen_Taste", {5760, 120, 750, 750}, {}, " Verlassen ", {}},
            {K::ImageButton, "MyWeb", {6480, 120, 750, 750}, {}, " Vokabeltrainer-Webseite ", {}},
            {K::TextBox, "SPRache_Feld", {8040, 120, 6735, 405}, "Sprache eingeben", "TITELFELD !", headerBox()},
            {K::TextBox, "Feld_Quelle", {8040, 600, 6735, 405}, "Quelle der Datei", "TITELFELD !", headerBox()},
        };
        // Entry i becomes the control named by indexedName("ArrowRed", i), so this order decides
        // which red arrow sits where.
        const Place redArrows[4] = {{7560, 1320, 450, 450}, {7560, 600, 450, 450}, {7560, 120, 450, 450},
                                    {120, 1080, 450, 450}};
        for (int i = 0; i < 4; ++i)
            r.append({K::Picture, indexedName("ArrowRed", i), redArrows[i], {}, {}, {}, {}, picture("ArrowRed.svg")});
        const int languageLefts[9] = {8040, 8760, 9480, 10200, 10920, 11640, 12360, 13080, 14040};
        // This reads languages()[0] to [8], so languages() must hold at least nine entries. The
        // ninth button stands apart at 14040, not at the 720 step, which would be 13800.
        for (int i = 0; i < 9; ++i)
            r.append({K::ImageButton, indexedName("Taste_Sprachen", i), {languageLefts[i], 1200, 750, 750}, {},
                      languages()[i].toolTip, {}});
        // Two buttons 480 twips apart: the second starts at 4560.
        for (int i = 0; i < 2; ++i)
            r.append({K::PushButton, indexedName("Währungszeichen", i), {4080 + 480 * i, 1560, 495, 495},
                      currencyChars()[i], {}, charButton()});
        const int germanLefts[9] = {360, 840, 1320, 1920, 2400, 2880, 3480, 4080, 4560};
        // The German character buttons start hidden, and germanChars() must hold at least nine
        // captions.
        for (int i = 0; i < 9; ++i)
            r.append({K::PushButton, indexedName("SonderzeichenD", i), {germanLefts[i], 2280, 495, 495},
                      germanChars()[i], {}, charButton(), RowFlag::Hidden});
        for (int i = 0; i < SpecialCharButtons; ++i) {
            // The first 15 buttons form the lower row at top 2760: i = 14 starts at 360 + 480·14 =
            // 7080. From i = 15 on they continue in the upper row at 2280, starting again at 5400
            // (i = 16 at 5880).
            const Place at = i < 15 ? Place{360 + 480 * i, 2760, 495, 495}
                                    : Place{5400 + 480 * (i - 15), 2280, 495, 495};
            r.append({K::PushButton, indexedName("Sonderzeichen", i), at, {}, {}, charButton()});
        }
        r += QList<ControlRow>{
            {K::PicturePushButton, "An_den_Anfang_Taste", {7920, 2040, 1455, 570}, {},
             " zur ersten Vokabel springen ", {}, {}, picture("Anfang.svg")},
            {K::PicturePushButton, "WeiterEnde", {9480, 2040, 1455, 570}, {}, " zur letzten Vokabel springen ", {}, {},
             picture("Ende.svg")},
            {K::PicturePushButton, "SuchTaste(0)", {7920, 2640, 1455, 615}, {}, " 1 zurück  (mit Tastenangabe)", {},
             {}, picture("Zurueck.svg")},
            {K::PicturePushButton, "SuchTaste(1)", {9480, 2640, 1455, 615}, {}, " 1 vor (mit Tastenangabe)", {}, {},
             picture("Vor.svg")},
            {K::Picture, "Image2", {11280, 2160, 1035, 495}, {}, "Ein Feld weiter mit Eingabe", {}, {},
             picture("EnterTaste.svg")},
            {K::PicturePushButton, "loescheVokabelsatz", {12600, 2040, 1335, 1210}, {}, " neue Vokabeldatei beginnen ",
             {}, {}, picture("Neu.svg")},
            {K::ImageButton, "Taste_Fakten", {14040, 2040, 750, 750}, {}, " Schrift ohne Lautschrift wählen ", {}},
        };
        // These arrays are indexed by field number k, the same index that PronunciationField and
        // ForeignWordField name. Their order has to follow those constants.
        const Place areas[5] = {{600, 3360, 6735, 615}, {600, 4020, 6735, 615}, {7920, 3360, 6735, 615},
                                {600, 4680, 6735, 3375}, {7920, 4680, 6735, 3375}};
        const int fieldHeights[5] = {405, 405, 495, 3075, 3075};
        const char* designTexts[5] = {"Wort Fremdsprache\n", "D", "Wort Deutsch", "fremdsprachiger Zusatztext\n",
                                      "deutscher Zusatztext\n"};
        const char* fieldTips[5] = {"Fremdsprachige Vokabel", "Aussprache", "deutsche Übersetzung",
                                    "fremdsprachiger Zusatztext", "deutscher Zusatztext"};
        for (int k = 0; k < 5; ++k) {
            const Place a = areas[k];
            r.append({K::Label, indexedName("FeldFläche", k), a, {}, {}, area(k)});
            // The field lies inside its area, centred, with a margin of the area's colour.
            const int inset = (a.height - fieldHeights[k]) / 2;
            // For field 0 the area is 615 high and the field 405, so the inset is 105 and the
            // field lies at {705, 3465, 6525, 405}. For field 3 the inset is (3375 − 3075) / 2 =
            // 150, which puts it at {705, 4830, 6525, 3075}.
            const Place f{a.left + 105, a.top + inset, a.width - 210, fieldHeights[k]};
            // Only the pronunciation field is a one-line text box; the other four are multi-line
            // areas. The window treats that one field as a line edit when it looks the fields up.
            r.append({k == PronunciationField ? K::TextBox : K::TextArea, indexedName("VokabelInput", k), f,
                      QString::fromUtf8(designTexts[k]), QString::fromUtf8(fieldTips[k]), cardField(k)});
        }
        const Place arrows[5] = {{120, 3480, 450, 465}, {120, 4080, 450, 465}, {7440, 3480, 450, 465},
                                 {120, 5880, 450, 465}, {7440, 5880, 450, 465}};
        // At the start only Arrow(0) is visible and carries a tooltip; the other four start
        // hidden.
        for (int k = 0; k < 5; ++k)
            r.append({K::Picture, indexedName("Arrow", k), arrows[k], {}, k == 0 ? "Hinweis auf aktive Fläche" : "",
                      {}, k == 0 ? shared_ui::RowFlags() : RowFlag::Hidden});
        TextLook prompt = textLook(13.5, true);
        prompt.family = QStringLiteral("MS Sans Serif");
        r += QList<ControlRow>{
            {K::Picture, "RotLicht(0)", {7920, 3990, 750, 750}, {}, " Gelb: Fremdsprache / Grün: Deutsch ", {}},
            {K::Picture, "RotLicht(1)", {8640, 3990, 750, 750}, {}, " Rot: Lautschrift / Doppelt: Textfeld der Sprache ",
             {}},
            {K::Label, "SPRLetter", {9480, 4080, 5175, 510}, "F", {}, prompt},
        };
        // The four font-mode buttons are bold, centred, on blue, and 720 twips apart.
        TextLook modeLook = textLook(15.75, true, Qt::AlignCenter);
        modeLook.background = QColor(0x2F, 0x9E, 0xD5);
        const char* modes[4] = {"LA", "LT", "AA", "TT"};
        for (int i = 0; i < 4; ++i)
            r.append({K::PushButton, indexedName("Schrift_setzen", i), {360 + 720 * i, 8160, 705, 645},
                      modes[i], "Schriften: Lautschrift und Arial", modeLook});
        TextLook sizeLook = textLook(9.75, true, Qt::AlignCenter);
        sizeLook.background = Qt::white;
        const char* sizes[4] = {"12", "13", "14", "15"};
        r += QList<ControlRow>{
            {K::Label, "GewählteSchrift_Feld", {360, 8880, 2175, 615}, "Gewählte Schrift", {}, textLook(9.75, true)},
            {K::TextBox, "OPTionen_Anzege", {2640, 8880, 975, 405}, "LA", {}, textLook(11.25)},
            {K::PicturePushButton, "Leeren_Taste", {3720, 8160, 1425, 1335}, {}, "Aktuelle Felder leeren", {}, {},
             picture("Leeren.svg")},
        };
        // The four size buttons stand 600 twips apart, from 5280 to 7080.
        for (int i = 0; i < 4; ++i)
            r.append({K::PushButton, indexedName("Schrift_Größe", i), {5280 + 600 * i, 8160, 585, 645}, sizes[i],
                      "Schriften: Lautschrift und Arial", sizeLook});
        // The save button starts hidden; the window has showSaveButton to reveal it.
        r += QList<ControlRow>{
            {K::Label, "Label1", {5280, 8880, 2415, 495}, "Schriftgröße", {}, textLook(9.75, true)},
            {K::PicturePushButton, "DateiÖffnen", {7920, 8160, 1455, 855}, {}, " Datei öffnen ", {}, {},
             picture("Oeffnen.svg")},
            {K::PicturePushButton, "SichereDatei", {9480, 8160, 1455, 855}, {}, " Datei speichern ", {},
             RowFlag::Hidden, picture("Speichern.svg")},
            {K::Label, "InfoFeld", {7920, 9000, 3015, 735}, "Infofeld", {}, textLook(9.75)},
            {K::Label, "Label2", {11160, 8280, 2055, 615}, "Zeilenumbruch in den Textfeldern", {}, textLook(9.75, true)},
            {K::Picture, "Image1", {11400, 8760, 1440, 900}, {}, "Umbruch im Textfeld", {}, {}, picture("StrgEnter.svg")},
            {K::ImageButton, "Hilfe1_Taste", {13200, 8280, 750, 750}, {}, " Tastenbelegung ", {}},
            {K::ImageButton, "Hilfe2_Taste", {13920, 8280, 750, 750}, {}, " Lautschriftbelegung ", {}},
            {K::Label, "Label3", {13320, 9000, 1215, 375}, "Hilfen", {}, textLook(9.75, true)},
        };
        return r;
    }();
    return rows;
}

const QList<LookRow>& neueVokabelnLooks()
{
    // Each row gives a control name, then the picture for its normal state, then the one for its
    // pressed state. The two traffic lights and the arrows name only one picture.
    static const QList<LookRow> rows = [] {
        QList<LookRow> r = {
            // This button shows its two pictures the other way round.
            {"Hilfe1_Taste", "Hilfe1_gedrückt", "Hilfe1_normal"},
            {"Hilfe2_Taste", "Hilfe2_normal", "Hilfe2_gedrückt"},
            {"Verlassen_Taste", "ProgrammEnde_normal", "ProgrammEnde_gedrückt"},
            {"MyWeb", "Web_normal", "Web_normal"}, // no pressed look
            {"RotLicht(0)", "Ampel_gelb"},
            {"RotLicht(1)", "Ampel_aus"},
        };
        // All five arrows use the same picture, whether shown or hidden.
        for (int k = 0; k < 5; ++k)
            r.append({indexedName("Arrow", k), "Arrow_an"});
        return r;
    }();
    return rows;
}

const QList<LookRow>& neueVokabelnLanguageLooks()
{
    static const QList<LookRow> rows = [] {
        QList<LookRow> r;
        // One row per entry of languages(), not a fixed nine, so the count follows the language
        // list. The facts button is added after them.
        for (int i = 0; i < languages().size(); ++i)
            r.append({indexedName("Taste_Sprachen", i), languages()[i].normalPicture, languages()[i].pressedPicture});
        r.append(LookRow{"Taste_Fakten", "Fakten_normal", "Fakten_normal"}); // no pressed look
        return r;
    }();
    return rows;
}

} // namespace editor
