#include "shared_ui/ScreenReader.h"

#include "platform/AccessibleName.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>

#include <array>

namespace shared_ui {

namespace {

const char* const NamedValueProperty = "shared_ui_namedValue";
const char* const ToggleProperty = "shared_ui_toggle"; // 0 none, 1 off, 2 on

// A label or a text box read as "name: value": the name is fixed, the text is
// the value, readable as text by readers that ask for it. Always read only: a
// counter a sighted user may click into is still no place to edit for a
// screen reader, and an editable one would draw its idea of the focus to
// every change of the number.
class NamedValueAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit NamedValueAccessible(QWidget* control) : QAccessibleWidget(control, QAccessible::StaticText) { }

    QString value() const
    {
        if (auto* label = qobject_cast<QLabel*>(widget()))
            return label->text();
        if (auto* box = qobject_cast<QLineEdit*>(widget()))
            return box->text();
        return {};
    }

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
    // Every letter lies in the control: enough for a review of the screen to
    // find the text on its line.
    QRect characterRect(int) const override { return QRect(widget()->mapToGlobal(QPoint(0, 0)), widget()->size()); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

// A button read as a toggle: checked while it is on, without the sunken look
// a checkable button would take on screen. Read as a check box: this Qt tells
// screen readers no pressed state of a button.
class ToggleAccessible : public platform::PushButtonAccessible {
public:
    explicit ToggleAccessible(QAbstractButton* button) : PushButtonAccessible(button, QAccessible::CheckBox) { }

    QAccessible::State state() const override
    {
        QAccessible::State s = PushButtonAccessible::state();
        s.checkable = true;
        s.checked = button()->property(ToggleProperty).toInt() == 2;
        return s;
    }
};

const char* const ToldProperty = "shared_ui_told";       // the text told last
const char* const ToldItemProperty = "shared_ui_toldItem"; // which of the two items holds it
const char* const ToldItemText[] = {"shared_ui_told0", "shared_ui_told1"};

// An object screen readers read that stands for no widget and holds nothing:
// what such an interface has to say for children, relations and edits.
class LeafAccessible : public QAccessibleInterface {
public:
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }
};

// What a control tells is read from one of two items inside it, which take
// turns: each telling gives the other one the screen reader's focus, and
// screen readers read the focus moving to it, even when the same text comes
// again. (A changed description or name would be the plain way, but the
// desktop's accessibility bridge of this Qt sends the object in place of the
// new text, so Orca has nothing to say, and it passes on no change of the
// active descendant.)
class ToldItem : public LeafAccessible {
public:
    ToldItem(QWidget* owner, int index) : m_owner(owner), m_index(index) { }

    bool isValid() const override { return m_owner; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_owner); }
    QString text(QAccessible::Text t) const override
    {
        // Each item keeps what it told: the one losing the focus is not read as the new one.
        return t == QAccessible::Name && m_owner ? m_owner->property(ToldItemText[m_index]).toString() : QString();
    }
    QRect rect() const override
    {
        // The second item is a pixel narrower: readers take two items with the
        // same name, role and place for one, and would not read the same text
        // told twice in a row (the same card shown again).
        return m_owner ? QRect(m_owner->mapToGlobal(QPoint(0, 0)), m_owner->size() - QSize(m_index, 0)) : QRect();
    }
    // A plain area, not a label: readers say its text without a role name.
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        s.readOnly = true;
        s.focused = m_owner && m_owner->hasFocus() && active();
        // The item that told before is out of sight: a review of the screen
        // reads what is on the card now, once.
        s.invisible = !m_owner || !m_owner->isVisible() || !active();
        return s;
    }
    bool active() const { return m_owner && m_owner->property(ToldItemProperty).toInt() == m_index; }

private:
    QPointer<QWidget> m_owner;
    int m_index;
};

class TellingAccessible : public QAccessibleWidget {
public:
    explicit TellingAccessible(QWidget* control) : QAccessibleWidget(control, QAccessible::Client)
    {
        for (int i = 0; i < 2; ++i) {
            m_items[std::size_t(i)] = new ToldItem(control, i);
            QAccessible::registerAccessibleInterface(m_items[std::size_t(i)]);
        }
    }
    ~TellingAccessible() override
    {
        for (ToldItem* item : m_items)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
    }

    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < 2 ? m_items[std::size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < 2; ++i)
            if (m_items[std::size_t(i)] == child)
                return i;
        return -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        if (!widget()->hasFocus())
            return nullptr;
        return m_items[std::size_t(widget()->property(ToldItemProperty).toInt() == 1 ? 1 : 0)];
    }
    QString text(QAccessible::Text t) const override
    {
        // Read as a whole ("read current object"), the control gives what it told last.
        if (t == QAccessible::Description)
            return widget()->property(ToldProperty).toString();
        return QAccessibleWidget::text(t);
    }

