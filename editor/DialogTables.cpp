/*
 * Holds the editor's open and save file dialogs as control tables. Both dialogs take their left
 * half from listRows: the file panel, its captions, the kind fields and three kind buttons. Each
 * then appends its own right half of name, header and action controls. Each table is filled once
 * into a function-local static. filePanelPlaces gives the drive, folder and file lists their
 * places inside the panel row. Picture names for the image buttons come in separate look tables,
 * and kindButtonLooks serves both dialogs because listRows names the kind buttons the same way in
 * each.
 */
#include "editor/DialogTables.h"

#include "editor/SaveName.h"

namespace editor {

using shared_ui::ControlRow;
using shared_ui::LookRow;
using shared_ui::RowFlag;
using shared_ui::TextLook;
using shared_ui::boxed;
using shared_ui::textLook;
using K = shared_ui::ControlKind;

namespace {

// The file lists get a white background, unlike the dialog's plain labels.
TextLook listLook()
{
    TextLook l = textLook(9.75);
    l.background = Qt::white;
    return l;
}

// A bordered single-line field, left-aligned and vertically centred, used for the header values.
TextLook field(double points = 9.75, bool bold = false)
{
    TextLook l = boxed(textLook(points, bold, Qt::AlignLeft | Qt::AlignVCenter));
    l.wordWrap = false;
    return l;
}

// Smaller top-aligned text that wraps, used for explanations and paths.
TextLook wrapped(double points = 8.25)
{
    return textLook(points, false, Qt::AlignLeft | Qt::AlignTop);
}

// The lists, their captions and the kind buttons: the left half of both dialogs.
QList<ControlRow> listRows(const char* folderCaption, const char* filesCaption, const char* const kindTips[3])
{
    // The two dialogs pass different caption names: Label2 and Label5 for opening, Label5 and
    // Label6 for saving. kindTips must point to three strings.
    QList<ControlRow> r = {
        {K::Label, "Label4", {240, 120, 4200, 255}, "Laufwerk", {}, textLook(9.75, true)},
        {K::Label, folderCaption, {240, 810, 4200, 255}, "Verzeichnisse", {}, textLook(9.75, true)},
        {K::Label, filesCaption, {240, 3495, 4200, 255}, "Dateien", {}, textLook(9.75, true)},
        shared_ui::filePanelRow("Dateilisten", {240, 390, 4200, 5715}, listLook()),
        {K::Label, "DateineAnzeige", {240, 6180, 2400, 255}, "Dateien anzeigen", {}, textLook(9.75, true)},
        {K::Label, "Kennungsfeld(0)", {2760, 6450, 1680, 300}, {}, {}, textLook(9.75, true)},
        {K::Label, "Kennungsfeld(1)", {2760, 6750, 4560, 600}, {}, {}, wrapped()},
    };
    // Three kind buttons, Taste_Sprachen(0..2), 840 twips apart: at left 240, 1080 and 1920.
    for (int i = 0; i < 3; ++i)
        r.append({K::ImageButton, shared_ui::indexedName("Taste_Sprachen", i), {240 + 840 * i, 6450, 750, 750}, {},
                  kindTips[i], {}});
    return r;
}

} // namespace

// The file list's place ends at 3765 + 2340 = 6105. This equals the Dateilisten row's 390 + 5715,
// so the three lists fill the panel down to its bottom edge.
shared_ui::FilePanelSetup filePanelPlaces()
{
    shared_ui::FilePanelSetup s;
    s.drives = {240, 390, 4200, 345};
    s.folders = {240, 1080, 4200, 2340};
    s.files = {240, 3765, 4200, 2340};
    return s;
}

// i must be a valid index into fileKinds(). No range check is made here.
QString fileKindPattern(int i)
{
    return fileKinds()[i].pattern;
}

const QList<ControlRow>& openDialogControls()
{
    static const QList<ControlRow> rows = [] {
        // These are the three tooltips of the kind buttons. They are static, so the pointers stay
        // valid after the lambda ends.
        static const char* const tips[3] = {"Sprachdateien", " Fakten lernen ", "Alle Dateien (*.*)"};
        TextLook underList = textLook(12, true, Qt::AlignCenter);
        // Lies under the file list: seen only while the list is hidden after a deletion.
        QList<ControlRow> r = {{K::Label, "NachLöschen", {240, 3765, 4200, 2340}, "Verzeichnis neu anwählen", {},
                                underList}};
        r += listRows("Label2", "Label5", tips);
        r += QList<ControlRow>{
            {K::Label, "Label3", {4680, 120, 5580, 255}, "Verzeichnispfad", {}, textLook(9.75, true)},
            {K::Label, "Verzeichnis_Feld", {4680, 390, 5580, 480}, {}, {}, boxed(wrapped())},
            {K::Label, "DateiNamensFeld", {4680, 960, 5580, 405}, "Dateiname", {}, field(12, true)},
            {K::Label, "MaxVokabeln_Feld", {4680, 1455, 2700, 375}, "Max. Vokabeln", {}, field()},
            {K::Label, "DatumsFeld", {7500, 1455, 2760, 375}, "Datum", {}, field()},
            {K::Label, "TitelAnzeigeFeld", {4680, 1920, 5580, 375}, "Titel der Datei", {}, field(9.75, true)},
            {K::Label, "SPRachen_Feld", {4680, 2385, 2700, 375}, "Sprache", {}, field()},
            {K::Label, "SchriftenCode_Feld", {7500, 2385, 2760, 375}, "Code der Schrifteinstellung", {}, field()},
            {K::Label, "QuelleFeld", {4680, 2850, 5580, 375}, "Quelle", {}, field()},
            {K::Label, "Label7", {4680, 3315, 5580, 855},
             "Max. Vokabelzahl, Sprache, Titel und Datenquelle (wenn eingegeben) und ein Code (Kennung) für das "
             "Programm. Die Kennung enthält z.B. die Schriften.",
             {}, wrapped()},
            {K::Label, "Label1", {4680, 4230, 5580, 855},
             "Die Kennung der Datei ist .vkd für Vokabeln und .fak für Faktenlernen. Auch .vkx und ähnliches wäre "
             "möglich. Empfohlen wird bei den beiden Kennungen zu bleiben.",
             {}, wrapped()},
            {K::PushButton, "Loesche", {4680, 5190, 2400, 450}, "Diese Datei löschen", "Vorsicht: Löscht diese Datei",
             textLook(9.75), RowFlag::Hidden},
            {K::Label, "LöschenFeld", {7200, 5190, 3060, 450}, "Löschdatei", {}, field(), RowFlag::Hidden},
            {K::PushButton, "Merken_Button", {4680, 5760, 2400, 450}, "Pfad zur Wiederholung merken", {},
             textLook(8.25)},
            {K::Label, "MerkePfad", {7200, 5760, 3060, 450}, {}, {}, wrapped()},
            {K::Picture, "ÖFFNEN", {7560, 6480, 450, 450}, {}, {}, {}, RowFlag::Hidden,
             ":/images/editor/ArrowRed.svg"},
            {K::ImageButton, "OK", {8160, 6330, 750, 750}, {}, " Datei öffnen ", {}},
            {K::ImageButton, "Verlassen", {9240, 6330, 750, 750}, {}, "Verlassen", {}},
        };
        return r;
    }();
    return rows;
}

const QList<LookRow>& openDialogLooks()
{
    static const QList<LookRow> rows = {
        {"OK", "öffnen_normal", "öffnen_gedrückt"},
        {"Verlassen", "ProgrammEnde_normal", "ProgrammEnde_gedrückt"},
    };
    return rows;
}

// The save dialog has no NachLöschen label, so its table starts directly with the shared left
// half.
const QList<ControlRow>& saveDialogControls()
{
    static const QList<ControlRow> rows = [] {
        static const char* const tips[3] = {" Sprachdatei ", " Fakten lernen ", " Alle Dateien (*.*) "};
        QList<ControlRow> r = listRows("Label5", "Label6", tips);
        TextLook name = textLook(12);
        // Bold white text on dark red for the full file name, matching the red field named in
        // Label7.
        TextLook red = textLook(12, true);
        red.foreground = Qt::white;
        red.background = QColor(0xC8, 0x1E, 0x1E);
        r += QList<ControlRow>{
            {K::Label, "Label3", {4680, 120, 5580, 255}, "Pfad", {}, textLook(9.75, true)},
            {K::Label, "Verzeichis_Feld_Save", {4680, 390, 5580, 480}, {}, {}, boxed(wrapped())},
            {K::Label, "Label1", {4680, 960, 5580, 255}, "Dateinamen (ohne Kennung) eingeben", {},
             textLook(9.75, true)},
            {K::TextBox, "DateiNamen_Feld", {4680, 1230, 5580, 405}, "Dateiname",
             "Dateinamen eingeben (ohne Kennung [.vke])", name},
            {K::Label, "Label2", {4680, 1710, 5580, 255}, "Voller Dateiname (mit Kennung)", {}, textLook(9.75, true)},
            {K::TextBox, "Datei_NamensFeld_Save", {4680, 1980, 5580, 405}, "*.vks", {}, red},
            {K::Label, "Label7", {4680, 2460, 5580, 660},
             "Der volle Dateiname erscheint im roten Feld automatisch. Er kann auch dort bearbeitet werden. Aber die "
             "Kennung muss dabei sein. Z.B. \".vkd\"",
             {}, wrapped()},
            {K::Label, "MaxVokabeln_Feld", {4680, 3195, 2700, 375}, {}, {}, field()},
            {K::Label, "DatumsFeld", {7500, 3195, 2760, 375}, {}, {}, field()},
            {K::Label, "TitelAnzeigeFeld", {4680, 3645, 5580, 375}, {}, {}, field(9.75, true)},
            {K::Label, "SPRache_Feld", {4680, 4095, 2700, 375}, {}, {}, field()},
            {K::Label, "OPTionen_Box", {7500, 4095, 2760, 375}, {}, {}, field()},
            {K::Label, "QuelleFeld", {4680, 4545, 5580, 375}, {}, {}, field()},
            {K::Label, "InfoFeld", {4680, 5010, 5580, 600}, {}, {}, boxed(wrapped())},
            {K::PushButton, "Merken_Button", {4680, 5700, 2400, 450}, "Anfangspfad einfügen", {}, textLook(9.75)},
            {K::Label, "MerkePfad", {7200, 5700, 3060, 450}, {}, {}, wrapped()},
            {K::ImageButton, "cmdSave", {8160, 6330, 750, 750}, {}, " Datei speichern ", {}},
            {K::ImageButton, "OKTaste", {9240, 6330, 750, 750}, {}, " Verlassen ", {}},
        };
        return r;
    }();
    return rows;
}

const QList<LookRow>& saveDialogLooks()
{
    // The Verlassen button uses the same picture for both states, so pressing it does not change
    // its look.
    static const QList<LookRow> rows = {
        {"cmdSave", "Sichern_normal", "sichern_gedrückt"},
        {"OKTaste", "OK_ESC_up", "OK_ESC_up"}, // no pressed look
    };
    return rows;
}

// Both dialogs build buttons named Taste_Sprachen(0..2) through listRows, so this one table serves
// either of them.
const QList<LookRow>& kindButtonLooks()
{
    static const QList<LookRow> rows = {
        {"Taste_Sprachen(0)", "Sprache_normal", "Sprache_gedrückt"},
        {"Taste_Sprachen(1)", "Fakten_normal", "Fakten_gedrückt"},
        {"Taste_Sprachen(2)", "Dateien_normal", "Dateien_gedrückt"},
    };
    return rows;
}

} // namespace editor
