#include "learn/ALLE.h"

#include "learn/ALLETable.h"
#include "learn/Lernstatistik.h"
#include "lernplan/ReviewStore.h"
#include "learners/CardText.h"
#include "learners/LearnerHelp.h"
#include "cardfiles/QtCardText.h"
#include "platform/ImageButton.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/TaskBar.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/ControlTable.h"
#include "learners/HeaderTitle.h"
#include "learners/Keyboard.h"
#include "shared_ui/ScreenReader.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>


namespace learn {

namespace {

const QString German = QStringLiteral("Deutsch");
const QString Foreign = QStringLiteral("Fremdsprache");
const QString GermanCode = QStringLiteral("D");
const QString ForeignCode = QStringLiteral("F");

shared_ui::ButtonImageStore& store()
{
    return shared_ui::ButtonImageStore::learners();
}

} // namespace

ALLE::ALLE(learners::LearnerState& state, learners::Random& random, QWidget* parent)
    : learners::LearnerWindow(state, random, learners::Variant::Learn, parent)
    , m_plan(*this, lernplan::ReviewStore::defaultFolder(), [&random] { return random.next(); })
{
    setObjectName(QStringLiteral("ALLE"));
    setWindowTitle(QStringLiteral("LERNEN (Eine Kartenseite sehen) – merkzug, Vokabelsuite"));
    // A fixed dialog border: caption and close box, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    buildMenu();
    buildControls();
    connectCommands();
    setHints();
    setCursor(store().cursor(QStringLiteral("Hand2")));
    m_client->setFocus();
}

ALLE::~ALLE() = default;

// ---------------------------------------------------------------- building

void ALLE::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("Menüleiste"));
    const MenuCaptions captions{QStringLiteral("Datei"), QStringLiteral("Öffnen (Vokabeln)"),
                                QStringLiteral("Verlassen"),   QStringLiteral("Beenden"),
                                QStringLiteral("Info"),        QStringLiteral("Hilfe"),
                                QStringLiteral("Webseiten")};
    addFileMenu(bar, captions);
    QMenu* learn = shared_ui::addMenu(bar, QStringLiteral("mnu_lernen"), QStringLiteral("Lernen"),
                       QList<shared_ui::MenuRow>{
                           {"mnu_nächste_Vokabel", "Nächste Vokabel", Qt::Key_F1, [this] { nextCard(); }},
                           {"mnu_Vokabel_raus", "Rausnehmen", Qt::Key_F4, [this] { removeCard(); }},
                           {"mnu_Stich_vorAlle", {}},
                           {"mnu_Alle_Vokabeln", "Alle Vokabeln", Qt::Key_F5, [this] { m_learning.readmitAll(); }},
                           {"mnu_Strich1", {}},
                       } + stepMenuRows(QStringLiteral("mnu_Stich2"))
                           + QList<shared_ui::MenuRow>{
                               {"mnu_Strich_Lernplan", {}},
                               {"mnu_Lernplan", "Lernplan", QKeySequence(Qt::CTRL | Qt::Key_P)},
                               {"mnu_Lernstatistik", "Lernstatistik …", {}, [this] { showStatistics(); }, true},
                           },
                       this);
    // Checkable: the tick says whether the plan is on for the set in memory.
    auto* planEntry = findChild<QAction*>(QStringLiteral("mnu_Lernplan"));
    planEntry->setCheckable(true);
    connect(planEntry, &QAction::triggered, this, [this](bool on) { togglePlan(on); });
    learners::addKeyHints(learn, QStringLiteral("mnu_Strich_Tastatur"),
                {{QStringLiteral("mnu_Karte_drehen"), QStringLiteral("Karte drehen"),
                  QStringLiteral("Leertaste halten")}});
    addSpeechEntries(learn);
    addInfoMenu(bar, captions);
}

