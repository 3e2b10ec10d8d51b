/*
 * Loads the card file named at a learner's start, or falls back to the open dialog.
 * loadLearnerFile clears SetLoaded, reads the whole file, and then either shows the reader's
 * failure message or reports the card count and sets SetLoaded. fetchCardSet tries the start file
 * first and shows the open dialog only when no file is named or its load failed.
 */
#include "learners/StartFile.h"

#include "cardfiles/CardFiles.h"
#include "platform/System.h"
#include "learners/oeffnen.h"
#include "shared_ui/CardFileMessages.h"

#include <QFileInfo>
#include <QWidget>

namespace learners {

bool loadLearnerFile(LearnerState& state, const QString& path,
                     const std::function<void(const QString&)>& setMaxVokFeld, QWidget* parent, QWidget* busy)
{
    // Cleared first, so a failed read leaves SetLoaded false even while the earlier set is still
    // in memory.
    state.setLoaded = false;
    if (busy)
        busy->setCursor(Qt::WaitCursor);
    // The reader replaces the set only after a complete, valid read.
    const cardfiles::Result r = cardfiles::readCardFile(path, false, state.set);
    if (busy)
        busy->unsetCursor();
    if (!r.ok()) {
        shared_ui::showReadFailure(parent, r, shared_ui::ReadingProgram::Learner);
    } else {
        if (setMaxVokFeld)
            setMaxVokFeld(QString::number(state.set.cardCount));
        state.setLoaded = true;
    }
    return state.setLoaded;
}

void fetchCardSet(LearnerState& state, const QString& startFile, std::function<void(const QString&)> setMaxVokFeld,
                  QWidget* window)
{
    if (!startFile.isEmpty()) {
        // As if the file had been clicked in the dialog and opened.
        state.selectedPath = QFileInfo(startFile).absoluteFilePath();
        const bool loaded = loadLearnerFile(state, state.selectedPath, setMaxVokFeld, window);
        // The pointer is set back to normal whether or not the load succeeded.
        platform::ScreenPointer::normal();
        if (loaded)
            return;
    }
    // Reached with no start file, or after a failed load whose message has already been shown.
    showOpenDialog(state, std::move(setMaxVokFeld), window);
}

} // namespace learners
