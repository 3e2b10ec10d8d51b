#pragma once
// The program-wide state of wortwerk: the card set being edited and the
// editor's own values, created in main() and handed to the windows.

#include "cards/CardSet.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace apkg {
struct Progress;
}

namespace editor {

// The kind of card file the set is meant for, in the order of the dialogs'
// kind buttons: it picks the list's pattern and the extension a save appends.
enum class FileKind { Language, Facts, Unknown };

struct EditorState {
    cards::CardSet set;

    std::int16_t currentCard = 1;  // position shown in the five fields
    std::int16_t currentField = 0; // field last activated; character buttons write into it
    bool unsavedChanges = false;
    bool setLoaded = false;
    QString currentFileName = QStringLiteral("Lektion01");
    // The file last picked in the open dialog; none until the first pick.
    std::optional<QString> loadedFilePath;
    QString rememberedFolder;
    // The card file the set was read from or last saved to: the save dialog
    // starts there and Ctrl+S writes back to it. None for a fresh set.
    std::optional<QString> savedFile;
    // That file's size and time as the set last met it; a file changed since
    // is not overwritten without asking.
    qint64 savedFileSize = -1;
    qint64 savedFileTime = -1;
    FileKind fileKind = FileKind::Unknown;
    QString infoText = QStringLiteral("Fremdsprache");
    QString specialChars;
    QString wordFont = QStringLiteral("Arial");
    QString phoneticFont = QStringLiteral("Lautschrift Tarmelos 2");

    // The learning progress of a deck package imported and not yet saved:
    // the first save brings it into the plan of the set (as cardtool import).
    std::shared_ptr<const apkg::Progress> importedProgress;

    // Kept by the open and save dialogs between showings.
    QString fullFilePath;
    QString programFolder;
};

} // namespace editor
