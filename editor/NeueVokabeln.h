#pragma once
// NeueVokabeln, the editor window of wortwerk: builds its controls from the
// table, forwards every event to the editor's commands and shows what they
// change.

#include "editor/EditorCommands.h"
#include "editor/EditorState.h"
#include "editor/EditorView.h"
#include "editor/Languages.h"
#include "shared_ui/ControlTable.h"

#include <QMainWindow>

#include <array>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QSessionManager;

namespace shared_ui {
class SpeechCommands;
}

namespace editor {

class NeueVokabeln : public QMainWindow, private EditorView {
    Q_OBJECT
public:
    explicit NeueVokabeln(EditorState& state, QWidget* parent = nullptr);
    ~NeueVokabeln() override;

    // The Load event: InitEditor, the remembered folder, the sunken edge.
    void windowLoad();
    // Opens a card file named on the command line: the open command, with the
    // file loaded by the open button's steps and no dialog.
    void openFile(const QString& path);

    EditorCommands& commands() { return m_commands; }
    const shared_ui::Controls& controls() const { return m_controls; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // EditorView
    QString fieldText(int k) const override;
    void setFieldText(int k, const QString& text) override;
    void editFieldText(int k, const QString& text) override;
    void setFieldWhite(int k, bool white) override;
    void setArrowShown(int k, bool shown) override;
    void focusField(int k, bool caretAtEnd) override;
    bool setFieldFont(int k, const QString& family) override;
    void setFieldPointSize(int k, double points) override;
    void setPrompt(const QString& text) override;
    void setLights(const QString& left, const QString& right) override;
    void setInfo(const QString& text) override;
    void setPosition(const QString& text) override;
    void showSaveButton() override;
    void setCaption(const QString& text) override;
    void centre() override;
    void thickBorder() override;
    void openInBrowser(const QString& address) override;
    QString boxText(HeaderBox box) const override;
    void setBoxText(HeaderBox box, const QString& text) override;
    void setBoxEnabled(HeaderBox box, bool enabled) override;
    void setRedArrowShown(int i, bool shown) override;
    void setChosenFont(const QString& text) override;
    void focusFontModeButton(int i) override;
    void setSpecialChar(int j, const QString& caption) override;
    void hideSpecialChar(int j) override;
    bool germanCharShown(int j) const override;
    void setGermanCharShown(int j, bool shown) override;
    void tell(const QString& text) override;
    platform::MsgAnswer ask(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                            const QString& title, int defaultButton) override;

    // A drag or drop of a file, anywhere on the window: true when taken.
    bool takeDrag(QEvent* event);
    void buildControls();
    void connectCommands();
    QWidget* field(int k) const { return m_vokabelInput[k]; }
    QLineEdit* box(HeaderBox which) const { return m_boxes[int(which)]; }
    void commitData(QSessionManager& manager);
    // Screen readers hear the pronunciation as IPA, not as the phonetic font's keys.
    void describePronunciation();

    // The field being typed in (the keyboard's), else the one last activated.
    int typedField() const;

    EditorCommands m_commands;
    shared_ui::SpeechCommands* m_speech = nullptr;
    QWidget* m_client = nullptr;
    shared_ui::Controls m_controls;

    // The controls the view changes, looked up once after the build.
    std::array<QWidget*, 5> m_vokabelInput{}; // a QPlainTextEdit, or the QLineEdit of the pronunciation
    std::array<QLabel*, 5> m_feldFlaeche{};
    std::array<QLabel*, 5> m_arrow{};
    std::array<QLineEdit*, 5> m_boxes{}; // indexed by HeaderBox
    std::array<QLabel*, 4> m_arrowRed{};
    std::array<QLabel*, 2> m_rotLicht{};
    std::array<QPushButton*, 4> m_schriftSetzen{};
    std::array<QPushButton*, SpecialCharButtons> m_sonderzeichen{};
    std::array<QPushButton*, 9> m_sonderzeichenD{};
    QLabel* m_sprLetter = nullptr;
    QLabel* m_infoFeld = nullptr;
    QLabel* m_bezeichnung2 = nullptr;
    QLabel* m_gewaehlteSchrift = nullptr;
    QAbstractButton* m_sichereDatei = nullptr;
    // Tells screen readers the statuses; draws nothing.
    QWidget* m_ansage = nullptr;
    shared_ui::WindowAnnouncements* m_announcements = nullptr;
};

} // namespace editor
