#include "platform/ImageButton.h"

#include "platform/AccessibleName.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

// QAbstractButton's own accessible interface presses through animateClick(),
// which clicks a tenth of a second later and skips the pictures. Ours runs
// the same sequence as a left click, as the next thing the program does: the
// screen reader's call returns first, so a button that opens a modal window
// does not keep the screen reader waiting until that window closes.
class ImageButtonAccessible : public QAccessibleWidget {
public:
    explicit ImageButtonAccessible(ImageButton* b) : QAccessibleWidget(b, QAccessible::Button) { }

    ImageButton* button() const { return static_cast<ImageButton*>(widget()); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isHeld();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return descriptionBeyondName(widget(), QAccessibleWidget::text(QAccessible::Name));
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return { QAccessibleActionInterface::pressAction() };
    }

    void doAction(const QString& action) override
    {
        if (action == QAccessibleActionInterface::pressAction()) {
            QPointer<ImageButton> b(button());
            QMetaObject::invokeMethod(
                b, [b] { if (b) b->pressByAccessibility(); }, Qt::QueuedConnection);
        }
    }
};

QAccessibleInterface* imageButtonFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("platform::ImageButton") && object && object->isWidgetType())
        return new ImageButtonAccessible(static_cast<ImageButton*>(object));
    return nullptr;
}

// A mouse event as QAbstractButton sees it: only the held button counts. Only the
// left button clicks (as with any desktop button); the others press the look only.
QMouseEvent asLeftButton(const QMouseEvent* e, Qt::MouseButton held)
{
    const Qt::MouseButton button = e->button() == held ? Qt::LeftButton : Qt::NoButton;
    const Qt::MouseButtons buttons = (e->buttons() & held) ? Qt::LeftButton : Qt::NoButton;
    return QMouseEvent(e->type(), e->position(), e->scenePosition(), e->globalPosition(), button,
                       buttons, e->modifiers(), e->pointingDevice());
}

} // namespace

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(imageButtonFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    m_keyRelease = new QTimer(this);
    m_keyRelease->setSingleShot(true);
    m_keyRelease->setInterval(40);
    connect(m_keyRelease, &QTimer::timeout, this, [this] { endKeyPress(true); });
    // Pictures take no keyboard focus unless a window asks for it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
    // A picture has no caption: screen readers name it by its tooltip.
    nameByToolTip(this);
}

ImageButton::Picture::Picture(const QPixmap& pixmap)
    : m_made(pixmap.isNull() ? nullptr : std::make_shared<Made>(Made {{}, pixmap}))
{
}

ImageButton::Picture::Picture(PictureSource source)
    : m_made(source ? std::make_shared<Made>(Made {std::move(source), {}}) : nullptr)
{
}

const QPixmap& ImageButton::Picture::get() const
{
    static const QPixmap none;
    if (!m_made)
        return none;
    if (m_made->source) {
        const PictureSource make = std::move(m_made->source);
        m_made->source = nullptr;
        m_made->pixmap = make();
    }
    return m_made->pixmap;
}

void ImageButton::setNormalLook(const QPixmap& picture, const QCursor* cursor)
{
    setNormalLook(Picture(picture), cursor);
}

void ImageButton::setNormalLook(PictureSource picture, const QCursor* cursor)
{
    setNormalLook(Picture(std::move(picture)), cursor);
}

void ImageButton::setNormalLook(Picture picture, const QCursor* cursor)
{
    const bool hasPicture = picture.isSet();
    if (hasPicture)
        m_normal = picture;
    if (cursor) {
        m_normalCursor = *cursor;
        m_hasNormalCursor = true;
    }
    if (!m_held) {
        if (hasPicture)
            setPicture(std::move(picture));
        if (cursor)
            setCursor(*cursor);
    }
}

void ImageButton::setPressedLook(const QPixmap& picture, const QCursor* cursor)
{
    setPressedLook(Picture(picture), cursor);
}

void ImageButton::setPressedLook(PictureSource picture, const QCursor* cursor)
{
    setPressedLook(Picture(std::move(picture)), cursor);
}

void ImageButton::setPressedLook(Picture picture, const QCursor* cursor)
{
    if (picture.isSet())
        m_pressed = std::move(picture);
    if (cursor) {
        m_pressedCursor = *cursor;
        m_hasPressedCursor = true;
    }
}

void ImageButton::setPicture(const QPixmap& picture)
{
    setPicture(Picture(picture));
}

void ImageButton::setPicture(PictureSource picture)
{
    setPicture(Picture(std::move(picture)));
}

void ImageButton::setPicture(Picture picture)
{
    m_picture = std::move(picture);
    updateGeometry();
    update();
}

void ImageButton::setPressLookCondition(std::function<bool()> condition)
{
    m_condition = std::move(condition);
}

void ImageButton::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

QSize ImageButton::sizeHint() const
{
    if (m_picture.isSet())
        return m_picture.get().deviceIndependentSize().toSize();
    if (m_normal.isSet())
        return m_normal.get().deviceIndependentSize().toSize();
    return QSize(16, 16);
}

void ImageButton::showPressed()
{
    m_lookChanged = !m_condition || m_condition();
    if (!m_lookChanged)
        return;
    if (m_pressed.isSet())
        setPicture(m_pressed);
    if (m_hasPressedCursor)
        setCursor(m_pressedCursor);
}

void ImageButton::showNormal()
{
    if (!m_lookChanged)
        return;
    m_lookChanged = false;
    if (m_normal.isSet())
        setPicture(m_normal);
    if (m_hasNormalCursor)
        setCursor(m_normalCursor);
}

