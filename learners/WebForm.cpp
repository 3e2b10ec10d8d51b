#include "learners/WebForm.h"

#include "platform/System.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/ControlTable.h"
#include "learners/Keyboard.h"
#include "shared_ui/WebLinks.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace learners {

using namespace shared_ui;

namespace {

const QString homeCaption =
    QStringLiteral("Vokabeltrainer Webseite mit eventuell neuen Vokabeln und Texten.");
const QString explanation = QStringLiteral(
    "Diese Links führen zu einigen meiner Webseiten. Es handelt sich einerseits um Themen meiner Kunst und auch "
    "meiner kostenlosen Software. Zudem in diesem Falle auch zur Webseite des Vokabeltrainers der 2017 neu "
    "programmiert wurde.");

// Tops of Webadressen(0) to (6), all at left 2880, 6855 x 375.
constexpr int linkTops[7] = {720, 1200, 1800, 2280, 2880, 3480, 3960};

// One link label: pointer Hand1 on move and release, Hand3 on press; a left
// click (press and release over the label) opens its address.
class LinkFilter : public QObject {
public:
    LinkFilter(QLabel* label, QWidget* window, QString address)
        : QObject(label), m_label(label), m_window(window), m_address(std::move(address))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        const ButtonImageStore& store = ButtonImageStore::learners();
        switch (e->type()) {
        case QEvent::MouseMove:
            m_label->setCursor(store.cursor(QStringLiteral("Hand1")));
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(e);
            m_label->setCursor(store.cursor(QStringLiteral("Hand3")));
            if (me->button() == Qt::LeftButton)
                m_pressed = true;
            return true; // the press belongs to the link, not to the window below
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            m_label->setCursor(store.cursor(QStringLiteral("Hand1")));
            const bool click = m_pressed && me->button() == Qt::LeftButton
                               && m_label->rect().contains(me->position().toPoint());
            if (me->button() == Qt::LeftButton)
                m_pressed = false;
            if (click)
                OpenInBrowser(m_window, m_address); // the window stays open
            return true;
        }
        default:
            return false;
        }
    }

private:
    QLabel* m_label;
    QWidget* m_window;
    QString m_address;
    bool m_pressed = false;
};

const char* const LinkAddressProperty = "webFormLinkAddress";

// A link label as a screen reader sees it: a link whose press action opens the
// address, as a click does. The press runs as the next event, so the reader's
// call returns before anything else happens.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction())
            return;
        QPointer<QWidget> label = widget();
        QTimer::singleShot(0, label, [label] {
            if (label)
                OpenInBrowser(label->window(), label->property(LinkAddressProperty).toString());
        });
    }
};

QAccessibleInterface* linkFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLabel") && object && object->isWidgetType()
        && object->property(LinkAddressProperty).isValid())
        return new LinkAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

// The window as a table: header and picture, the links Webadressen(0) to (7),
// the line above the explanation, the explanation and the exit button.
const QList<ControlRow>& webControls()
{
    using K = ControlKind;
    static const QList<ControlRow> rows = [] {
        TextLook link;
        link.family = QStringLiteral("Arial");
        link.points = 12;
        link.bold = true;
        link.align = Qt::AlignLeft | Qt::AlignVCenter;
        link.foreground = QColor(255, 0, 0);
        link.background = Qt::white;
        link.border = true;
        link.wordWrap = false;
        TextLook line;
        line.foreground = QColor(72, 164, 232);

        QList<ControlRow> r = {
            {K::Picture, "Kopf", {0, 0, 4080, 1185}, {}, {}, {}, {}, ":/images/windows/WebKopf.svg"},
            {K::Picture, "Picture1", {240, 720, 2295, 3135}, {}, {}, {}, {}, ":/images/windows/WebBild.svg"},
        };
        const QList<WebLink>& links = webLinks();
        for (int i = 0; i < 7; ++i)
            r.append({K::Label, indexedName("Webadressen", i), {2880, linkTops[i], 6855, 375}, links.at(i).caption,
                      {}, link});
        r.append({
            {K::Label, "Webadressen(7)", {240, 4560, 9495, 375}, homeCaption, {}, link},
            // Two pixels (30 twips) wide, across the window at top 5040.
            {K::Line, "Line1(1)", {0, 5025, 9870, 30}, {}, {}, line},
            // Text1 would reach 30 twips below the window; it ends at the edge instead
            // (its three lines need far less than the height).
            {K::Label, "Text1", {240, 5280, 8175, 6345 - 5280}, explanation, {}, TextLook{}},
            {K::ImageButton, "ExitTaste", {8880, 5280, 750, 750}, {}, " Verlassen ", {}},
        });
        return r;
    }();
    return rows;
}

// Makes the label a link to `address` for the mouse and for screen readers.
void makeLink(QLabel* label, const QString& address)
{
    label->setCursor(ButtonImageStore::learners().cursor(QStringLiteral("Hand1")));
    label->setMouseTracking(true);
    label->setAccessibleName(label->text());
    label->setAccessibleDescription(address);
    label->setProperty(LinkAddressProperty, address);
    // An interface made for the plain label while it was set up gives way to the link's.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
    if (made && made->role() != QAccessible::Link)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    label->installEventFilter(new LinkFilter(label, label->window(), address));
}

} // namespace

WebForm::WebForm(QWidget* parent)
    : QDialog(parent)
{
    static const bool linksAccessible = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    Q_UNUSED(linksAccessible);
    makeBareDialog(this, QStringLiteral("WebForm"));
    // No caption on screen; a screen reader still names the window.
    setAccessibleName(QStringLiteral("Webseiten"));

    const Controls controls = buildControls(this, webControls());
    applyLooks(controls, {{"ExitTaste", "OK_normal", "OK_gedrückt"}}, ButtonImageStore::learners());
    QList<QWidget*> tabChain;
    for (int i = 0; i < 8; ++i) {
        auto* label = controls.get<QLabel>(QStringLiteral("Webadressen"), i);
        const QString address = i < 7 ? webLinks().at(i).address : homePageAddress();
        makeLink(label, address);
        // Tab reaches each link; Space or Enter opens it, as a click does.
        pressableByKeyboard(label, [this, address] { OpenInBrowser(this, address); });
        tabChain << label;
    }
    tabChain << controls.widget(QStringLiteral("ExitTaste"));
    setTabChain(tabChain);
    connectCommands(controls,
                    {{QStringLiteral("ExitTaste"),
                      [this] {
                          platform::ScreenPointer::hourglass(); // the caller sets it back when the modal call returns
                          accept();
                      }}},
                    this);

    fixClientSize(this, 9870, 6345);
    // Enter at once leaves, as the exit button does.
    controls.widget(QStringLiteral("ExitTaste"))->setFocus();
    makeDraggable(this);

    // Load steps.
    platform::ScreenPointer::normal();
    CentreWindow(this);
    ThickBorder(this);
}

void showWebForm(QWidget* parent)
{
    auto form = std::make_unique<WebForm>(parent);
    platform::runModal(form.get());
}

} // namespace learners
