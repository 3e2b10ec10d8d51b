#pragma once
// What the editor's commands change on screen. The window NeueVokabeln is one
// implementation; tests use a recording one and check every visible effect.

#include "exchange/FieldMapping.h"
#include "platform/MessageBox.h"

#include <QString>

#include <optional>

namespace editor {

// The four header boxes and the font code box, each with a change handler.
enum class HeaderBox {
    FileName, // DATeiName_Feld
    Title,    // Text1
    Language, // SPRache_Feld
    Source,   // Feld_Quelle
    FontCode, // OPTionen_Anzege
};

class EditorView {
public:
    virtual ~EditorView() = default;

    // The card fields VokabelInput(0..4). Texts are as the card set stores
    // them: a line break is carriage return and line feed.
    virtual QString fieldText(int k) const = 0;
    virtual void setFieldText(int k, const QString& text) = 0;
    // The same as an edit of the shown card that Ctrl+Z takes back;
    // setFieldText shows another card and starts the field's undo afresh.
    virtual void editFieldText(int k, const QString& text) { setFieldText(k, text); }
    // FeldFläche(k) and VokabelInput(k) together: white, or the pale blue.
    virtual void setFieldWhite(int k, bool white) = 0;
    virtual void setArrowShown(int k, bool shown) = 0; // Arrow(k)
    // The field takes the keyboard; caretAtEnd puts the caret after its last character.
    virtual void focusField(int k, bool caretAtEnd = false) = 0;
    // False, and the field's font unchanged, when the family cannot be set.
    virtual bool setFieldFont(int k, const QString& family) = 0;
    virtual void setFieldPointSize(int k, double points) = 0;

    virtual void setPrompt(const QString& text) = 0;                          // SPRLetter
    virtual void setLights(const QString& left, const QString& right) = 0;    // RotLicht(0), (1)
    virtual void setInfo(const QString& text) = 0;                            // InfoFeld
    virtual void setPosition(const QString& text) = 0;                        // Bezeichnung2
    virtual void showSaveButton() = 0;                                        // SichereDatei
    virtual void setCaption(const QString& text) = 0;
    virtual void centre() = 0;
    virtual void thickBorder() = 0;
    virtual void openInBrowser(const QString& address) = 0;

    // Header boxes. setBoxText only shows the text: the commands run the
    // box's change handler themselves when the text really changes.
    virtual QString boxText(HeaderBox box) const = 0;
    virtual void setBoxText(HeaderBox box, const QString& text) = 0;
    virtual void setBoxEnabled(HeaderBox box, bool enabled) = 0;
    virtual void setRedArrowShown(int i, bool shown) = 0; // ArrowRed(i)

    virtual void setChosenFont(const QString& text) = 0; // GewählteSchrift_Feld
    virtual void focusFontModeButton(int i) = 0;         // Schrift_setzen(i)

    // Sonderzeichen(j): shown with its caption, or hidden.
    virtual void setSpecialChar(int j, const QString& caption) = 0;
    virtual void hideSpecialChar(int j) = 0;
    // SonderzeichenD(j)
    virtual bool germanCharShown(int j) const = 0;
    virtual void setGermanCharShown(int j, bool shown) = 0;

    // Tells screen readers a status once (the card now shown, what a command
    // did); sighted users see it in the position and info lines already.
    virtual void tell(const QString& text) { (void)text; }

    // Which field of a table or deck becomes which card field, asked before
    // it is imported: the mapping dialog, modal over the window that has the
    // keyboard. None where the learner cancelled.
    virtual std::optional<exchange::FieldChoice> chooseImportFields(const exchange::SourcePreview& preview,
                                                                    const exchange::FieldProposal& proposal);

    // A modal message box over the window.
    virtual platform::MsgAnswer ask(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                    const QString& title, int defaultButton) = 0;
};

} // namespace editor
