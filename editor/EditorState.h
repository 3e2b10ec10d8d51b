#pragma once
// The program-wide state of wortwerk: the card set being edited and the
// editor's own values, created in main() and handed to the windows.

#include "cards/CardSet.h"

#include <QString>
#include <cstdint>

namespace editor {

struct EditorState {
    cards::CardSet set;

    std::int16_t currentCard = 1;  // position shown in the five fields
    std::int16_t currentField = 0; // field last activated; character buttons write into it
    bool unsavedChanges = false;
    bool setLoaded = false;
    QString currentFileName = QStringLiteral("Lektion01");
    // "C:\" stands for "no file picked yet", as the dialogs compare it.
    QString loadedFilePath = QStringLiteral("C:\\");
    QString rememberedFolder;
    QString fileKind = QStringLiteral("unbekannt");
    QString infoText = QStringLiteral("Fremdsprache");
    QString specialChars;
    QString wordFont = QStringLiteral("Arial");
    QString phoneticFont = QStringLiteral("Lautschrift Tarmelos 2");

    // Kept by the open and save dialogs between showings.
    QString fullFilePath;
    QString programFolder;
};

} // namespace editor
