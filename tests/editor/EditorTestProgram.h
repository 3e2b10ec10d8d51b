#pragma once
// A fresh wortwerk for each test: the state, the window after its load, and
// the test hooks of message boxes, modal windows and ending the program.

#include "../common/RenderToPng.h"
#include "editor/NeueVokabeln.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/System.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace testutil {

struct EditorTestProgram {
    editor::EditorState state;
    std::unique_ptr<editor::NeueVokabeln> window;
    int ended = 0;

    EditorTestProgram()
    {
        platform::initFonts(); // as main() does
        platform::MessageBoxTest::reset();
        platform::MessageBoxTest::enable();
        platform::ModalTest::reset();
        platform::ModalTest::enable();
        platform::setEndProcessHandler([this] { ++ended; });
        platform::setOpenUrlHandler([](const QString&) {});
        window = std::make_unique<editor::NeueVokabeln>(state);
        window->show();
        window->windowLoad();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    ~EditorTestProgram()
    {
        window.reset();
        platform::MessageBoxTest::reset();
        platform::ModalTest::reset();
        platform::setEndProcessHandler({});
        platform::setOpenUrlHandler({});
        platform::ScreenPointer::normal();
    }
    EditorTestProgram(const EditorTestProgram&) = delete;
    EditorTestProgram& operator=(const EditorTestProgram&) = delete;

    template <class T> T* get(const QString& name) const { return window->controls().get<T>(name); }
    template <class T> T* get(const QString& name, int i) const { return window->controls().get<T>(name, i); }
    QWidget* field(int k) const { return window->controls().widget(QStringLiteral("VokabelInput(%1)").arg(k)); }

    // What a label, text box or card field shows.
    QString text(const QString& name) const
    {
        QWidget* w = window->controls().widget(name);
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* t = qobject_cast<QLineEdit*>(w))
            return t->text();
        if (auto* a = qobject_cast<QPlainTextEdit*>(w))
            return a->toPlainText();
        return QStringLiteral("<no text in %1>").arg(name);
    }
    QString fieldText(int k) const { return text(QStringLiteral("VokabelInput(%1)").arg(k)); }

    // Types into whatever has the keyboard, as a user does.
    void type(const QString& keys) const { QTest::keyClicks(keyboard(), keys); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const { QTest::keyClick(keyboard(), k, m); }
    // Types a card into the shown fields and steps on, as the keyboard user does.
    void typeCard(const QString& word, const QString& german) const
    {
        type(word);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        type(german);
        key(Qt::Key_Return, Qt::ShiftModifier);
    }
    QWidget* keyboard() const
    {
        // After a modal dialog the window is active again once the platform says so.
        if (!QApplication::focusWidget())
            (void)QTest::qWaitForWindowActive(window.get());
        return QApplication::focusWidget();
    }
    void click(const QString& name) const
    {
        auto* b = window->controls().get<QAbstractButton>(name);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    QString stored(int card, cards::Field f) const
    {
        return QString::fromStdU16String(cards::field(state.set.cards.at(std::size_t(card)), f));
    }
};

} // namespace testutil
