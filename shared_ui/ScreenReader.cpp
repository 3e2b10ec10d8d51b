#include "shared_ui/ScreenReader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace shared_ui {

namespace {

const char* const NamedValueProperty = "shared_ui_namedValue";

// A label read as "name: value": the name is fixed, the text is the value,
// readable as text by readers that ask for it.
class NamedValueAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit NamedValueAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) { }

    QLabel* label() const { return static_cast<QLabel*>(widget()); }
    QString value() const { return label()->text(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return value();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTextInterface: read only, no caret, no selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int start, int end) const override { return value().mid(start, end - start); }
    int characterCount() const override { return int(value().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

QAccessibleInterface* namedValueFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLabel") && object && object->property(NamedValueProperty).toBool())
        return new NamedValueAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

struct TestLog {
    bool enabled = false;
    QList<ScreenReaderTest::Told> told;
};

TestLog& testLog()
{
    static TestLog log;
    return log;
}

} // namespace

void announce(QWidget* control, const QString& text)
{
    if (!control)
        return;
    if (testLog().enabled)
        testLog().told.append({control->objectName(), text});
    // A new description tells readers by itself; the same one again needs telling.
    if (control->accessibleDescription() != text) {
        control->setAccessibleDescription(text);
        return;
    }
    QAccessibleEvent event(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void readAsNamedValue(QLabel* label, const QString& name)
{
    static const bool installed = [] {
        QAccessible::installFactory(namedValueFactory);
        return true;
    }();
    Q_UNUSED(installed);
    label->setProperty(NamedValueProperty, true);
    // An interface made for the plain label before gives way to this one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
        made && !dynamic_cast<NamedValueAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    label->setAccessibleName(name);
}

void setValueText(QLabel* label, const QString& text)
{
    const QString old = label->text();
    label->setText(text);
    if (old == text || !label->property(NamedValueProperty).toBool())
        return;
    QAccessibleTextUpdateEvent event(label, 0, old, text);
    QAccessible::updateAccessibility(&event);
}

namespace ScreenReaderTest {

void enable() { testLog().enabled = true; }
QList<Told> told() { return testLog().told; }
void reset() { testLog() = TestLog(); }

} // namespace ScreenReaderTest

} // namespace shared_ui
