#pragma once
// The compare window as data: its controls with place, look and texts, the
// pictures of its image buttons, its pointer hints, the help texts and the
// font modes. Alle builds itself from these tables.

#include "shared_ui/WindowKit.h"

#include <QList>
#include <QString>
#include <array>

namespace compare {

enum class ControlKind { Label, TextBox, PushButton, ImageButton, Picture, Frame };

struct ControlRow {
    ControlKind kind;
    QString name;
    shared_ui::Place place; // twips
    QString text;           // caption or initial text
    QString toolTip;
    shared_ui::TextLook look;
};

// In creation order: later rows lie above earlier ones.
const QList<ControlRow>& alleControls();

// Released and pressed picture of an image button, from the learners' store.
struct ButtonPictures {
    QString name;
    QString normal;
    QString pressed;
};
const QList<ButtonPictures>& alleButtonPictures();

// What moving the pointer over a control writes into InfoFeld.
struct PointerHint {
    QString name;
    QString text;
};
const QList<PointerHint>& allePointerHints();

// The labels Label2(0..5) of the help frame.
struct HelpText {
    int top;
    int height;
    QString text;
};
const std::array<HelpText, 6>& alleHelpTexts();

// Schrift_setzen(0..3): font code, word font, phonetic font, tooltip.
struct FontMode {
    QString code;
    QString wordFont;
    QString phoneticFont;
    QString toolTip;
};
const std::array<FontMode, 4>& fontModes();

// Window geometry and fixed places of the frames (twips).
constexpr int WindowWidth = 14340;
constexpr int WindowHeight = 9045;
constexpr int CoverTop = 1200;
constexpr std::array<int, 2> CoverLeftEdge = {240, 6720}; // Abdeckung(0), Abdeckung(1) when shown
constexpr int HelpLeft = 120;
constexpr int HelpTop = 1200;
constexpr int HelpHeight = 6255;

} // namespace compare
