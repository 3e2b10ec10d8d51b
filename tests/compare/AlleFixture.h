#pragma once
// A fresh zweiblick for each test: its program state, generator and window,
// card sets made up on the spot, and drivers for the open dialog.

#include "common/LearnerTestProgram.h"
#include "common/TestCardSets.h"
#include "compare/Alle.h"
#include "platform/ImageButton.h"
#include "shared_ui/ButtonImageStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <deque>

namespace fixture {

inline cards::Text u(const QString& s) { return s.toStdU16String(); }

// Card i: "Wort i" / "Text i@zweite Zeile" (German), "word i" / "text i@line two"
// (foreign), phonetic "fon i"; each text after `tag`, so two sets can be told apart.
inline cards::CardSet makeSet(int count, const QString& fontCode = QStringLiteral("LA"),
                              const QString& title = QStringLiteral("Testkarten"), const QString& tag = QString())
{
    return testutil::makeCardSet(count,
                                 {tag + "Wort %1", tag + "Text %1@zweite Zeile", tag + "word %1",
                                  tag + "text %1@line two", tag + "fon %1"},
                                 title, fontCode, QStringLiteral("Englisch"));
}

struct Program : testutil::LearnerTestProgram<compare::Alle> {
    std::deque<double> numbers; // scripted draws; empty means the real generator

    Program() : LearnerTestProgram(learners::LearnerProgram::Zweiblick)
    {
        random.setSource([this] {
            if (numbers.empty())
                return fallback.next();
            const double r = numbers.front();
            numbers.pop_front();
            return r;
        });
        window = std::make_unique<compare::Alle>(state, random);
    }
    // The window goes before the scripted numbers its generator reads.
    ~Program() { window.reset(); }

    // The open dialog loads `set` (as a good load does) when it is next shown.
    void queueLoad(const cards::CardSet& set) { platform::ModalTest::queueDriver(loads(set)); }
    // The learner leaves the open dialog without loading.
    static void queueClose() { platform::ModalTest::queueDriver(&Program::closes); }

    // Program start with `set` loaded through the dialog; the window is shown and active.
    void start(const cards::CardSet& set)
    {
        queueLoad(set);
        startShown();
    }
    void startWithoutSet()
    {
        queueClose();
        startShown();
    }
    void startShown()
    {
        window->windowStart();
        window->show();
        activate();
    }
    // Offscreen, no window becomes active again by itself when a modal one closes.
    void activate()
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template<typename T = QWidget>
    T* find(const QString& name) const
    {
        return window->findChild<T*>(name);
    }
    void click(const QString& name) const
    {
        auto* b = find<QAbstractButton>(name);
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    bool shown(const QString& name) const
    {
        QWidget* w = find(name);
        return w && !w->isHidden();
    }
    // The faces on screen: foreign word, phonetic, foreign text | German word, German text.
    QStringList faces() const
    {
        return {text(QStringLiteral("VokabelFeld(1)")), text(QStringLiteral("LautschriftFeld")),
                text(QStringLiteral("TextFeld(1)")), text(QStringLiteral("VokabelFeld(0)")),
                text(QStringLiteral("TextFeld(0)"))};
    }
    static QStringList facesOf(int i, const QString& tag = QString())
    {
        return {tag + QStringLiteral("word %1").arg(i), tag + QStringLiteral("fon %1").arg(i),
                tag + QStringLiteral("text %1\nline two").arg(i), tag + QStringLiteral("Wort %1").arg(i),
                tag + QStringLiteral("Text %1\nzweite Zeile").arg(i)};
    }
    static QStringList emptyFaces() { return {QString(), QString(), QString(), QString(), QString()}; }
    QAction* action(const QString& name) const { return window->findChild<QAction*>(name); }
    // Moves the hint field off its last text, so a test sees who writes it next.
    void touchInfoFeld() const { find<QLabel>(QStringLiteral("InfoFeld"))->setText(QStringLiteral("-")); }

private:
    learners::Random fallback;
};

inline QImage pictureOf(const QString& name)
{
    return shared_ui::ButtonImageStore::learners().Get(name).toImage();
}

inline QImage pictureOn(const platform::ImageButton* b) { return b->picture().toImage(); }

} // namespace fixture
