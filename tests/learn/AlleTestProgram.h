#pragma once
// A fresh merkzug for each test: program state, generator and learn window,
// with open-dialog drivers that leave the state as a load would.

#include "common/LearnerTestProgram.h"
#include "common/TestCardSets.h"
#include "learn/ALLE.h"
#include "platform/ImageButton.h"
#include "shared_ui/ButtonImageStore.h"

#include <QTemporaryDir>
#include <QTest>

namespace testing {

inline cards::Text u16(const QString& s)
{
    return s.toStdU16String();
}

// Card i: "Haus i" / "house i", a German text with a line break mark.
inline cards::CardSet makeSet(int n, const QString& title = QStringLiteral("Englisch Lektion 1"),
                              const QString& fontCode = QStringLiteral("LA"))
{
    return testutil::makeCardSet(
        n, {"Haus %1", "Das Haus %1@steht hier.", "house %1", "The house %1 stands here.", "haUs %1"}, title,
        fontCode, QStringLiteral("Englisch"));
}

inline bool samePicture(const QPixmap& a, const QPixmap& b)
{
    return !a.isNull() && a.toImage() == b.toImage();
}

inline QPixmap stored(const QString& name)
{
    return shared_ui::ButtonImageStore::learners().Get(name);
}

struct TestProgram : testutil::LearnerTestProgram<learn::ALLE> {
    int ended = 0;
    // The learning plan's folder: never the user's.
    QTemporaryDir planDir;

    explicit TestProgram(const QString& planFolder = {}) : LearnerTestProgram(learners::LearnerProgram::Merkzug)
    {
        platform::setEndProcessHandler([this] { ++ended; });
        window = std::make_unique<learn::ALLE>(state, random);
        window->setPlanFolder(planFolder.isEmpty() ? planDir.path() : planFolder);
    }

    // The dialog loads `set` from the file `path`, as a good load leaves the state.
    Driver loadsFrom(const cards::CardSet& set, const QString& path)
    {
        return [this, set, path](QDialog* d) {
            state.selectedPath = path;
            state.setLoaded = false;
            state.set = set;
            state.setLoaded = true;
            d->accept();
        };
    }

    // The dialog rejected the chosen file: the set stays, SetLoaded is false.
    Driver rejectsFile()
    {
        return [this](QDialog* d) {
            state.setLoaded = false;
            d->accept();
        };
    }

    // Program start: the window on screen, then its window start with `driver`
    // answering the open dialog.
    bool start(Driver driver)
    {
        platform::ModalTest::queueDriver(std::move(driver));
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        window->windowStart();
        return true;
    }

    QWidget* w(const QString& name) const { return window->controls().widget(name); }
    platform::ImageButton* button(const QString& name) const
    {
        return qobject_cast<platform::ImageButton*>(w(name));
    }
    void click(const QString& name) const { QTest::mouseClick(w(name), Qt::LeftButton); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        // The window takes the focus back after its modal windows close.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), k, mods);
    }
    // The three card controls as one line: word | phonetic | text.
    QString face() const
    {
        return text(QStringLiteral("VokabelFeld")) + " | " + text(QStringLiteral("LautschriftFeld")) + " | "
               + text(QStringLiteral("TextFeld"));
    }
    static QString germanFace(int card)
    {
        return QStringLiteral("Haus %1 |  | Das Haus %1\nsteht hier.").arg(card);
    }
    static QString foreignFace(int card)
    {
        return QStringLiteral("house %1 | haUs %1 | The house %1 stands here.").arg(card);
    }
    int currentCard() const { return window->learning().currentCard(); }
};

} // namespace testing