void ALLE::buildControls()
{
    // The help frame counts where it shows, so that it is never cut off.
    buildFromTable(alleControls(), alleLooks(), ClientWidth, ClientHeight,
                   {{QStringLiteral("Hifeseite"), HelpFrameShownLeft, HelpFrameShownTop}});

    using platform::ImageButton;
    m_vokabelFeld = m_controls.get<QLabel>(QStringLiteral("VokabelFeld"));
    m_lautschriftFeld = m_controls.get<QLabel>(QStringLiteral("LautschriftFeld"));
    m_textFeld = m_controls.get<QLabel>(QStringLiteral("TextFeld"));
    m_maxLernFeld = m_controls.get<QLineEdit>(QStringLiteral("MaxLernFeld"));
    m_vokNr = m_controls.get<QLineEdit>(QStringLiteral("VokNr"));
    m_drehTaste = m_controls.get<ImageButton>(QStringLiteral("DrehTaste"));
    m_drehTaste2 = m_controls.get<ImageButton>(QStringLiteral("DrehTaste2"));
    m_cardFields = {{m_vokabelFeld}, m_lautschriftFeld, {m_textFeld}};
    setUpHelpFrame(QStringLiteral("Hifeseite"), HelpFrameShownLeft, HelpFrameShownTop, helpTexts());
    setHintFields(alleHintFields());
    setFontModeMessages({}, QStringLiteral("Schriften angepasst"));

    // The text boxes have no caption; screen readers read them as the counts they show.
    shared_ui::readAsNamedValue(m_maxLernFeld, QStringLiteral("Rest"));
    shared_ui::readAsNamedValue(m_vokNr, QStringLiteral("Laufende Vokabelnummer"));
    auto* kopf = m_controls.get<ImageButton>(QStringLiteral("Kopf"));
    kopf->setAccessibleName(QStringLiteral("Vokabeldatei auswählen"));
    // The title acts for the header bar lying under it: pressed look, and a click loads.
    new learners::HeaderTitle(m_titelText, kopf, store().later(QStringLiteral("Kopf1")),
                               store().later(QStringLiteral("Kopf2")), [this] { loadReset(); });

    m_textFeld->setIndent(4);

    // The side switch shows the turning picture.
    auto* sideSwitchButton = m_controls.get<QPushButton>(QStringLiteral("Sprachumschaltung"));
    const QPixmap picture = store().Get(QStringLiteral("wenden_normal"));
    sideSwitchButton->setIcon(QIcon(picture));
    const QSize room = sideSwitchButton->size() - QSize(16, 12);
    sideSwitchButton->setIconSize(picture.deviceIndependentSize().toSize().scaled(room, Qt::KeepAspectRatio));

    // The foreign-leading turn button waits, disabled, under the empty oval.
    m_drehTaste2->setPicture(store().Get(QStringLiteral("Oval_leer")));
    m_drehTaste2->setEnabled(false);

    // The card is the word, phonetic and text fields together.
    setUpKeyboard(m_vokabelFeld->geometry() | m_textFeld->geometry(), alleTabOrder());
}

void ALLE::connectCommands()
{
    QList<shared_ui::CommandRow> rows = {
        {QStringLiteral("Taste"), [this] { nextCard(); }},
        {QStringLiteral("RAUS_Taste"), [this] { removeCard(); }},
        {QStringLiteral("Neu_mischen_Taste"), [this] { m_learning.readmitAll(); }},
        {QStringLiteral("Sprachumschaltung"), [this] { sideSwitch(); }},
        {QStringLiteral("HoleVokabeln_Button"), [this] { loadReset(); }},
        {QStringLiteral("Kopf"), [this] { loadReset(); }},
    };
    addCommonCommands(rows);
    shared_ui::connectCommands(m_controls, rows, this);

    // The other face shows exactly while a mouse button is held on the turn button.
    connect(m_drehTaste, &platform::ImageButton::mouseDown, this, [this] { ShowForeignFace(); });
    connect(m_drehTaste, &platform::ImageButton::mouseUp, this, [this] { ShowGermanFace(); });
    connect(m_drehTaste2, &platform::ImageButton::mouseDown, this, [this] { ShowGermanFace(); });
    connect(m_drehTaste2, &platform::ImageButton::mouseUp, this, [this] { ShowForeignFace(); });
}

void ALLE::setHints()
{
    // Moving over the card clears messages such as "Oben angekommen.";
    // entering the bare window gives the credit line too.
    setUpHints(alleHints(),
               {QStringLiteral("VokabelFeld"), QStringLiteral("LautschriftFeld"), QStringLiteral("TextFeld")},
               alleBackgroundHint(), true);
}

