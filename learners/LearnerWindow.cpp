#include "learners/LearnerWindow.h"

#include "learners/EndeFrm.h"
#include "learners/Keyboard.h"
#include "shared_ui/ScreenReader.h"
#include "learners/StartFile.h"
#include "learners/WebForm.h"
#include "cardfiles/QtCardText.h"
#include "platform/System.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/CardSpeech.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QEnterEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <utility>

namespace learners {

LearnerWindow::LearnerWindow(LearnerState& state, Random& random, Variant variant, QWidget* parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_learning(variant, state.set, state.setLoaded, *this, random)
    , m_spaceHold([this] { spaceDown(); }, [this] { spaceUp(); })
    , m_announcer(this, [this] { facesChanged(); })
{
    m_speech = new shared_ui::SpeechCommands(this);
    connect(m_speech, &shared_ui::SpeechCommands::speakRequested, this, [this] { m_speech->speak(spokenFaces()); });
    m_spaceSettle = new QTimer(this);
    m_spaceSettle->setSingleShot(true);
    // A repeat's press follows its release at once; this is long past that,
    // and too short to be seen.
    m_spaceSettle->setInterval(40);
    connect(m_spaceSettle, &QTimer::timeout, this, [this] { m_spaceHold.settle(); });
    m_client = shared_ui::makeClientArea(this);
}

void LearnerWindow::showAtStart(const QString& startFile)
{
    if (!startFile.isEmpty())
        setStartFile(startFile);
    shared_ui::CentreWindow(this);
    show();
    const auto start = [this] { windowStart(); };
    if (startFile.isEmpty())
        shared_ui::afterFirstPaint(this, start);
    else
        QTimer::singleShot(0, this, start);
}

void LearnerWindow::buildFromTable(const QList<shared_ui::ControlRow>& rows, const QList<shared_ui::LookRow>& looks,
                                   int clientWidth, int clientHeight, const QList<shared_ui::ShownPlace>& frames)
{
    m_controls = shared_ui::buildControls(m_client, rows);
    shared_ui::applyLooks(m_controls, looks, shared_ui::ButtonImageStore::learners());
    shared_ui::fixClientSizeWithFrames(this, clientWidth, clientHeight, m_controls, frames);
    m_titelText = m_controls.get<QLabel>(QStringLiteral("TitelText"));
    m_infoFeld = m_controls.get<QLabel>(QStringLiteral("InfoFeld"));
    m_maxVokFeld = m_controls.get<QLineEdit>(QStringLiteral("MaxVokFeld"));
    // The text box has no caption; screen readers read it as the count it shows.
    shared_ui::readAsNamedValue(m_maxVokFeld, QStringLiteral("Gesamt"));
    // The title on the header bar is read as "Titel" with its text.
    shared_ui::readAsNamedValue(m_titelText, QStringLiteral("Titel"));
}

void LearnerWindow::addFileMenu(QMenuBar* bar, const MenuCaptions& captions)
{
    // Entries that open a modal window or end the program run after the
    // trigger has returned: a screen reader's press on them gets its answer
    // instead of waiting for the window to close, or for a program that is gone.
    constexpr bool Later = true;
    shared_ui::addMenu(bar, QStringLiteral("mnu_Datei"), captions.file,
                       {
                           {"mnu_Öffnen", captions.open, {}, [this] { loadReset(); }, Later},
                           {"mnu_Verlassen", captions.leave, Qt::Key_F11, [this] { showExit(); }, Later},
                           {"mnu_Beenden", captions.end, Qt::Key_F12, [this] { endAtOnce(); }, Later},
                       },
                       this);
}

QList<shared_ui::MenuRow> LearnerWindow::stepMenuRows(const QString& separatorName)
{
    return {
        {"mnu_eineRauf", "Eine Vokabel rauf", Qt::Key_F6, [this] { m_learning.stepUp(); }},
        {"mnu_eineRunter", "Eine Vokabel runter", Qt::Key_F7, [this] { m_learning.stepDown(); }},
        {separatorName, {}},
        {"mnu_Erste", "Erste Vokabel", Qt::Key_F8, [this] { m_learning.first(); }},
        {"mnu_Letzte", "Letzte Vokabel", Qt::Key_F9, [this] { m_learning.last(); }},
    };
}

void LearnerWindow::addInfoMenu(QMenuBar* bar, const MenuCaptions& captions)
{
    constexpr bool Later = true;
    QMenu* info = shared_ui::addMenu(
        bar, QStringLiteral("mnu_Info"), captions.info,
        {
            {"mnu_Hilfe", captions.help, QKeySequence(Qt::CTRL | Qt::Key_H), [this] { toggleHelpFrame(); }},
            {"mnu_Web", captions.web, QKeySequence(Qt::CTRL | Qt::Key_W), [this] { showWeb(); }, Later},
        },
        this);
    addKeyHints(info, QStringLiteral("mnu_Strich_Tasten"), buttonKeyHints());
}

void LearnerWindow::addSpeechEntries(QMenu* learnMenu)
{
    m_speech->addTo(learnMenu);
}

void LearnerWindow::announceFaces()
{
    QString told = announcement(facesInView());
    const QString status = m_announcer.takeStatus();
    if (!status.isEmpty())
        told = told.isEmpty() ? status : status + u' ' + told;
    shared_ui::announce(m_card, told);
}

void LearnerWindow::removed()
{
    m_announcer.status(QStringLiteral("Entfernt. Noch %1.").arg(m_learning.restCount));
}

void LearnerWindow::readmitted()
{
    // Told when the readmit is done: the pass then holds every card.
    m_announcer.status(QStringLiteral("Alle Karten wieder dabei. Noch %1.").arg(std::max<int>(m_state.set.cardCount, 0)));
}

void LearnerWindow::facesChanged()
{
    announceFaces();
    const std::int16_t card = m_state.setLoaded ? cardInView() : std::int16_t(-1);
    // Turning or covering shows other faces of the same card: not a new card.
    if (card == m_cardInView)
        return;
    m_cardInView = card;
    if (card > 0)
        m_speech->cardShown(spokenFaces());
}

QList<platform::Utterance> LearnerWindow::spokenFaces() const
{
    const QString language = cardfiles::toQString(m_state.set.language);
    const bool factSet = m_state.selectedPath.endsWith(QLatin1String(".fak"), Qt::CaseInsensitive);
    QList<platform::Utterance> faces;
    for (const FaceInView& face : facesInView()) {
        if (face.covered)
            continue;
        // The phonetic line is left out: its letters mean nothing outside the phonetic font.
        faces.append(face.side == QLatin1String("Deutsch")
                         ? shared_ui::germanFace(face.word, face.text)
                         : shared_ui::foreignFace(face.word, face.text, language, factSet));
    }
    return faces;
}

void LearnerWindow::setUpHelpFrame(const QString& name, int shownLeft, int shownTop,
                                   const QList<HelpTextRow>& texts)
{
    m_hilfeSeite = m_controls.get<QGroupBox>(name);
    m_helpShownLeft = shownLeft;
    m_helpShownTop = shownTop;
    buildHelpTexts(m_hilfeSeite, texts);
}

void LearnerWindow::setFontModeMessages(const QString& pressed, const QString& done)
{
    m_fontPressedMessage = pressed;
    m_fontDoneMessage = done;
}

void LearnerWindow::setUpHints(const QList<shared_ui::HintRow>& hints, const QStringList& titleBack,
                               const QString& backgroundHint, bool alsoOnEnter)
{
    shared_ui::installHints(m_controls, m_infoFeld, hints, titleBack, [this] { setTitleText(title()); });
    m_backgroundHint = backgroundHint;
    m_backgroundHintOnEnter = alsoOnEnter;
    // The bare window gives the credit line; moves over other controls
    // reach it too and are told apart by what lies under the pointer.
    m_client->setMouseTracking(true);
    m_client->installEventFilter(this);
}

bool LearnerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client) {
        // The credit line over the bare background only: moves over child
        // controls without a hint of their own also arrive here.
        QPoint pos;
        bool over = false;
        if (event->type() == QEvent::MouseMove) {
            pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            over = true;
        } else if (event->type() == QEvent::Enter && m_backgroundHintOnEnter) {
            pos = static_cast<QEnterEvent*>(event)->position().toPoint();
            over = true;
        }
        if (over && !m_client->childAt(pos))
            m_infoFeld->setText(m_backgroundHint);
    }
    return QMainWindow::eventFilter(watched, event);
}

