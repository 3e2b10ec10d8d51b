#pragma once
// The learners' exit question: yes ends the program at once, no returns.

#include <QDialog>

namespace learners {

class EndeFrm : public QDialog {
    Q_OBJECT
public:
    explicit EndeFrm(QWidget* parent = nullptr);
};

// Creates EndeFrm, shows it modally through platform::runModal, destroys it.
void showEndeFrm(QWidget* parent);

} // namespace learners
