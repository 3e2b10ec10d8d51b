#include "shared_ui/WindowKit.h"

#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/SvgPicture.h"

#include "platform/AccessibleName.h"
#include "platform/Fonts.h"
#include "platform/ImageButton.h"
#include "platform/Twips.h"

#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>

#include <vector>

namespace shared_ui {

namespace {

QRect placeRect(const Place& p) { return platform::twipsRect(p.left, p.top, p.width, p.height); }

// A label whose single border line stays dark whatever colour its text has
// (a plain QFrame box would take the text colour).
class KitLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setSingleBorder(bool on)
    {
        m_border = on;
        setContentsMargins(on ? QMargins(2, 1, 2, 1) : QMargins());
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QLabel::paintEvent(e);
        if (!m_border)
            return;
        QPainter p(this);
        p.setPen(QColor(64, 64, 64));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    bool m_border = false;
};

// One palette for each set of colours the push buttons use. The style keeps
// the button faces it has drawn under the palette's key, and a palette set on
// a widget gets a key of its own: without this every one of twenty alike
// buttons would have its face drawn anew at the first paint.
QPalette sharedPalette(const QPalette& palette)
{
    static std::vector<QPalette> seen;
    for (const QPalette& p : seen)
        if (p == palette)
            return p;
    seen.push_back(palette);
    return palette;
}

// Without a meta-object of its own it stays a QPushButton to styles, screen
// readers and the control lookup.
class KitButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void initStyleOption(QStyleOptionButton* option) const override
    {
        QPushButton::initStyleOption(option);
        option->palette = sharedPalette(option->palette);
    }
};

void applyFont(QWidget* w, const TextLook& look)
{
    w->setFont(platform::font(look.family, look.points, look.bold));
    // Remember the family by the name the window asked for.
    platform::setFontFamily(w, look.family);
}

void place(QWidget* w, const QString& name, Place where)
{
    w->setObjectName(name);
    w->setGeometry(placeRect(where));
}

// Writes the hint on every mouse move or entry over the control.
class HintFilter : public QObject {
public:
    HintFilter(QWidget* control, QLabel* target, QString text, std::function<void()> also)
        : QObject(control), m_target(target), m_text(std::move(text)), m_also(std::move(also))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::HoverMove:
            if (m_target)
                m_target->setText(m_text);
            if (m_also)
                m_also();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QLabel> m_target;
    QString m_text;
    std::function<void()> m_also;
};

} // namespace

QLabel* makeLabel(QWidget* parent, const QString& name, Place where, const QString& text, const TextLook& look)
{
    auto* l = new KitLabel(parent);
    place(l, name, where);
    applyFont(l, look);
    l->setText(text);
    l->setAlignment(look.align);
    l->setWordWrap(look.wordWrap);
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, look.foreground);
    if (look.background.isValid()) {
        pal.setColor(QPalette::Window, look.background);
        l->setAutoFillBackground(true);
    } else {
        l->setAutoFillBackground(false);
        l->setAttribute(Qt::WA_TranslucentBackground);
    }
    l->setPalette(pal);
    l->setSingleBorder(look.border);
    return l;
}

QLineEdit* makeTextBox(QWidget* parent, const QString& name, Place where, const QString& text, const TextLook& look)
{
    auto* t = new QLineEdit(parent);
    place(t, name, where);
    applyFont(t, look);
    t->setText(text);
    t->setAlignment(look.align);
    QPalette pal = t->palette();
    pal.setColor(QPalette::Text, look.foreground);
    pal.setColor(QPalette::Base, look.background.isValid() ? look.background : QColor(Qt::white));
    t->setPalette(pal);
    // Text boxes keep their single frame; look.border does not remove it.
    t->setFrame(true);
    t->setCursorPosition(0);
    return t;
}

QPlainTextEdit* makeTextArea(QWidget* parent, const QString& name, Place where, const QString& text,
                             const TextLook& look)
{
    auto* t = new QPlainTextEdit(parent);
    place(t, name, where);
    applyFont(t, look);
    t->setPlainText(text);
    QPalette pal = t->palette();
    pal.setColor(QPalette::Text, look.foreground);
    pal.setColor(QPalette::Base, look.background.isValid() ? look.background : QColor(Qt::white));
    t->setPalette(pal);
    return t;
}

