#pragma once
// The dialog in which the learner says which field of a table or deck becomes
// which card field, before the import: built from its control table, it
// forwards the choices to ImportMapping and shows what that says.

#include "editor/ImportMapping.h"
#include "shared_ui/ControlTable.h"

#include <QDialog>

#include <optional>

namespace editor {

class ImportMappingDialog : public QDialog, private ImportMappingView {
    Q_OBJECT
public:
    ImportMappingDialog(const exchange::SourcePreview& preview, const exchange::FieldProposal& proposal,
                        QWidget* parent = nullptr);

    const shared_ui::Controls& controls() const { return m_controls; }
    std::optional<exchange::FieldChoice> result() const { return m_mapping.result(); }

    void reject() override; // Escape and the close box

private:
    // ImportMappingView
    void showSource(const QStringList& names, const QList<QStringList>& notes) override;
    void showTargets(const QStringList& targets) override;
    void setChoices(int cardField, const QStringList& choices) override;
    void setChosen(int cardField, int index) override;
    void setProposal(const QString& text) override;
    void setTakeEnabled(bool enabled) override;
    void close(bool taken) override;

    shared_ui::Controls m_controls;
    QStringList m_names;
    ImportMapping m_mapping;
};

// Shows the dialog modally over the window that has the keyboard; the choice,
// or none where the learner cancelled.
std::optional<exchange::FieldChoice> chooseImportFields(const exchange::SourcePreview& preview,
                                                        const exchange::FieldProposal& proposal);

} // namespace editor
