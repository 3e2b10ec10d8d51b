#pragma once
// The controls of the learn window as data: place, look, text and tooltip of
// each, the hints they write into InfoFeld and their pictures.

#include "shared_ui/WindowKit.h"

#include <QList>
#include <QString>

namespace learn {

enum class ControlKind {
    Header,      // Kopf: stretched header picture that acts as a button
    Label,
    TextBox,     // a counter the user may type into
    ImageButton,
    PushButton,
    Picture,
};

struct ControlRow {
    QString name; // objectName; array elements as "Name(i)"
    ControlKind kind;
    shared_ui::Place place; // twips
    QString text;
    QString toolTip;
    shared_ui::TextLook look;
};

// Every control of ALLE but the help frame, in stacking order (later ones lie above).
const QList<ControlRow>& alleControls();

struct HintRow {
    QString control;
    QString text;
};
// InfoFeld texts written when the mouse moves over a control.
const QList<HintRow>& alleHints();
// The hint over the window background.
QString alleBackgroundHint();

struct LookRow {
    QString control;
    QString normal;  // picture at rest (and the designed picture)
    QString pressed; // picture while a mouse button is held
};
// Pictures of the image buttons, from the learners' button image store.
const QList<LookRow>& alleLooks();

// Font modes, indexed like Schrift_setzen.
struct FontMode {
    QString code;
    QString wordFont;
    QString phoneticFont;
    QString toolTip;
};
const QList<FontMode>& fontModes();
// The index of a font code in fontModes(), or -1.
int fontModeIndex(const QString& code);

// Font sizes, indexed like Schrift_Größe: phonetic, word and text size in points.
struct FontSizes {
    double phonetic;
    double word;
    double text;
};
const QList<FontSizes>& fontSizes();

// The help frame and its six texts.
inline constexpr shared_ui::Place HelpFramePlace{3960, 8760, 13935, 6855};
inline constexpr int HelpFrameShownLeft = 120;
inline constexpr int HelpFrameShownTop = 1200;
struct HelpTextRow {
    int top;
    int height;
    QString text;
};
const QList<HelpTextRow>& helpTexts();

} // namespace learn
