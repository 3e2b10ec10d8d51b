#pragma once
// A card file named on the command line of a learner. The window's first
// load reset loads it in place of showing the open dialog, through the very
// steps of the dialog's open button; a file that cannot be loaded gives the
// reader's message, and the open dialog follows as at any start.

#include "learners/LearnerState.h"

#include <QString>

#include <functional>

class QWidget;

namespace learners {

// The load of the open button on the file at `path`: SetLoaded cleared, the
// whole file read, the reader's message on failure (owned by `parent`), or
// the card count through setMaxVokFeld and SetLoaded set. `busy` shows the
// hourglass while the file is read. Returns SetLoaded.
bool loadLearnerFile(LearnerState& state, const QString& path,
                     const std::function<void(const QString&)>& setMaxVokFeld, QWidget* parent,
                     QWidget* busy = nullptr);

// What a learner window's load reset runs in place of showOpenDialog: the
// file at `startFile`, if one is named (then the dialog only when it failed),
// otherwise the open dialog.
void fetchCardSet(LearnerState& state, const QString& startFile, std::function<void(const QString&)> setMaxVokFeld,
                  QWidget* window);

} // namespace learners
