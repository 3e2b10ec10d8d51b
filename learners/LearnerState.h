#pragma once
// Program-wide state of a learner program (merkzug or zweiblick), created in
// main() and handed to the windows by reference.

#include "cards/CardSet.h"

#include <QString>

namespace learners {

enum class LearnerProgram { Merkzug, Zweiblick };

struct LearnerState {
    explicit LearnerState(LearnerProgram p) : program(p) {}
    LearnerProgram program;
    cards::CardSet set;
    bool setLoaded = false;
    QString selectedPath; // last file clicked in the open dialog
    // The folder the open dialog starts at (the process's current folder unless set).
    QString startFolder;
};

} // namespace learners
