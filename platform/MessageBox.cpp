#include "platform/MessageBox.h"
#include "platform/System.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

struct TestState {
    bool enabled = false;
    QList<MsgAnswer> queued;
    QList<MessageBoxRecord> shown;
};

TestState& testState()
{
    static TestState state;
    return state;
}

QList<MsgAnswer> answersOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return { MsgAnswer::Ok };
    case MsgButtons::YesNo:
        return { MsgAnswer::Yes, MsgAnswer::No };
    case MsgButtons::YesNoCancel:
        return { MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel };
    }
    return { MsgAnswer::Ok };
}

QMessageBox::StandardButton standardButton(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::Ok:
        return QMessageBox::Ok;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QString buttonCaption(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::Ok:
        return QStringLiteral("OK");
    case MsgAnswer::Yes:
        return QStringLiteral("&Ja");
    case MsgAnswer::No:
        return QStringLiteral("&Nein");
    case MsgAnswer::Cancel:
        return QStringLiteral("Abbrechen");
    }
    return QString();
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MsgAnswer messageBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title, int defaultButton)
{
    const QList<MsgAnswer> answers = answersOf(buttons);
    // A default outside the buttons falls back to the first, as the system box does.
    if (defaultButton < 1 || defaultButton > answers.size())
        defaultButton = 1;
    const MsgAnswer defaultAnswer = answers.at(defaultButton - 1);
    const QString shownTitle = title.isEmpty() ? QApplication::applicationName() : title;

    TestState& t = testState();
    if (t.enabled) {
        MessageBoxRecord record;
        record.text = text;
        record.title = shownTitle;
        record.buttons = buttons;
        record.icon = icon;
        record.defaultButton = defaultButton;
        record.answer = t.queued.isEmpty() ? defaultAnswer : t.queued.takeFirst();
        t.shown.append(record);
        return record.answer;
    }

    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText); // the text exactly as given, never read as markup
    // Texts break lines with CR LF as the system boxes expect; Qt wants a plain LF.
    box.setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setWindowTitle(shownTitle);
    box.setIcon(qtIcon(icon));
    // The captions a German desktop gives these buttons, whatever translations Qt has.
    for (MsgAnswer a : answers)
        box.addButton(standardButton(a))->setText(buttonCaption(a));
    box.setDefaultButton(standardButton(defaultAnswer));
    // Closing the box (Esc, close box) means the last button: OK, No or Cancel.
    box.setEscapeButton(standardButton(answers.last()));
    runModal(&box);
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton sb =
        clicked ? box.standardButton(clicked) : standardButton(answers.last());
    for (MsgAnswer a : answers)
        if (standardButton(a) == sb)
            return a;
    return answers.last();
}

namespace MessageBoxTest {

void enable() { testState().enabled = true; }

void queueAnswer(MsgAnswer answer) { testState().queued.append(answer); }

QList<MessageBoxRecord> shown() { return testState().shown; }

void reset() { testState() = TestState(); }

} // namespace MessageBoxTest

} // namespace platform
