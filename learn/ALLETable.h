#pragma once
// The controls of the learn window as data: place, look, text and tooltip of
// each, the hints they write into InfoFeld and their pictures.

#include "shared_ui/ControlTable.h"

#include <QList>
#include <QString>

namespace learn {

// Every control of ALLE but the help frame, in stacking order (later ones lie above).
const QList<shared_ui::ControlRow>& alleControls();

// InfoFeld texts written when the mouse moves over a control.
const QList<shared_ui::HintRow>& alleHints();
// The hint over the window background.
QString alleBackgroundHint();

// Pictures of the image buttons, from the learners' button image store.
const QList<shared_ui::LookRow>& alleLooks();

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