void LearnerWindow::centreAndLoad()
{
    shared_ui::CentreWindow(this);
    shared_ui::ThickBorder(this);
    m_state.setLoaded = false;
    loadReset();
}

void LearnerWindow::fetchCardSet()
{
    learners::fetchCardSet(
        m_state, std::exchange(m_startFile, QString()), [this](const QString& count) { m_maxVokFeld->setText(count); },
        this);
    shared_ui::takeFocusBack(this);
    m_cardInView = -1;
    m_speech->setLanguage(cardfiles::toQString(m_state.set.language),
                          m_state.selectedPath.endsWith(QLatin1String(".fak"), Qt::CaseInsensitive));
}

void LearnerWindow::addCommonCommands(QList<shared_ui::CommandRow>& rows)
{
    rows.append({
        {QStringLiteral("Tasteho"), [this] { m_learning.stepUp(); }},
        {QStringLiteral("Tasteun1"), [this] { m_learning.stepDown(); }},
        {QStringLiteral("Tunten"), [this] { m_learning.first(); }},
        {QStringLiteral("Thoch"), [this] { m_learning.last(); }},
        {QStringLiteral("TextTaste"), [this] { toggleHintFields(); }},
        {QStringLiteral("HilfeTaste"), [this] { toggleHelpFrame(); }},
        {QStringLiteral("OK_Taste"), [this] { showExit(); }},
        {QStringLiteral("MyWeb"), [this] { showWeb(); }},
    });
    for (int i = 0; i < 4; ++i) {
        rows.append({shared_ui::indexedName(QStringLiteral("Schrift_setzen"), i), [this, i] { setFontMode(i); }});
        rows.append({shared_ui::indexedName(QStringLiteral("Schrift_Größe"), i), [this, i] { setFontSize(i); }});
    }
}

