#pragma once
// What the editor's open and save dialogs share: a modal window built from
// control rows around the linked drive, folder and file lists, and the
// DialogView its commands show their effects through.

#include "editor/DialogView.h"
#include "shared_ui/ControlTable.h"

#include <QDialog>

namespace shared_ui { class FilePanel; }

namespace editor {

class FileDialog : public QDialog, protected DialogView {
    Q_OBJECT
public:
    const shared_ui::Controls& controls() const { return m_controls; }
    shared_ui::FilePanel* panel() const { return m_panel; }

protected:
    // Builds the rows (one of them the FilePanel "Dateilisten") and places the lists.
    FileDialog(QWidget* parent, const QString& name, const QList<shared_ui::ControlRow>& rows, int widthTwips,
               int heightTwips, const QStringList& kindButtons);

    // DialogView
    QString text(const QString& control) const override;
    void setText(const QString& control, const QString& text) override;
    void setShown(const QString& control, bool shown) override;
    QString listFolder() const override;
    bool setListFolder(const QString& folder) override;
    QString pattern() const override;
    void setPattern(const QString& pattern) override;
    QString selectedFile() const override;
    QString filePath(const QString& name) const override;
    void centre() override;
    void thickBorder() override;
    void setTitle(const QString& title) override;
    void close() override;
    platform::MsgAnswer ask(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                            const QString& title, int defaultButton) override;

    shared_ui::Controls m_controls;
    shared_ui::FilePanel* m_panel = nullptr;
};

} // namespace editor
