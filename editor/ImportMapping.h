#pragma once
// Which field of a table or deck becomes which card field, chosen before the
// import: the source's fields with its first notes, for each card field a
// choice of the source's fields (or none), the proposal chosen at first.
// Choosing a field another card field has swaps the two. Taken only while
// some field is chosen for the German word.

#include "exchange/FieldMapping.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace editor {

class ImportMappingView {
public:
    virtual ~ImportMappingView() = default;
    // The source's fields (the table's heads) and its first notes, a row each.
    virtual void showSource(const QStringList& names, const QList<QStringList>& notes) = 0;
    // Under each source field's name: the card field it becomes, or empty.
    virtual void showTargets(const QStringList& targets) = 0;
    // The card fields in file order (Deutsch, Text für Deutsch, Vokabel, ...):
    // the choices (the first "(keines)", then the source's fields) and the one chosen.
    virtual void setChoices(int cardField, const QStringList& choices) = 0;
    virtual void setChosen(int cardField, int index) = 0;
    virtual void setProposal(const QString& text) = 0;
    virtual void setTakeEnabled(bool enabled) = 0;
    virtual void close(bool taken) = 0;
};

class ImportMapping {
public:
    ImportMapping(ImportMappingView& view, const exchange::SourcePreview& preview,
                  const exchange::FieldProposal& proposal);

    void load();
    // The learner chose `index` (0: none, n: the source's field n) for card field k (file order).
    void choose(int cardField, int index);
    void take();   // Return, "Übernehmen"
    void cancel(); // Escape, "Abbrechen", the close box

    // The choice, once taken; none while open or after a cancel.
    std::optional<exchange::FieldChoice> result() const { return m_result; }

    static QString noneText() { return QStringLiteral("(keines)"); }

private:
    void show();

    ImportMappingView& m_view;
    const exchange::SourcePreview& m_preview;
    const exchange::FieldProposal& m_proposal;
    exchange::FieldChoice m_choice{}; // by ColumnOrder, as the importers take it
    std::optional<exchange::FieldChoice> m_result;
};

// The card fields in file order, as the dialog lists them.
cards::Field cardFieldAt(int k);

} // namespace editor
