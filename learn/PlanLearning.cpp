/*
 * Connects the learn window to a lernplan ReviewStore and the day's Session, telling the window
 * what to show through PlanView. loaded resets everything, opens an existing database, merges the
 * sync folder and starts a session. grade records a card, writes it to the sync folder when one is
 * set, and moves on until finished hands control back to the window. m_session references m_store,
 * so every path drops the session before the store. Each database failure goes through fail, which
 * clears both and sets m_failed; openStore then stays quiet until setPlanOn, ensureStore or
 * setFolder clears it.
 */
#include "learn/PlanLearning.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace learn {

namespace {

const QString LearnFreelyQuestion = QStringLiteral("Ohne Lernplan weiterlernen?");

} // namespace

PlanLearning::PlanLearning(PlanView& view, QString folder, std::function<double()> random, Clock now)
    : m_view(view)
    , m_folder(std::move(folder))
    , m_random(std::move(random))
    , m_now(std::move(now))
{
}

PlanLearning::~PlanLearning() = default;

void PlanLearning::setFolder(const QString& folder)
{
    // The session holds the store by reference, so it must go first. A new folder gets a fresh
    // attempt.
    m_session.reset();
    m_store.reset();
    m_failed = false;
    m_folder = folder;
}

QDateTime PlanLearning::now() const
{
    // Without an injected clock, the system time is used.
    return m_now ? m_now() : QDateTime::currentDateTime();
}

std::int16_t PlanLearning::currentCard() const
{
    return m_session ? m_session->current() : std::int16_t(0);
}

bool PlanLearning::openStore(bool create)
{
    // Once opened, the store is kept until fail or setFolder drops it.
    if (m_store)
        return true;
    // Without a database nobody ever turned the plan on: nothing to open,
    // and nothing is created for a learner who does not use the plan.
    if (!create && !QFileInfo::exists(QDir(m_folder).filePath(lernplan::ReviewStore::fileName())))
        return false;
    lernplan::ReviewStore::Opened opened = lernplan::ReviewStore::open(m_folder, {}, now());
    if (!opened.store) {
        fail(opened.message);
        return false;
    }
    m_store = std::move(opened.store);
    // The stored settings' parameters go into the store before any session grades with it.
    m_store->setParameters(lernplan::loadSettings(*m_store).parameters());
    return true;
}

bool PlanLearning::ensureStore()
{
    // An explicit request from the learner ends the quiet after a failure.
    m_failed = false;
    return openStore(true);
}

void PlanLearning::fail(const QString& message)
{
    // running() reads m_session, so it is sampled before the reset.
    const bool wasRunning = running();
    m_session.reset();
    m_store.reset();
    m_planOn = false;
    m_failed = true;
    m_view.planMessage(message);
    m_view.planChecked(false);
    if (wasRunning)
        m_view.planLearnFreely();
}

void PlanLearning::loaded(const QString& path, const cards::CardSet& set, bool setLoaded)
{
    m_session.reset();
    m_planOn = false;
    m_onScreen = 0;
    m_path = path;
    // m_set points at the caller's set, which must stay alive until the next load.
    m_set = setLoaded ? &set : nullptr;
    // openStore(false) never creates a database: with no set, an earlier failure or no file, the
    // plan is off and the tick cleared.
    if (!m_set || m_failed || !openStore(false)) {
        m_view.planChecked(m_planOn);
        return;
    }
    // Another computer's reviews count before the day's cards are chosen.
    synchronise();
    // synchronise may have failed, and fail resets m_store.
    if (!m_store)
        return;
    startSession();
}

bool PlanLearning::startSession()
{
    const QDateTime time = now();
    std::function<double()> random = m_random;
    // A session holds its store by reference: it is built in place, not assigned.
    m_session.reset();
    if (std::optional<lernplan::Session> session = lernplan::sessionFor(
            *m_store, m_path, *m_set, time.date(), lernplan::loadSettings(*m_store).session(), random))
        m_session.emplace(std::move(*session));
    if (!m_session) {
        // No session from a sound store just means the plan is off for this set; a broken store is
        // a failure.
        if (m_store->broken()) {
            fail(m_store->lastMessage());
            return false;
        }
        m_planOn = false;
        m_view.planChecked(false);
        return false;
    }
    m_planOn = true;
    m_view.planChecked(true);
    showNext();
    return true;
}

void PlanLearning::showCounters()
{
    m_view.planRestText(QString::number(m_session->rest()));
    m_view.planTitleText(m_session->titleText());
}

void PlanLearning::showNext()
{
    const std::int16_t card = m_session->next();
    // next() gives 0 when the day's cards are used up.
    if (card == 0) {
        finished();
        return;
    }
    m_onScreen = card;
    m_view.planShowCard(card);
    showCounters();
}

void PlanLearning::finished()
{
    m_onScreen = 0;
    m_view.planShowCard(0);
    showCounters();
    // A "no" keeps the session with current() at 0, so grade calls showAgain, which lands here
    // again.
    if (!m_view.planAskLearnFreely(m_session->finishedText() + QStringLiteral("\n\n") + LearnFreelyQuestion))
        return; // the card stays empty; the next "nächste" or "raus" asks again
    // The plan stays on for the set: tomorrow's load starts the next session.
    m_session.reset();
    m_view.planLearnFreely();
}

void PlanLearning::showAgain()
{
    if (!m_session)
        return;
    if (m_session->current() == 0) {
        finished();
        return;
    }
    m_onScreen = m_session->current();
    m_view.planShowCard(m_onScreen);
    showCounters();
}

