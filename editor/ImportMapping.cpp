/*
 * Holds the learner's choice of source field for each of the five card fields and drives an
 * ImportMappingView with it. The choice lives in m_choice, indexed by each card field's place in
 * ColumnOrder, with 0 for none and n for the source's n-th field. load() fills the view once;
 * after that, each choose() changes m_choice and show() repaints the combo boxes, the target heads
 * and the take button from it. take() copies the choice into the result, cancel() clears it, and
 * both close the view.
 */
#include "editor/ImportMapping.h"

#include "exchange/Exchange.h"

#include <algorithm>

namespace editor {

namespace {

std::size_t slotOf(cards::Field f)
{
    // The card field's position in ColumnOrder, which is the slot of m_choice that holds its
    // choice.
    return std::size_t(std::find(exchange::ColumnOrder.begin(), exchange::ColumnOrder.end(), f)
                       - exchange::ColumnOrder.begin());
}

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

cards::Field cardFieldAt(int k)
{
    return static_cast<cards::Field>(k);
}

ImportMapping::ImportMapping(ImportMappingView& view, const exchange::SourcePreview& preview,
                             const exchange::FieldProposal& proposal)
    : m_view(view), m_preview(preview), m_proposal(proposal), m_choice(proposal.fields)
{
    // A proposal beyond the source's fields names none of them.
    for (int& n : m_choice)
        if (n < 0 || std::size_t(n) > preview.names.size())
            n = 0;
}

void ImportMapping::load()
{
    QStringList names;
    for (const std::string& name : m_preview.names)
        names << fromUtf8(name);
    QList<QStringList> notes;
    for (const auto& note : m_preview.notes) {
        QStringList row;
        for (std::size_t i = 0; i < m_preview.names.size(); ++i)
            row << (i < note.size() ? fromUtf8(note[i]) : QString());
        notes << row;
    }
    m_view.showSource(names, notes);
    // With the none entry first, a combo index equals the stored choice value, so setChosen and
    // choose pass it through unchanged.
    const QStringList choices = QStringList{noneText()} + names;
    for (int k = 0; k < 5; ++k)
        m_view.setChoices(k, choices);
    m_view.setProposal(m_proposal.reason.empty() ? QString()
                                                 : QStringLiteral("Vorschlag: ") + fromUtf8(m_proposal.reason) + '.');
    show();
}

void ImportMapping::show()
{
    // One empty head per source field; only the fields that some card field has chosen get a text.
    QStringList targets(qsizetype(m_preview.names.size()));
    for (int k = 0; k < 5; ++k) {
        const int n = m_choice[slotOf(cardFieldAt(k))];
        m_view.setChosen(k, n);
        if (n >= 1)
            targets[n - 1] = QStringLiteral("→ ") + QString::fromUtf8(cards::fieldDisplayName(cardFieldAt(k)));
    }
    m_view.showTargets(targets);
    // Also checked again in take(), since Return reaches take through the default button.
    m_view.setTakeEnabled(m_choice[slotOf(cards::Field::GermanWord)] != 0);
}

void ImportMapping::choose(int cardField, int index)
{
    if (cardField < 0 || cardField >= 5 || index < 0 || std::size_t(index) > m_preview.names.size())
        return;
    int& mine = m_choice[slotOf(cardFieldAt(cardField))];
    if (mine == index)
        return;
    // The field another card field had goes there in exchange.
    for (int& other : m_choice)
        if (index != 0 && other == index)
            other = mine;
    mine = index;
    show();
}

void ImportMapping::take()
{
    if (m_choice[slotOf(cards::Field::GermanWord)] == 0)
        return;
    m_result = m_choice;
    m_view.close(true);
}

void ImportMapping::cancel()
{
    m_result.reset();
    m_view.close(false);
}

} // namespace editor
