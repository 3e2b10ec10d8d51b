#pragma once
// The editor's three help windows. Hilfe1 (the keys that move through the
// fields and cards) and Hilfe2 (the keys of the phonetic font) stay open
// beside the editor without blocking it; Hilfe2 opens Hilfe3 (which keys
// give which signs, language by language) modally and closes with it. They
// only show things: nothing outside them changes but the screen's pointer.

#include "shared_ui/ControlTable.h"

#include <QDialog>
#include <QWidget>

namespace editor {

// Opens the window beside the editor, or brings the open one forward as it is.
void showHilfe1(QWidget* editorWindow);
void showHilfe2(QWidget* editorWindow);

class Hilfe1 : public QWidget {
    Q_OBJECT
public:
    explicit Hilfe1(QWidget* editorWindow);
    const shared_ui::Controls& controls() const { return m_controls; }

private:
    shared_ui::Controls m_controls;
};

class Hilfe2 : public QWidget {
    Q_OBJECT
public:
    explicit Hilfe2(QWidget* editorWindow);
    const shared_ui::Controls& controls() const { return m_controls; }
    // The view shown now: 0 lower case, 1 upper case, 2 special.
    int view() const { return m_view; }
    // Click of Drehen: the winking portrait and the next view.
    void turn();
    // Click of Command1: Hilfe3 modally; this window closes with it.
    void openHilfe3();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPortrait(const QString& name);
    shared_ui::Controls m_controls;
    int m_view = 2; // the turn at opening moves on to the lower case
};

class Hilfe3 : public QDialog {
    Q_OBJECT
public:
    explicit Hilfe3(QWidget* parent);
    const shared_ui::Controls& controls() const { return m_controls; }
    // Click of Beispiel(i): both rows show the example's keys.
    void showExample(int index);
    // Click on the pair `index`, in the row of the keys or of the signs.
    void clickPair(int index, bool signRow);

private:
    shared_ui::Controls m_controls;

    // Both buttons of pair k show `character`, and say so to a screen reader.
    void setPair(int k, const QString& character);
};

} // namespace editor
