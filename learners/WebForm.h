#pragma once
// The learners' web-links window.

#include <QDialog>

namespace learners {

class WebForm : public QDialog {
    Q_OBJECT
public:
    explicit WebForm(QWidget* parent = nullptr);
};

// Creates WebForm, shows it modally through platform::runModal, destroys it.
void showWebForm(QWidget* parent);

} // namespace learners