void ImageButton::paintEvent(QPaintEvent*)
{
    const QPixmap& picture = m_picture.get();
    QPainter p(this);
    // Drawn as set even when disabled: the windows choose a disabled picture themselves.
    if (!picture.isNull()) {
        if (m_stretch) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(rect(), picture);
        } else {
            p.drawPixmap(0, 0, picture);
        }
    }
    if (hasFocus())
        drawFocusFrame(p, rect());
}

void drawFocusFrame(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgb(FocusFrameColour), 2));
    p.drawRect(r.adjusted(1, 1, -1, -1));
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.drawRect(r.adjusted(2, 2, -3, -3));
    p.restore();
}

void ImageButton::mousePressEvent(QMouseEvent* e)
{
    const Qt::MouseButton button = e->button();
    if (button == Qt::NoButton) {
        e->ignore();
        return;
    }
    if (!m_held) {
        m_held = true;
        m_heldButton = button;
        showPressed();
        QPointer<ImageButton> self(this);
        emit mouseDown(button);
        if (!self)
            return;
        // The second press of a double click looks and reports like a press but
        // clicks no second time: a quick double click on "raus" takes out one card.
        if (m_heldButton == Qt::LeftButton && e->type() != QEvent::MouseButtonDblClick) {
            QMouseEvent left = asLeftButton(e, m_heldButton);
            QAbstractButton::mousePressEvent(&left);
        }
    } else {
        // A second button while one is held: reported, but the first one decides the click.
        emit mouseDown(button);
    }
    e->accept();
}

void ImageButton::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_held || m_heldButton != Qt::LeftButton) {
        QAbstractButton::mouseMoveEvent(e);
        return;
    }
    QMouseEvent left = asLeftButton(e, m_heldButton);
    QAbstractButton::mouseMoveEvent(&left);
    e->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* e)
{
    const Qt::MouseButton button = e->button();
    if (!m_held || button != m_heldButton) {
        if (button != Qt::NoButton)
            emit mouseUp(button);
        e->accept();
        return;
    }
    m_held = false;
    m_heldButton = Qt::NoButton;
    // Normal look and mouse up first, the click after that.
    showNormal();
    QPointer<ImageButton> self(this);
    emit mouseUp(button);
    if (!self)
        return;
    if (button != Qt::LeftButton) {
        e->accept();
        return;
    }
    QMouseEvent left(e->type(), e->position(), e->scenePosition(), e->globalPosition(),
                     Qt::LeftButton, Qt::NoButton, e->modifiers(), e->pointingDevice());
    QAbstractButton::mouseReleaseEvent(&left);
    e->accept();
}

namespace {

// The keys that press a button that has the keyboard.
bool isPressKey(const QKeyEvent* e)
{
    const int key = e->key();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    return plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select);
}

} // namespace

void ImageButton::keyPressEvent(QKeyEvent* e)
{
    if (!isPressKey(e)) {
        if (e->key() == Qt::Key_Escape && m_keyHeld) {
            endKeyPress(false); // let go without a click
            return;
        }
        QAbstractButton::keyPressEvent(e);
        return;
    }
    // Auto-repeat of a held key changes nothing, nor does the press that
    // follows a repeat's release. A key held before the keyboard came here
    // belongs to the window: it passes on.
    if (m_keyRelease->isActive()) {
        m_keyRelease->stop();
        e->accept();
        return;
    }
    if (e->isAutoRepeat()) {
        e->setAccepted(m_keyHeld);
        return;
    }
    pressByKey();
    e->accept();
}

void ImageButton::keyReleaseEvent(QKeyEvent* e)
{
    if (!isPressKey(e)) {
        QAbstractButton::keyReleaseEvent(e);
        return;
    }
    if (m_keyHeld && !e->isAutoRepeat())
        m_keyRelease->start();
    // The window may hold the key for a press of its own; it hears every release.
    e->ignore();
}

void ImageButton::pressByKey()
{
    if (!isEnabled() || m_held)
        return;
    m_held = true;
    m_keyHeld = true;
    m_heldButton = Qt::NoButton;
    showPressed();
    emit mouseDown(Qt::NoButton);
}

void ImageButton::releaseByKey()
{
    endKeyPress(false);
}

void ImageButton::endKeyPress(bool click)
{
    m_keyRelease->stop();
    if (!m_keyHeld)
        return;
    m_keyHeld = false;
    m_held = false;
    showNormal();
    QPointer<ImageButton> self(this);
    emit mouseUp(Qt::NoButton);
    if (self && click)
        this->click();
}

void ImageButton::focusInEvent(QFocusEvent* e)
{
    update(); // the focus frame
    QAbstractButton::focusInEvent(e);
}

void ImageButton::focusOutEvent(QFocusEvent* e)
{
    // A key press cut short by losing the keyboard must not leave the pressed picture.
    endKeyPress(false);
    update();
    QAbstractButton::focusOutEvent(e);
}

void ImageButton::pressByAccessibility()
{
    if (!isEnabled() || m_held)
        return;
    showPressed();
    emit mouseDown(Qt::LeftButton);
    showNormal();
    emit mouseUp(Qt::LeftButton);
    click();
}

void ImageButton::changeEvent(QEvent* e)
{
    // A button disabled while held gets no release: forget the press, keep the picture
    // the window chose.
    if (e->type() == QEvent::EnabledChange && !isEnabled() && m_held) {
        m_held = false;
        m_keyHeld = false;
        m_heldButton = Qt::NoButton;
        m_lookChanged = false;
    }
    QAbstractButton::changeEvent(e);
}

} // namespace platform
