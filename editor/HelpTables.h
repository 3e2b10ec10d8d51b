#pragma once
// The editor's three help windows as tables: their controls, texts, pictures
// and hints, the views of the key window and the examples of the phonetic
// window. The windows themselves are in HelpWindows.h.

#include "shared_ui/ControlTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace editor {

struct WindowSize {
    int width, height; // twips, client area
};

// Hilfe1: the keys that move through the fields and from card to card.
extern const QString Hilfe1Title;
extern const WindowSize Hilfe1Size;
const QList<shared_ui::ControlRow>& hilfe1Controls();

// Hilfe2: the keys of the phonetic font in three views.
extern const QString Hilfe2Title;
extern const WindowSize Hilfe2Size;
const QList<shared_ui::ControlRow>& hilfe2Controls();
// Where the pointer makes the portrait change.
extern const QStringList Hilfe2ReadingControls; // Portrait1
extern const QString Hilfe2SmileControl;        // Portrait2
extern const QString Hilfe2WinkControl;         // Portrait3, as over the window itself

struct KeyView {
    QString picture; // the hidden picture holding the view (Bild1..Bild3)
    QString name;    // what Label2 says
};
// The views in the order the turn button goes through them.
const QList<KeyView>& hilfe2Views();

// Hilfe3: which keys give the signs of a language, two rows of 28 pairs.
extern const QString Hilfe3Title;
extern const WindowSize Hilfe3Size;
constexpr int PairCount = 28;
constexpr int ExampleCount = 8;
const QList<shared_ui::ControlRow>& hilfe3Controls();
// The typed keys shown for Beispiel(i): English, French, Spanish, Italian,
// Dutch, Portuguese, Swedish, Danish.
const QStringList& hilfe3Examples();
// The languages of the flags, for screen readers where a flag has no hint.
const QStringList& hilfe3Languages();

// Pictures of the buttons (editor store), and the flags of the eight
// languages (second editor store).
const QList<shared_ui::LookRow>& hilfe1Looks();
const QList<shared_ui::LookRow>& hilfe2Looks();
const QList<shared_ui::LookRow>& hilfe3Looks();
const QList<shared_ui::LookRow>& hilfe3Flags();

} // namespace editor