QPushButton* makePushButton(QWidget* parent, const QString& name, Place where, const QString& caption,
                            const TextLook& look, const QString& toolTip)
{
    auto* b = new KitButton(caption, parent);
    place(b, name, where);
    applyFont(b, look);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, look.foreground);
    if (look.background.isValid())
        pal.setColor(QPalette::Button, look.background);
    b->setPalette(pal);
    b->setToolTip(toolTip);
    // A screen reader reads the caption ("LA", "12") as the name and the tooltip
    // as the description; a button without a caption is named by its tooltip.
    if (caption.trimmed().isEmpty())
        platform::nameByToolTip(b, name);
    else if (!toolTip.trimmed().isEmpty())
        b->setAccessibleDescription(toolTip.trimmed());
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QPushButton* makePicturePushButton(QWidget* parent, const QString& name, Place where, const QString& picture,
                                   const QString& caption, const TextLook& look, const QString& toolTip)
{
    QPushButton* b = makePushButton(parent, name, where, caption, look, toolTip);
    const QPixmap drawn = drawPicture(picture);
    b->setIcon(QIcon(drawn));
    b->setIconSize(drawn.deviceIndependentSize().toSize());
    return b;
}

platform::ImageButton* makeImageButton(QWidget* parent, const QString& name, Place where, const QString& toolTip)
{
    auto* b = new platform::ImageButton(parent);
    place(b, name, where);
    b->setToolTip(toolTip);
    platform::nameByToolTip(b, name);
    return b;
}

QLabel* makePicture(QWidget* parent, const QString& name, Place where)
{
    auto* l = new QLabel(parent);
    place(l, name, where);
    l->setScaledContents(true);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

QGroupBox* makeFrame(QWidget* parent, const QString& name, Place where, const QString& caption)
{
    auto* g = new QGroupBox(caption, parent);
    place(g, name, where);
    g->setFont(platform::font(QStringLiteral("Arial"), 9.75));
    platform::setFontFamily(g, QStringLiteral("Arial"));
    QPalette pal = g->palette();
    pal.setColor(QPalette::Window, platform::formGrey());
    g->setPalette(pal);
    g->setAutoFillBackground(true);
    return g;
}

QWidget* makeShape(QWidget* parent, const QString& name, Place where, const QColor& colour)
{
    auto* shape = new QWidget(parent);
    place(shape, name, where);
    QPalette pal = shape->palette();
    pal.setColor(QPalette::Window, colour);
    shape->setPalette(pal);
    shape->setAutoFillBackground(true);
    return shape;
}

QWidget* makeLine(QWidget* parent, const QString& name, Place where, const QColor& colour)
{
    QWidget* line = makeShape(parent, name, where, colour);
    // A place only a few twips thick still shows as a line of one pixel.
    line->resize(qMax(line->width(), 1), qMax(line->height(), 1));
    return line;
}

void setHint(QWidget* control, QLabel* target, const QString& text, std::function<void()> also)
{
    if (!control)
        return;
    control->setMouseTracking(true);
    control->installEventFilter(new HintFilter(control, target, text, std::move(also)));
}

void fixClientSize(QWidget* window, int widthTwips, int heightTwips)
{
    if (!window)
        return;
    QWidget* client = window;
    int menuHeight = 0;
    if (auto* mw = qobject_cast<QMainWindow*>(window)) {
        if (mw->centralWidget())
            client = mw->centralWidget();
        // menuWidget() does not create a menu bar when there is none.
        if (QWidget* menu = mw->menuWidget(); menu && !menu->isHidden())
            menuHeight = menu->sizeHint().height();
    }

    constexpr int margin = 4;
    QSize size = platform::twipsSize(widthTwips, heightTwips);
    for (QObject* o : client->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow() || qobject_cast<QMenuBar*>(child))
            continue;
        // A control that reaches past the edge gets a small margin; one that
        // ends exactly at the edge (a line across the window) is fine as it is.
        const QRect g = child->geometry();
        if (g.right() + 1 > size.width())
            size.setWidth(g.right() + 1 + margin);
        if (g.bottom() + 1 > size.height())
            size.setHeight(g.bottom() + 1 + margin);
    }
    if (client != window)
        client->setFixedSize(size);
    window->setFixedSize(size.width(), size.height() + menuHeight);
}

namespace {

// Moves the window while the left mouse button drags on its background.
class DragFilter : public QObject {
public:
    explicit DragFilter(QWidget* window) : QObject(window), m_window(window) { }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_window)
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton) {
                m_dragging = true;
                m_offset = me->globalPosition().toPoint() - m_window->frameGeometry().topLeft();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (m_dragging && (me->buttons() & Qt::LeftButton))
                m_window->move(me->globalPosition().toPoint() - m_offset);
            break;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_offset;
    bool m_dragging = false;
};

} // namespace

void makeDraggable(QWidget* window)
{
    if (window)
        window->installEventFilter(new DragFilter(window));
}

QString indexedName(const QString& name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

void makeBareDialog(QDialog* dialog, const QString& name)
{
    dialog->setObjectName(name);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    dialog->setWindowTitle(QString());
    dialog->setModal(true);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, platform::formGrey());
    dialog->setPalette(pal);
    dialog->setAutoFillBackground(true);
    dialog->setCursor(ButtonImageStore::learners().cursor(QStringLiteral("Hand2")));
}

} // namespace shared_ui