void LearnerWindow::setUpKeyboard(const QRect& cardArea, const QStringList& tabOrder)
{
    // With the keyboard on it Space turns the card; screen readers hear the
    // card on it.
    m_card = makeCardControl(m_client, cardArea);
    setTabChain(m_controls, tabOrder, m_card);
    m_client->setFocusPolicy(Qt::ClickFocus);
}

void LearnerWindow::keyPressEvent(QKeyEvent* event)
{
    // Space reaches the window only when no button or text box took it.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        m_spaceHold.press(event->isAutoRepeat());
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void LearnerWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        if (m_spaceHold.release(event->isAutoRepeat()))
            m_spaceSettle->start();
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

void LearnerWindow::changeEvent(QEvent* event)
{
    // A modal window or another program took the keyboard while Space was
    // down: its release goes elsewhere, so the hold ends here.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_spaceHold.cancel();
    QMainWindow::changeEvent(event);
}

bool LearnerWindow::event(QEvent* event)
{
    // A modal window of our own opened while Space was down.
    if (event->type() == QEvent::WindowBlocked)
        m_spaceHold.cancel();
    return QMainWindow::event(event);
}

bool LearnerWindow::focusNextPrevChild(bool next)
{
    // Tab passes over controls the help frame covers, as the mouse cannot
    // reach them; the card keeps the keyboard's way back to it.
    QWidget* start = focusWidget();
    for (int step = 0; step < 100; ++step) {
        if (!QMainWindow::focusNextPrevChild(next))
            return false;
        QWidget* now = focusWidget();
        if (!now || now == start || now == m_card || !isCovered(now))
            return true;
    }
    return true;
}

QString LearnerWindow::title() const
{
    return cardfiles::toQString(m_state.set.title);
}

void LearnerWindow::ApplyFonts()
{
    shared_ui::applyFonts(cardfiles::toQString(m_state.set.fontCode), m_wordFont, m_phoneticFont, m_cardFields);
}

void LearnerWindow::setFontSize(int index)
{
    if (shared_ui::setFontSizes(index, m_cardFields))
        ApplyFonts();
}

void LearnerWindow::endAtOnce()
{
    beforeEnd();
    platform::endProcess();
}

void LearnerWindow::setFontMode(int index)
{
    if (index < 0 || index >= shared_ui::fontModes().size())
        return;
    if (!m_fontPressedMessage.isEmpty())
        m_infoFeld->setText(m_fontPressedMessage);
    m_state.set.fontCode = cardfiles::toCardText(shared_ui::fontModes()[index].code);
    ApplyFonts();
    m_infoFeld->setText(m_fontDoneMessage);
}

void LearnerWindow::toggleHintFields()
{
    shared_ui::toggleShown(m_controls, m_hintFields);
}

void LearnerWindow::toggleHelpFrame()
{
    learners::toggleHelpFrame(m_hilfeSeite, m_helpShownLeft, m_helpShownTop);
}

void LearnerWindow::showExit()
{
    // The pointer is the normal one while the question is asked and after.
    platform::ScreenPointer::normal();
    showEndeFrm(this);
    shared_ui::takeFocusBack(this);
    platform::ScreenPointer::normal();
}

void LearnerWindow::showWeb()
{
    platform::ScreenPointer::hourglass();
    showWebForm(this);
    platform::ScreenPointer::normal();
    shared_ui::takeFocusBack(this);
}

void LearnerWindow::setTotalText(const QString& text)
{
    m_maxVokFeld->setText(text);
}

void LearnerWindow::setTitleText(const QString& text)
{
    shared_ui::setValueText(m_titelText, text);
}

} // namespace learners