void ALLE::showEvent(QShowEvent* event)
{
    // The window has no task bar entry; the hint must be in place before it is mapped.
    if (!event->spontaneous())
        platform::keepOutOfTaskBar(this);
    QMainWindow::showEvent(event);
}

// ---------------------------------------------------------------- start and loading

void ALLE::windowStart()
{
    platform::ScreenPointer::hourglass();
    platform::ScreenPointer::normal();
    // LeadingSide and SideCode are still empty: the load reset shows no face.
    centreAndLoad();
    m_leadingSide = German;
    m_sideCode = GermanCode;
    setTitleText(title());
}

void ALLE::loadReset()
{
    fetchCardSet();
    const int mode = shared_ui::fontModeIndex(cardfiles::toQString(m_state.set.fontCode));
    if (mode >= 0)
        setFontMode(mode);
    m_learning.currentPos = 1;
    m_learning.stepPos = 1;
    platform::ScreenPointer::normal();
    setTitleText(title());
    ApplyFonts();
    m_vokabelFeld->clear();
    m_lautschriftFeld->clear();
    m_textFeld->clear();
    m_maxVokFeld->setText(QString::number(m_state.set.cardCount));
    // Step up still compares with the previous pass's RestCount.
    m_learning.stepPos = 0;
    m_learning.stepUp();
    m_learning.restCount = m_state.set.cardCount;
    m_learning.readmitAll();
    m_learning.stepDown();
    m_learning.nextCard();
    // With the plan on for the set, its session takes over from here.
    m_plan.loaded(m_state.selectedPath, m_state.set, m_state.setLoaded);
    // A new set: its first card is told, not the readmit the reset did on the way.
    m_announcer.takeStatus();
}

// ---------------------------------------------------------------- card display

void ALLE::ShowCard(const QString& sideCode, std::int16_t card)
{
    const bool german = sideCode == GermanCode;
    if (!german && sideCode != ForeignCode)
        return;
    cards::CardSet& set = m_state.set;
    // Card 0 is the empty element 0. A number outside the set fails its
    // steps: those controls keep what they showed.
    const bool empty = card == 0;
    cards::Card* c = nullptr;
    if (card > 0 && card <= set.cardCount && std::size_t(card) < set.cards.size())
        c = &set.cards[std::size_t(card)];

    if (empty || c) {
        // A face is put on screen: screen readers hear it.
        m_faceOnScreen = sideCode;
        m_announcer.changed();
    }
    if (empty || c)
        m_vokabelFeld->setText(c ? learners::displayText(german ? c->germanWord : c->foreignWord) : QString());
    if (german)
        m_lautschriftFeld->clear();
    else if (empty || c)
        m_lautschriftFeld->setText(c ? learners::displayText(c->phonetic) : QString());
    if (empty) {
        m_textFeld->clear();
    } else if (c) {
        cards::Text& t = german ? c->germanText : c->foreignText;
        learners::breakLines(t);
        m_textFeld->setText(learners::displayText(t));
    }
}

void ALLE::ShowGermanFace()
{
    if (m_state.setLoaded)
        ShowCard(GermanCode, m_plan.running() ? m_shownCard : m_learning.currentCard());
}

void ALLE::ShowForeignFace()
{
    if (m_state.setLoaded)
        ShowCard(ForeignCode, m_plan.running() ? m_shownCard : m_learning.currentCard());
}

QList<learners::FaceInView> ALLE::facesInView() const
{
    learners::FaceInView face;
    // Before the first card the empty card shows the leading side.
    const QString side = m_faceOnScreen.isEmpty() ? m_sideCode : m_faceOnScreen;
    face.side = side == ForeignCode ? Foreign : German;
    face.word = m_vokabelFeld->text();
    face.phonetic = m_lautschriftFeld->text();
    face.text = m_textFeld->text();
    return {face};
}

std::int16_t ALLE::cardInView() const
{
    return m_plan.running() ? m_shownCard : m_learning.currentCard();
}

// ---------------------------------------------------------------- keyboard

