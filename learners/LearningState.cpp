#include "LearningState.h"

#include <QStringLiteral>
#include <algorithm>
#include <cmath>
#include <limits>

namespace learners {

namespace {

constexpr int Int16Min = std::numeric_limits<std::int16_t>::min();
constexpr int Int16Max = std::numeric_limits<std::int16_t>::max();

// Counters are signed 16-bit; anything computed in int is brought back here.
std::int16_t clamp16(int value)
{
    return std::int16_t(std::clamp(value, Int16Min, Int16Max));
}

QString number(int value)
{
    return QString::number(value);
}

// Bounds the draw against a source that keeps returning the current position
// (a scripted test source); a real generator never gets near it.
constexpr int MaxDrawTries = 100000;

} // namespace

// ---------------------------------------------------------------- Random

Random::Random(std::uint64_t seed)
    : m_state(seed)
{
}

double Random::next()
{
    if (m_source)
        return m_source();
    // splitmix64: small, fast and well mixed; the top 53 bits make the double.
    m_state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return double(z >> 11) * 0x1.0p-53;
}

void Random::setSource(std::function<double()> source)
{
    m_source = std::move(source);
}

// ---------------------------------------------------------------- LearningState

LearningState::LearningState(Variant variant, cards::CardSet& set, const bool& setLoaded,
                             LearningView& view, Random& random)
    : m_variant(variant)
    , m_set(set)
    , m_setLoaded(setLoaded)
    , m_view(view)
    , m_random(random)
{
}

std::int16_t LearningState::cardAt(int pos) const
{
    if (pos < 1 || pos >= int(m_set.cardOrder.size()))
        return 0;
    const std::int16_t card = m_set.cardOrder[std::size_t(pos)];
    if (card < 1 || card > m_set.cardCount || std::size_t(card) >= m_set.cards.size())
        return 0;
    return card;
}

std::int16_t LearningState::currentCard() const
{
    return cardAt(currentPos);
}

void LearningState::show(std::int16_t pos)
{
    // A position outside the pass's part of CardOrder (position 0, or one the
    // compare load reset drew from a larger previous set) holds no card: the
    // window gets card 0, which it shows as empty card controls.
    m_view.showCard(cardAt(pos));
}

void LearningState::draw()
{
    // candidate := Int(r * RestCount) + 1. With RestCount 0 (a pass of no
    // positions, e.g. zweiblick's first load) that is always position 1.
    const int positions = std::max<int>(restCount, 1);
    if (positions == 1 && currentPos == 1) {
        // The draw has no other candidate: show the card there once more.
        show(currentPos);
        return;
    }
    int candidate = currentPos;
    for (int tries = 0; candidate == currentPos; ++tries) {
        if (tries == MaxDrawTries) {
            candidate = currentPos >= positions ? 1 : currentPos + 1;
            break;
        }
        double r = m_random.next();
        // A source outside [0, 1) must not give a position outside the pass.
        if (!(r >= 0.0))
            r = 0.0;
        if (r >= 1.0)
            r = std::nextafter(1.0, 0.0);
        candidate = std::clamp(int(std::floor(r * positions)) + 1, 1, positions);
    }
    currentPos = clamp16(candidate);
    show(currentPos);
}

void LearningState::closeGap()
{
    // Positions CurrentPos..RestCount-1 take the card of the next position.
    // Position 0 is not part of any pass and keeps its 0.
    const int last = std::min<int>(restCount - 1, int(m_set.cardOrder.size()) - 2);
    for (int i = std::max<int>(currentPos, 1); i <= last; ++i)
        m_set.cardOrder[std::size_t(i)] = m_set.cardOrder[std::size_t(i) + 1];
    stepPos = currentPos;
    restCount = clamp16(restCount - 1);
    m_view.setRestText(number(restCount));
}

void LearningState::nextCard()
{
    if (m_variant == Variant::Compare) {
        m_view.setRestText(number(restCount));
        if (!m_setLoaded)
            return;
        draw();
        if (restCount < 3)
            readmitAll();
        return;
    }
    if (!m_setLoaded)
        return;
    m_view.setRestText(number(restCount));
    if (restCount < 3)
        readmitAll();
    draw();
}

void LearningState::remove()
{
    if (m_variant == Variant::Compare) {
        m_view.setRestText(number(restCount));
        if (!m_setLoaded)
            return;
        closeGap();
        m_view.removed();
        if (restCount < 3)
            readmitAll();
        return;
    }
    if (!m_setLoaded)
        return;
    if (restCount < 3) {
        readmitAll();
        return;
    }
    closeGap();
    m_view.removed();
}

void LearningState::readmitAll()
{
    m_view.readmitted();
    const int count = std::max<int>(m_set.cardCount, 0);
    if (int(m_set.cardOrder.size()) < count + 1)
        m_set.cardOrder.resize(std::size_t(count) + 1, 0);
    for (int i = 1; i <= count; ++i)
        m_set.cardOrder[std::size_t(i)] = std::int16_t(i);
    restCount = std::int16_t(count);
    m_view.setTotalText(number(m_set.cardCount));
}

void LearningState::stepUp()
{
    if (!m_setLoaded)
        return;
    m_view.setTitleText(QString::fromStdU16String(m_set.title));
    if (stepPos < restCount)
        stepPos = std::int16_t(stepPos + 1); // below RestCount, so it fits
    if (stepPos == restCount)
        m_view.setTitleText(QStringLiteral("Oben angekommen."));
    if (stepPos > restCount)
        stepPos = restCount;
    m_view.setStepText(number(stepPos));
    currentPos = stepPos;
    show(currentPos);
}

void LearningState::stepDown()
{
    if (!m_setLoaded)
        return;
    m_view.setTitleText(QString::fromStdU16String(m_set.title));
    if (stepPos > 1)
        stepPos = std::int16_t(stepPos - 1);
    if (stepPos == 0)
        m_view.setTitleText(QStringLiteral("unten angekommen."));
    m_view.setStepText(number(stepPos));
    currentPos = stepPos;
    show(currentPos);
}

void LearningState::first()
{
    if (!m_setLoaded)
        return;
    stepPos = 0;
    stepUp();
    m_view.setTitleText(QStringLiteral("Vokabeln: Anfang."));
}

void LearningState::last()
{
    if (!m_setLoaded)
        return;
    // CardCount, not RestCount: step up's clamp brings it back into the pass.
    stepPos = clamp16(int(m_set.cardCount) - 1);
    stepUp();
    m_view.setTitleText(QStringLiteral("Vokabeln: Ende."));
}

} // namespace learners
