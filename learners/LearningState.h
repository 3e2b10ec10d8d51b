#pragma once
// The learning state and card commands shared by merkzug and zweiblick:
// a pass of positions in CardOrder, a random draw, stepping, remove and
// readmit. The two programs differ in a few steps; Variant names them.

#include "cards/CardSet.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace learners {

// Uniform in [0, 1) from one fixed seed at every program start; never reseeded.
class Random {
public:
    static constexpr std::uint64_t DefaultSeed = 0x5EED'CA4D'0001ULL;
    explicit Random(std::uint64_t seed = DefaultSeed);
    double next();
    // Tests put in their own numbers; empty restores the generator.
    void setSource(std::function<double()> source);

private:
    std::uint64_t m_state;
    std::function<double()> m_source;
};

// What the commands change on screen, in the order they change it.
class LearningView {
public:
    virtual ~LearningView() = default;
    virtual void setRestText(const QString& text) = 0;  // MaxLernFeld
    virtual void setTotalText(const QString& text) = 0; // MaxVokFeld
    virtual void setStepText(const QString& text) = 0;  // VokNr
    virtual void setTitleText(const QString& text) = 0; // TitelText
    // The window's ShowCard for card number `card` (its own faces and side code).
    virtual void showCard(std::int16_t card) = 0;
    // At every readmit all, before it touches CardOrder and the counters
    // (zweiblick writes its message here; merkzug shows nothing).
    virtual void readmitted() {}
    // After remove took the card at CurrentPos out of the pass.
    virtual void removed() {}
};

enum class Variant {
    Learn,  // merkzug: rest check before the draw; remove readmits instead when < 3
    Compare // zweiblick: MaxLernFeld first, SetLoaded check, rest check after draw/remove
};

class LearningState {
public:
    LearningState(Variant variant, cards::CardSet& set, const bool& setLoaded, LearningView& view,
                  Random& random);

    std::int16_t restCount = 0;
    std::int16_t currentPos = 0;
    std::int16_t stepPos = 0;

    void nextCard();
    void remove();
    void readmitAll();
    void stepUp();
    void stepDown();
    void first();
    void last();

    // The card number at CurrentPos, or 0 when that position is outside CardOrder.
    std::int16_t currentCard() const;

private:
    Variant m_variant;
    cards::CardSet& m_set;
    const bool& m_setLoaded;
    LearningView& m_view;
    Random& m_random;

    void draw();
    void closeGap();
    void show(std::int16_t pos);
    // The card number at position pos, or 0 when pos holds no card of the set.
    std::int16_t cardAt(int pos) const;
};

} // namespace learners