void ALLE::spaceDown()
{
    // Holding Space is holding the turn button of the leading side, which
    // the help frame may cover as it covers the card.
    platform::ImageButton* turn = m_drehTaste->isEnabled() ? m_drehTaste : m_drehTaste2;
    if (learners::isCovered(turn))
        return;
    m_heldBySpace = turn;
    m_heldBySpace->pressByKey();
}

void ALLE::spaceUp()
{
    if (m_heldBySpace)
        m_heldBySpace->releaseByKey();
    m_heldBySpace = nullptr;
}

void ALLE::setTitleText(const QString& text)
{
    // While the plan's session runs, its line stands where the set's title
    // would come back (after a load, a hint, a step).
    LearnerWindow::setTitleText(m_plan.running() && text == title() ? m_planTitle : text);
}

void ALLE::setRestText(const QString& t)
{
    m_maxLernFeld->setText(t);
}

void ALLE::setStepText(const QString& t)
{
    m_vokNr->setText(t);
}

void ALLE::showCard(std::int16_t card)
{
    m_shownCard = card;
    if (m_plan.running())
        m_plan.windowShowed(card);
    ShowCard(m_sideCode, card);
}

// ---------------------------------------------------------------- learning plan

void ALLE::nextCard()
{
    if (m_plan.running()) {
        if (m_plan.notKnown())
            m_announcer.status(QStringLiteral("Nicht gewusst. Noch %1.").arg(m_maxLernFeld->text()));
    } else {
        m_learning.nextCard();
    }
}

void ALLE::removeCard()
{
    if (m_plan.running()) {
        if (m_plan.known())
            m_announcer.status(QStringLiteral("Gewusst. Noch %1.").arg(m_maxLernFeld->text()));
    } else {
        m_learning.remove();
    }
}

void ALLE::togglePlan(bool on)
{
    m_plan.setPlanOn(on);
}

void ALLE::showStatistics()
{
    showLernstatistik(this, m_plan, title());
}

void ALLE::planShowCard(std::int16_t card)
{
    m_shownCard = card;
    ShowCard(m_sideCode, card);
}

void ALLE::planRestText(const QString& text)
{
    m_maxLernFeld->setText(text);
}

void ALLE::planTitleText(const QString& text)
{
    m_planTitle = text;
    setTitleText(text);
}

bool ALLE::planAskLearnFreely(const QString& text)
{
    return platform::messageBox(this, text, platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                QStringLiteral("Lernplan"))
           == platform::MsgAnswer::Yes;
}

void ALLE::planMessage(const QString& text)
{
    platform::messageBox(this, text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         QStringLiteral("Lernplan"));
}

void ALLE::planNews(const QString& text)
{
    platform::messageBox(this, text, platform::MsgButtons::Ok, platform::MsgIcon::Information,
                         QStringLiteral("Lernplan"));
}

void ALLE::planChecked(bool on)
{
    findChild<QAction*>(QStringLiteral("mnu_Lernplan"))->setChecked(on);
}

void ALLE::planLearnFreely()
{
    // A new pass on the whole set, as after a load.
    setTitleText(title());
    m_learning.readmitAll();
    m_learning.nextCard();
}

// ---------------------------------------------------------------- sides

void ALLE::sideSwitch()
{
    if (m_leadingSide == German) {
        m_leadingSide = Foreign;
        m_drehTaste2->setEnabled(true);
        m_drehTaste->setEnabled(false);
        m_drehTaste2->setPicture(store().Get(QStringLiteral("drehen2_normal")));
        m_drehTaste->setPicture(store().Get(QStringLiteral("Oval_leer")));
        m_sideCode = ForeignCode;
    } else if (m_leadingSide == Foreign) {
        m_leadingSide = German;
        m_drehTaste2->setEnabled(false);
        m_drehTaste->setEnabled(true);
        m_drehTaste->setPicture(store().Get(QStringLiteral("drehen_normal")));
        m_drehTaste2->setPicture(store().Get(QStringLiteral("Oval_leer")));
        m_sideCode = GermanCode;
    } else {
        return;
    }
    // With the plan, the session's card turns to the new side, ungraded.
    if (m_plan.running())
        m_plan.showAgain();
    else
        m_learning.nextCard();
}

} // namespace learn
