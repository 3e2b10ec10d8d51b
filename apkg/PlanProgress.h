#pragma once
// A package's learning progress and the learning plan: what a package
// brings goes into the plan of the set made of it, and the plan of a set
// goes into the package it is exported as. The one way for cardtool and the
// editor alike.

#include "apkg/Schedule.h"
#include "cards/CardSet.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace apkg {

// Whether a package brings any progress: a review, or a card not new.
bool hasProgress(const Progress& progress);

struct ProgressIn {
    bool ok = true;
    qint64 reviews = 0; // how many reviews came in
    QString message;    // German: what came in, or what failed
};

// The package's progress into the plan of `set`, which was just saved at
// `path` (the set's cards in the package's note order): the plan is
// switched on for the set, each review goes into its log, each card gets
// its state from them and the due date the package gives, and the note's
// GUID and tags are kept for the way back. Nothing happens for a package
// without progress. `folder`: the plan's (empty: the learner's).
ProgressIn importProgress(const Progress& progress, const cards::CardSet& set, const QString& path,
                          const QString& folder = {});

struct ProgressOut {
    bool ok = true;
    QString message; // German, where the plan could not be read
    // For writePackage, one for each exported card; nothing where the set
    // has no plan switched on.
    std::optional<std::vector<NoteProgress>> notes;
};

// The plan of the set saved at `path` for its package.
ProgressOut exportProgress(const cards::CardSet& set, const QString& path, const QString& folder = {});

// The GUID of a note of ours: from its two words, so each export gives the same.
std::string contentGuid(const cards::Card& card);

// The message of a package's reviews brought in.
QString progressMessage(qint64 reviews);

} // namespace apkg
