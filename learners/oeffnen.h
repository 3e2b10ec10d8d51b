#pragma once
// The learners' open dialog: choose a card file, preview its header, load it.

#include "learners/LearnerState.h"

#include <QDialog>
#include <functional>

namespace learners {

class oeffnen : public QDialog {
    Q_OBJECT
public:
    // setMaxVokFeld writes the card count into the calling window's MaxVokFeld after a load.
    oeffnen(LearnerState& state, std::function<void(const QString&)> setMaxVokFeld,
            QWidget* parent = nullptr);
    ~oeffnen() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Private;
    Private* d;

    void kindChosen(int index);     // Command1(index) clicked: its pattern is listed
    void PeekCardFile(const QString& name); // a file of the list clicked once
    void fileSelected();            // the list's selection changed
    void LoadCardFile();            // OK clicked or a file double-clicked
    void clearPreview();
};

// Creates the dialog, shows it modally through platform::runModal and destroys it
// when it closes. Afterwards the caller reads state.set and state.setLoaded.
void showOpenDialog(LearnerState& state, std::function<void(const QString&)> setMaxVokFeld,
                    QWidget* parent);

} // namespace learners
