#pragma once
// A fresh learner program for each test (merkzug or zweiblick): program
// state, generator and window, the test hooks of modal windows and message
// boxes, and open-dialog drivers that leave the state as a load would.

#include "learners/LearningState.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "learners/LearnerState.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <memory>

namespace testutil {

template<typename Window>
struct LearnerTestProgram {
    using Driver = std::function<void(QDialog*)>;

    learners::LearnerState state;
    learners::Random random;
    std::unique_ptr<Window> window; // made by the fixture, once its hooks are in place

    explicit LearnerTestProgram(learners::LearnerProgram program) : state(program)
    {
        platform::initFonts(); // as main() does
        platform::ModalTest::reset();
        platform::ModalTest::enable();
        platform::MessageBoxTest::reset();
        platform::MessageBoxTest::enable();
    }
    ~LearnerTestProgram()
    {
        window.reset();
        platform::ModalTest::reset();
        platform::MessageBoxTest::reset();
        platform::setEndProcessHandler({});
        platform::ScreenPointer::normal();
    }
    LearnerTestProgram(const LearnerTestProgram&) = delete;
    LearnerTestProgram& operator=(const LearnerTestProgram&) = delete;

    // The dialog loads `set`, as a good load leaves the state.
    Driver loads(const cards::CardSet& set)
    {
        return [this, set](QDialog* d) {
            state.setLoaded = false;
            state.set = set;
            state.setLoaded = true;
            d->accept();
        };
    }
    // The learner leaves the dialog without loading.
    static void closes(QDialog* d) { d->reject(); }

    // The text a label or text box shows.
    QString text(const QString& name) const
    {
        if (auto* l = window->template findChild<QLabel*>(name))
            return l->text();
        if (auto* t = window->template findChild<QLineEdit*>(name))
            return t->text();
        return QStringLiteral("<no text control %1>").arg(name);
    }
};

} // namespace testutil