private:
    std::array<ToldItem*, 2> m_items{};
};

// A menu entry with a shortcut says it after its name ("Nächste Vokabel, F1"):
// this Qt hands screen readers the key in a form Orca does not read out.
// Otherwise the entry is read as the toolkit reads it.
class MenuEntryAccessible : public LeafAccessible, public QAccessibleActionInterface {
public:
    MenuEntryAccessible(QMenu* menu, QAction* action) : m_menu(menu), m_action(action) { }

    bool isValid() const override { return m_menu && m_action; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // An access key's "&" goes; "&&" stands for one "&".
        static const QRegularExpression accessKey(QStringLiteral("&(?!&)"));
        if (t == QAccessible::Name)
            return QString(m_action->text()).remove(accessKey) + QStringLiteral(", ")
                   + m_action->shortcut().toString(QKeySequence::NativeText);
        if (t == QAccessible::Accelerator)
            return m_action->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.invisible = !m_menu->isVisible() || !m_action->isVisible();
        s.focusable = true;
        s.focused = m_menu->activeAction() == m_action;
        s.disabled = !m_action->isEnabled();
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid() && m_action->isEnabled())
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override
    {
        return isValid() ? QStringList{m_action->shortcut().toString(QKeySequence::NativeText)} : QStringList{};
    }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

QAccessibleInterface* screenReaderFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        if (action->shortcut().isEmpty() || action->isSeparator() || action->menu())
            return nullptr;
        for (QObject* owner : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner))
                return new MenuEntryAccessible(menu, action);
        return nullptr;
    }
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("QWidget") && object->property(ToldItemProperty).isValid())
        return new TellingAccessible(static_cast<QWidget*>(object));
    if ((className == QLatin1String("QLabel") || className == QLatin1String("QLineEdit"))
        && object->property(NamedValueProperty).toBool())
        return new NamedValueAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("QPushButton") && object->property(ToggleProperty).toInt() != 0)
        return new ToggleAccessible(static_cast<QAbstractButton*>(object));
    return nullptr;
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(screenReaderFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// An interface made for the plain control before gives way to ours.
template <class Ours>
void dropPlainInterface(QWidget* control)
{
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
        made && !dynamic_cast<Ours*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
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
    installFactory();
    const bool first = !control->property(ToldItemProperty).isValid();
    const int item = first ? 0 : 1 - control->property(ToldItemProperty).toInt();
    control->setProperty(ToldProperty, text);
    control->setProperty(ToldItemText[item], text);
    control->setProperty(ToldItemProperty, item);
    if (first)
        dropPlainInterface<TellingAccessible>(control);
    // A window in the background (under a dialog, or another program's) keeps
    // the reader where the user is.
    if (!control->isVisible() || !control->window()->isActiveWindow())
        return;
    QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(control);
    QAccessibleInterface* told = owner ? owner->child(item) : nullptr;
    if (!told)
        return;
    // The item that told before goes out of sight, the new one comes.
    if (QAccessibleInterface* before = first ? nullptr : owner->child(1 - item)) {
        QAccessibleEvent hide(before, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hide);
    }
    QAccessibleEvent show(told, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&show);
    QAccessibleEvent focus(told, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void readAsNamedValue(QWidget* control, const QString& name)
{
    installFactory();
    control->setProperty(NamedValueProperty, true);
    dropPlainInterface<NamedValueAccessible>(control);
    control->setAccessibleName(name);
}

void readMenuShortcuts()
{
    installFactory();
}

void readAsToggle(QAbstractButton* button, bool on)
{
    installFactory();
    const bool wasToggle = button->property(ToggleProperty).toInt() != 0;
    const bool wasOn = button->property(ToggleProperty).toInt() == 2;
    button->setProperty(ToggleProperty, on ? 2 : 1);
    if (!wasToggle) {
        dropPlainInterface<ToggleAccessible>(button);
        return;
    }
    if (wasOn == on)
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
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
