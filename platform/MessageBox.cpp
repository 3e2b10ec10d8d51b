#include "platform/MessageBox.h"
#include "platform/System.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPainter>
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

const char* const BorderName = "platformDialogBorder";

// The border: painted over the window's edge, letting every mouse event
// through, following the window's size and kept above its other children.
class DialogBorder : public QWidget {
public:
    explicit DialogBorder(QWidget* window) : QWidget(window)
    {
        setObjectName(QLatin1String(BorderName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        window->installEventFilter(this);
        follow();
        show();
    }

    static constexpr int Width = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == parentWidget()
            && (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest))
            follow();
        return QWidget::eventFilter(watched, e);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = rect();
        // Outer dark line, then a raised edge: light above and left, shadow below and right.
        p.setPen(QColor(64, 64, 64));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        for (int i = 1; i < Width; ++i) {
            const QRect in = r.adjusted(i, i, -i - 1, -i - 1);
            p.setPen(Qt::white);
            p.drawLine(in.topLeft(), in.topRight());
            p.drawLine(in.topLeft(), in.bottomLeft());
            p.setPen(QColor(128, 128, 128));
            p.drawLine(in.bottomLeft(), in.bottomRight());
            p.drawLine(in.topRight(), in.bottomRight());
        }
    }

private:
    void follow()
    {
        setGeometry(parentWidget()->rect());
        // Only the edge is ours; the rest of the window shows through.
        setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(Width, Width, -Width, -Width))));
        raise();
    }
};

} // namespace

void addDialogBorder(QWidget* window)
{
    if (window && !hasDialogBorder(window))
        new DialogBorder(window);
}

bool hasDialogBorder(const QWidget* window)
{
    return window && window->findChild<QWidget*>(QLatin1String(BorderName), Qt::FindDirectChildrenOnly);
}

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
    // An address or path in the text can be copied from the box.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    addDialogBorder(&box);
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
