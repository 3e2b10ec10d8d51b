#pragma once
// merkzug's learning plan behind the learn window: with the plan on for the
// set just loaded, the day's session picks the cards instead of the random
// draw, "nächste" grades the card on screen as not known and "raus" as
// known. With the plan off, or after the learner chose to go on freely, the
// window's own commands run as they always did and nothing here acts.
//
// The database is opened only once it exists or the learner turns the plan
// on, so a learner who never uses the plan never gets one. A database that
// fails gives its German message once; the program then goes on without a
// plan until the learner turns it on again.

#include "lernplan/PlanSettings.h"
#include "lernplan/Session.h"
#include "lernplan/SyncFolder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace learn {

// What the plan changes on screen.
class PlanView {
public:
    virtual ~PlanView() = default;
    // The leading face of `card`; 0 empties the card.
    virtual void planShowCard(std::int16_t card) = 0;
    virtual void planRestText(const QString& text) = 0;
    virtual void planTitleText(const QString& text) = 0;
    // The day's session is over: `text` says so; yes goes on learning freely.
    virtual bool planAskLearnFreely(const QString& text) = 0;
    // A failure of the database, in German.
    virtual void planMessage(const QString& text) = 0;
    // The menu entry's tick.
    virtual void planChecked(bool on) = 0;
    // The window's own learning takes over again: a new pass on the whole set.
    virtual void planLearnFreely() = 0;
    // Reviews from other computers came in through the sync folder ("12 Wiederholungen vom Laptop").
    virtual void planNews(const QString& text) = 0;
};

class PlanLearning {
public:
    using Clock = std::function<QDateTime()>;

    // `folder` holds the database (ReviewStore::defaultFolder() in the
    // program, a temporary one in tests). `random` draws as the learners do.
    PlanLearning(PlanView& view, QString folder, std::function<double()> random, Clock now = {});
    ~PlanLearning();

    QString folder() const { return m_folder; }
    void setFolder(const QString& folder);

    // After every load reset: starts the day's session when the plan is on
    // for the set, else leaves the window's pass alone.
    void loaded(const QString& path, const cards::CardSet& set, bool setLoaded);

    // True while the session picks the cards (the window's commands then come here).
    bool running() const { return m_session.has_value(); }
    bool planOn() const { return m_planOn; }
    // The session's card, 0 when none.
    std::int16_t currentCard() const;

    // "nächste": the card on screen was not known. When the learner has
    // stepped to other cards, the session's card shows again first, ungraded.
    // True when a grade was kept.
    bool notKnown();
    // "raus": the card on screen was known (same rule).
    bool known();
    // Shows the session's card once more, ungraded (a side switch).
    void showAgain();
    // The window showed `card` on its own (stepping through the set).
    void windowShowed(std::int16_t card) { m_onScreen = card; }

    // The menu entry: turns the plan on or off for the set in memory.
    void setPlanOn(bool on);

    // For the statistics window: nothing without a set whose plan data can be read.
    std::optional<lernplan::Statistics> statistics();
    lernplan::PlanSettings settings();
    // Stores the settings; a running session keeps its cards, the next load uses them.
    bool setSettings(const lernplan::PlanSettings& settings);
    // Opens the database if needed (creating it); false after a failure, with its message shown.
    bool ensureStore();

    // The sync folder and this computer's name, as the statistics window shows them.
    struct SyncChoice {
        QString folder;
        QString name;
        bool operator==(const SyncChoice&) const = default;
    };
    SyncChoice syncChoice();
    // Keeps them (an empty folder turns the sync off) and merges at once; false
    // after a failure, with its message shown.
    bool setSyncChoice(const SyncChoice& choice);
    // Merges the other computers' reviews and tells what came in.
    void synchronise();

private:
    PlanView& m_view;
    QString m_folder;
    std::function<double()> m_random;
    Clock m_now;
    std::unique_ptr<lernplan::ReviewStore> m_store;
    std::optional<lernplan::Session> m_session;
    QString m_path;
    const cards::CardSet* m_set = nullptr;
    bool m_planOn = false;
    bool m_failed = false; // the database failed: quiet until the learner asks for the plan again
    std::int16_t m_onScreen = 0;
    bool m_syncOn = false;  // a sync folder is set: every grade goes into our file at once
    QStringList m_toldProblems; // each sync problem once a run

    QDateTime now() const;
    bool openStore(bool create);
    void fail(const QString& message);
    bool startSession();
    void showNext();
    void showCounters();
    void finished();
    bool grade(bool knew);
    void tell(const lernplan::SyncReport& report);
};

} // namespace learn
