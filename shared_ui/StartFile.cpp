#include "shared_ui/StartFile.h"

#include "cardfiles/CardFiles.h"
#include "platform/System.h"
#include "shared_ui/CardFileMessages.h"
#include "shared_ui/oeffnen.h"

#include <QFileInfo>
#include <QVariant>
#include <QWidget>

namespace shared_ui {

namespace {

// Kept on the window itself, so it lives and dies with that program's window.
const char* const StartFileProperty = "shared_ui.startFile";

} // namespace

bool loadLearnerFile(LearnerState& state, const QString& path,
                     const std::function<void(const QString&)>& setMaxVokFeld, QWidget* parent, QWidget* busy)
{
    state.setLoaded = false;
    if (busy)
        busy->setCursor(Qt::WaitCursor);
    // The reader replaces the set only after a complete, valid read.
    const cardfiles::Result r = cardfiles::readCardFile(path, false, state.set);
    if (busy)
        busy->unsetCursor();
    if (!r.ok()) {
        showReadFailure(parent, r, ReadingProgram::Learner);
    } else {
        if (setMaxVokFeld)
            setMaxVokFeld(QString::number(state.set.cardCount));
        state.setLoaded = true;
    }
    return state.setLoaded;
}

void setStartFile(QWidget* window, const QString& path)
{
    window->setProperty(StartFileProperty, path);
}

void fetchCardSet(LearnerState& state, std::function<void(const QString&)> setMaxVokFeld, QWidget* window)
{
    const QString path = window->property(StartFileProperty).toString();
    if (!path.isEmpty()) {
        window->setProperty(StartFileProperty, QVariant());
        // As if the file had been clicked in the dialog and opened.
        state.selectedPath = QFileInfo(path).absoluteFilePath();
        const bool loaded = loadLearnerFile(state, state.selectedPath, setMaxVokFeld, window);
        platform::ScreenPointer::normal();
        if (loaded)
            return;
    }
    showOpenDialog(state, std::move(setMaxVokFeld), window);
}

} // namespace shared_ui