bool PlanLearning::grade(bool knew)
{
    if (!m_session)
        return false;
    // Only the card the learner has just seen is graded.
    if (m_session->current() == 0 || m_onScreen != m_session->current()) {
        showAgain();
        return false;
    }
    const lernplan::Graded graded = knew ? m_session->known(now()) : m_session->notKnown(now());
    if (!graded.ok) {
        fail(graded.message);
        return false;
    }
    // m_syncOn is set only by synchronise, at load or when the sync choice changes.
    if (m_syncOn) {
        // At once, so the other computer has it as soon as the engine has carried it.
        lernplan::SyncReport report;
        lernplan::SyncFolder(*m_store).writeOwn(report);
        tell(report);
        if (m_store->broken()) {
            fail(m_store->lastMessage());
            return false;
        }
    }
    showNext();
    return true;
}

bool PlanLearning::notKnown()
{
    return grade(false);
}

bool PlanLearning::known()
{
    return grade(true);
}

void PlanLearning::setPlanOn(bool on)
{
    if (!m_set) {
        // The plan belongs to a set; without one there is nothing to choose.
        m_view.planChecked(false);
        return;
    }
    // Already in the requested state: only the tick is redrawn. A plan that is on but whose
    // session ended because the learner went on freely is not running, so turning it on starts a
    // new session.
    if (on == m_planOn && (running() || !on)) {
        m_view.planChecked(m_planOn);
        return;
    }
    m_failed = false;
    if (!openStore(true))
        return;
    // The on/off choice is stored for this path together with the set's keys.
    if (!lernplan::choosePlan(*m_store, m_path, lernplan::keysOf(*m_set), on)) {
        fail(m_store->lastMessage());
        return;
    }
    if (on) {
        startSession();
        return;
    }
    const bool wasRunning = running();
    m_session.reset();
    m_planOn = false;
    m_view.planChecked(false);
    if (wasRunning)
        m_view.planLearnFreely();
}

std::optional<lernplan::Statistics> PlanLearning::statistics()
{
    if (m_session)
        return m_session->statistics();
    if (!m_set)
        return std::nullopt;
    std::vector<lernplan::CardKey> keys = lernplan::keysOf(*m_set);
    if (!m_failed && openStore(false)) {
        // find gets the keys without their first element, while the session gets the full list.
        const std::vector<lernplan::CardKey> cards(keys.begin() + 1, keys.end());
        std::optional<lernplan::KnownSet> known = m_store->find(m_path, cards);
        if (!known) {
            fail(m_store->lastMessage());
            return std::nullopt;
        }
        lernplan::Session session(*m_store, std::move(*known), std::move(keys), now().date());
        return session.statistics();
    }
    // No plan data: every card of the set is new.
    lernplan::Statistics stats;
    // Duplicates count once: [x, a, b, a] gives 2 new cards.
    stats.newCards = int(lernplan::sortedUnique({keys.begin() + 1, keys.end()}).size());
    return stats;
}

lernplan::PlanSettings PlanLearning::settings()
{
    // Reading the settings never creates a database; without one, the defaults come back.
    if (!m_failed && openStore(false))
        return lernplan::loadSettings(*m_store);
    return {};
}

bool PlanLearning::setSettings(const lernplan::PlanSettings& settings)
{
    // Storing settings creates the database if needed.
    if (!ensureStore())
        return false;
    if (!lernplan::saveSettings(*m_store, settings)) {
        fail(m_store->lastMessage());
        return false;
    }
    return true;
}

void PlanLearning::tell(const lernplan::SyncReport& report)
{
    QStringList arrivals;
    for (const lernplan::SyncArrival& arrival : report.arrivals)
        arrivals << lernplan::arrivalText(arrival);
    // All arrivals go out as one message, one line each.
    if (!arrivals.isEmpty())
        m_view.planNews(arrivals.join(QLatin1Char('\n')));
    for (const QString& problem : report.problems) {
        // A problem already told is skipped for the rest of this object's life.
        if (m_toldProblems.contains(problem))
            continue;
        m_toldProblems << problem;
        m_view.planMessage(problem);
    }
}

void PlanLearning::synchronise()
{
    if (!m_store || m_failed)
        return;
    lernplan::SyncFolder sync(*m_store);
    // An empty folder means sync is off, so grades are not written to it.
    m_syncOn = !sync.folder().isEmpty();
    if (!m_syncOn)
        return;
    const lernplan::SyncReport report = sync.synchronise(now());
    if (m_store->broken()) {
        fail(m_store->lastMessage());
        return;
    }
    tell(report);
}

PlanLearning::SyncChoice PlanLearning::syncChoice()
{
    // Like the settings, this never creates a database, and an empty choice comes back.
    if (m_failed || !openStore(false))
        return {};
    lernplan::SyncFolder sync(*m_store);
    return {sync.folder(), sync.name()};
}

bool PlanLearning::setSyncChoice(const SyncChoice& choice)
{
    if (!ensureStore())
        return false;
    lernplan::SyncFolder sync(*m_store);
    QString problem;
    // setFolder is not tried when setName fails. Only a broken store counts as a failure;
    // otherwise setFolder's problem text is shown.
    if (!sync.setName(choice.name) || !sync.setFolder(choice.folder, &problem)) {
        if (m_store->broken())
            fail(m_store->lastMessage());
        else
            m_view.planMessage(problem);
        return false;
    }
    synchronise();
    // What came in changes the cards of a session already running: it starts anew.
    if (m_store && m_session && m_set)
        startSession();
    return true;
}

} // namespace learn
