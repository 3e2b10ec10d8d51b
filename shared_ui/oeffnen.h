#pragma once
// The learners' open dialog: choose a card file, preview its header, load it.

#include "shared_ui/LearnerState.h"

#include <QDialog>
#include <functional>

namespace shared_ui {

class oeffnen : public QDialog {
    Q_OBJECT
public:
    // setMaxVokFeld writes the card count into the calling window's MaxVokFeld after a load.
    oeffnen(LearnerState& state, std::function<void(const QString&)> setMaxVokFeld,
            QWidget* parent = nullptr);
    ~oeffnen() override;

private:
    struct Private;
    Private* d;
};

// Creates the dialog, shows it modally through platform::runModal and destroys it
// when it closes. Afterwards the caller reads state.set and state.setLoaded.
void showOpenDialog(LearnerState& state, std::function<void(const QString&)> setMaxVokFeld,
                    QWidget* parent);

} // namespace shared_ui
