#include "learn/ALLE.h"

#include "learn/ALLETable.h"
#include "learn/CardText.h"
#include "learn/LearnerHelp.h"
#include "learn/TaskBar.h"
#include "platform/CardTextConv.h"
#include "platform/ImageButton.h"
#include "platform/System.h"
#include "shared_ui/ButtonImageStore.h"
#include "shared_ui/ControlTable.h"
#include "shared_ui/EndeFrm.h"
#include "shared_ui/HeaderTitle.h"
#include "shared_ui/WebForm.h"
#include "shared_ui/WindowHelpers.h"
#include "shared_ui/WindowKit.h"
#include "shared_ui/oeffnen.h"

#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>


namespace learn {

namespace {

const QString German = QStringLiteral("Deutsch");
const QString Foreign = QStringLiteral("Fremdsprache");
const QString GermanCode = QStringLiteral("D");
const QString ForeignCode = QStringLiteral("F");

// The outer size of the window is 14250 x 9180 twips with caption and menu
// bar; without a 45-twip border on each side, a 285-twip caption and a
// 285-twip menu bar that leaves this client area. fixClientSize grows it where
// the bottom row of buttons would be cut off.
constexpr int ClientWidth = 14160;
constexpr int ClientHeight = 8520;

shared_ui::ButtonImageStore& store()
{
    return shared_ui::ButtonImageStore::learners();
}

} // namespace

ALLE::ALLE(shared_ui::LearnerState& state, Random& random, QWidget* parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_learning(Variant::Learn, state.set, state.setLoaded, *this, random)
{
    setObjectName(QStringLiteral("ALLE"));
    setWindowTitle(QStringLiteral("LERNEN (Eine Kartenseite sehen) – merkzug, Vokabelsuite"));
    // A fixed dialog border: caption and close box, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m_client = shared_ui::makeClientArea(this);
    m_client->setMouseTracking(true);
    m_client->installEventFilter(this);

    buildMenu();
    buildControls();
    shared_ui::fixClientSize(this, ClientWidth, ClientHeight);
    // Built after the size is fixed: while hidden it lies outside the window.
    buildHelpFrame();
    setHints();
    connectCommands();
    setCursor(store().cursor(QStringLiteral("Hand2")));
    m_client->setFocus();
}

ALLE::~ALLE() = default;

// ---------------------------------------------------------------- building

void ALLE::buildControls()
{
    m_controls = shared_ui::buildControls(m_client, alleControls());
    shared_ui::applyLooks(m_controls, alleLooks(), store());

    m_titelText = qobject_cast<QLabel*>(control(QStringLiteral("TitelText")));
    m_vokabelFeld = qobject_cast<QLabel*>(control(QStringLiteral("VokabelFeld")));
    m_lautschriftFeld = qobject_cast<QLabel*>(control(QStringLiteral("LautschriftFeld")));
    m_textFeld = qobject_cast<QLabel*>(control(QStringLiteral("TextFeld")));
    m_infoFeld = qobject_cast<QLabel*>(control(QStringLiteral("InfoFeld")));
    m_maxVokFeld = qobject_cast<QLineEdit*>(control(QStringLiteral("MaxVokFeld")));
    m_maxLernFeld = qobject_cast<QLineEdit*>(control(QStringLiteral("MaxLernFeld")));
    m_vokNr = qobject_cast<QLineEdit*>(control(QStringLiteral("VokNr")));
    m_kopf = imageButton(QStringLiteral("Kopf"));
    m_drehTaste = imageButton(QStringLiteral("DrehTaste"));
    m_drehTaste2 = imageButton(QStringLiteral("DrehTaste2"));
    m_cardFields = {{m_vokabelFeld}, m_lautschriftFeld, {m_textFeld}};

    // The text boxes have no caption; screen readers get their meaning.
    m_maxVokFeld->setAccessibleName(QStringLiteral("Gesamt"));
    m_maxLernFeld->setAccessibleName(QStringLiteral("Rest"));
    m_vokNr->setAccessibleName(QStringLiteral("Laufende Vokabelnummer"));
    m_kopf->setAccessibleName(QStringLiteral("Vokabeldatei auswählen"));
    // The title acts for the header bar lying under it: pressed look, and a click loads.
    new shared_ui::HeaderTitle(m_titelText, m_kopf, store().Get(QStringLiteral("Kopf1")),
                               store().Get(QStringLiteral("Kopf2")), [this] { loadReset(); });

    // Card text may hold anything; never let a label read it as markup.
    for (QLabel* l : {m_vokabelFeld, m_lautschriftFeld, m_textFeld, m_titelText, m_infoFeld})
        l->setTextFormat(Qt::PlainText);
    m_textFeld->setIndent(4);

    // The side switch shows the turning picture.
    if (auto* b = qobject_cast<QPushButton*>(control(QStringLiteral("Sprachumschaltung")))) {
        const QPixmap picture = store().Get(QStringLiteral("wenden_normal"));
        b->setIcon(QIcon(picture));
        const QSize room = b->size() - QSize(16, 12);
        b->setIconSize(picture.deviceIndependentSize().toSize().scaled(room, Qt::KeepAspectRatio));
    }

    // The foreign-leading turn button waits, disabled, under the empty oval.
    m_drehTaste2->setPicture(store().Get(QStringLiteral("Oval_leer")));
    m_drehTaste2->setEnabled(false);
}

void ALLE::buildHelpFrame()
{
    m_hilfeseite = shared_ui::makeFrame(m_client, QStringLiteral("Hifeseite"), HelpFramePlace, QStringLiteral(" HILFE "));
    buildHelpTexts(m_hilfeseite, helpTexts());
    m_hilfeseite->hide();
    m_controls.insert(m_hilfeseite->objectName(), m_hilfeseite);
}

void ALLE::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("Menüleiste"));
    // Entries that open a modal window or end the program run after the
    // trigger has returned: a screen reader's press on them gets its answer
    // instead of waiting for the window to close, or for a program that is gone.
    constexpr bool Later = true;
    shared_ui::addMenu(bar, QStringLiteral("mnu_Datei"), QStringLiteral("Datei"),
                       {
                           {"mnu_Öffnen", "Öffnen (Vokabeln)", {}, [this] { loadReset(); }, Later},
                           {"mnu_Verlassen", "Verlassen", Qt::Key_F11, [this] { showExit(); }, Later},
                           {"mnu_Beenden", "Beenden", Qt::Key_F12, [] { platform::endProcess(); }, Later},
                       },
                       this);
    shared_ui::addMenu(bar, QStringLiteral("mnu_lernen"), QStringLiteral("Lernen"),
                       {
                           {"mnu_nächste_Vokabel", "Nächste Vokabel", Qt::Key_F1, [this] { m_learning.nextCard(); }},
                           {"mnu_Vokabel_raus", "Rausnehmen", Qt::Key_F4, [this] { m_learning.remove(); }},
                           {"mnu_Stich_vorAlle", {}},
                           {"mnu_Alle_Vokabeln", "Alle Vokabeln", Qt::Key_F5, [this] { m_learning.readmitAll(); }},
                           {"mnu_Strich1", {}},
                           {"mnu_eineRauf", "Eine Vokabel rauf", Qt::Key_F6, [this] { m_learning.stepUp(); }},
                           {"mnu_eineRunter", "Eine Vokabel runter", Qt::Key_F7, [this] { m_learning.stepDown(); }},
                           {"mnu_Stich2", {}},
                           {"mnu_Erste", "Erste Vokabel", Qt::Key_F8, [this] { m_learning.first(); }},
                           {"mnu_Letzte", "Letzte Vokabel", Qt::Key_F9, [this] { m_learning.last(); }},
                       },
                       this);
    shared_ui::addMenu(bar, QStringLiteral("mnu_Info"), QStringLiteral("Info"),
                       {
                           {"mnu_Hilfe", "Hilfe", QKeySequence(Qt::CTRL | Qt::Key_H), [this] { toggleHelpFrame(); }},
                           {"mnu_Web", "Webseiten", QKeySequence(Qt::CTRL | Qt::Key_W), [this] { showWeb(); }, Later},
                       },
                       this);
}

void ALLE::connectCommands()
{
    auto onClick = [this](const QString& name, auto command) {
        if (auto* b = qobject_cast<QAbstractButton*>(control(name)))
            connect(b, &QAbstractButton::clicked, this, command);
    };
    onClick(QStringLiteral("Taste"), [this] { m_learning.nextCard(); });
    onClick(QStringLiteral("RAUS_Taste"), [this] { m_learning.remove(); });
    onClick(QStringLiteral("Neu_mischen_Taste"), [this] { m_learning.readmitAll(); });
    onClick(QStringLiteral("Tasteho"), [this] { m_learning.stepUp(); });
    onClick(QStringLiteral("Tasteun1"), [this] { m_learning.stepDown(); });
    onClick(QStringLiteral("Tunten"), [this] { m_learning.first(); });
    onClick(QStringLiteral("Thoch"), [this] { m_learning.last(); });
    onClick(QStringLiteral("Sprachumschaltung"), [this] { sideSwitch(); });
    onClick(QStringLiteral("TextTaste"), [this] { toggleHintFields(); });
    onClick(QStringLiteral("HilfeTaste"), [this] { toggleHelpFrame(); });
    onClick(QStringLiteral("HoleVokabeln_Button"), [this] { loadReset(); });
    onClick(QStringLiteral("Kopf"), [this] { loadReset(); });
    onClick(QStringLiteral("OK_Taste"), [this] { showExit(); });
    onClick(QStringLiteral("MyWeb"), [this] { showWeb(); });
    for (int i = 0; i < 4; ++i) {
        onClick(shared_ui::indexedName(QStringLiteral("Schrift_setzen"), i), [this, i] { setFontMode(i); });
        onClick(shared_ui::indexedName(QStringLiteral("Schrift_Größe"), i), [this, i] { setFontSize(i); });
    }

    // The other face shows exactly while a mouse button is held on the turn button.
    connect(m_drehTaste, &platform::ImageButton::mouseDown, this, [this] { ShowForeignFace(); });
    connect(m_drehTaste, &platform::ImageButton::mouseUp, this, [this] { ShowGermanFace(); });
    connect(m_drehTaste2, &platform::ImageButton::mouseDown, this, [this] { ShowGermanFace(); });
    connect(m_drehTaste2, &platform::ImageButton::mouseUp, this, [this] { ShowForeignFace(); });
}

void ALLE::setHints()
{
    // Moving over the card clears messages such as "Oben angekommen.".
    const QStringList cardFields = {QStringLiteral("VokabelFeld"), QStringLiteral("LautschriftFeld"),
                                    QStringLiteral("TextFeld")};
    shared_ui::installHints(m_controls, m_infoFeld, alleHints(), cardFields, [this] { m_titelText->setText(title()); });
}

bool ALLE::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client) {
        // The credit line over the bare background only: moves over child
        // controls without a hint of their own also arrive here.
        QPoint pos;
        bool over = false;
        if (event->type() == QEvent::MouseMove) {
            pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            over = true;
        } else if (event->type() == QEvent::Enter) {
            pos = static_cast<QEnterEvent*>(event)->position().toPoint();
            over = true;
        }
        if (over && !m_client->childAt(pos))
            m_infoFeld->setText(alleBackgroundHint());
    }
    return QMainWindow::eventFilter(watched, event);
}

void ALLE::showEvent(QShowEvent* event)
{
    // The window has no task bar entry; the hint must be in place before it is mapped.
    if (!event->spontaneous())
        keepOutOfTaskBar(this);
    QMainWindow::showEvent(event);
}

platform::ImageButton* ALLE::imageButton(const QString& name) const
{
    return qobject_cast<platform::ImageButton*>(control(name));
}

QString ALLE::title() const
{
    return platform::toQString(m_state.set.title);
}

// ---------------------------------------------------------------- start and loading

void ALLE::windowStart()
{
    platform::ScreenPointer::hourglass();
    platform::ScreenPointer::normal();
    shared_ui::CentreWindow(this);
    shared_ui::ThickBorder(this);
    m_state.setLoaded = false;
    // LeadingSide and SideCode are still empty: the load reset shows no face.
    loadReset();
    m_leadingSide = German;
    m_sideCode = GermanCode;
    m_titelText->setText(title());
}

void ALLE::loadReset()
{
    shared_ui::showOpenDialog(
        m_state, [this](const QString& count) { m_maxVokFeld->setText(count); }, this);
    shared_ui::takeFocusBack(this);
    const int mode = shared_ui::fontModeIndex(platform::toQString(m_state.set.fontCode));
    if (mode >= 0)
        setFontMode(mode);
    m_learning.currentPos = 1;
    m_learning.stepPos = 1;
    platform::ScreenPointer::normal();
    m_titelText->setText(title());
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

    if (empty || c)
        m_vokabelFeld->setText(c ? displayText(german ? c->germanWord : c->foreignWord) : QString());
    if (german)
        m_lautschriftFeld->clear();
    else if (empty || c)
        m_lautschriftFeld->setText(c ? displayText(c->phonetic) : QString());
    if (empty) {
        m_textFeld->clear();
    } else if (c) {
        cards::Text& t = german ? c->germanText : c->foreignText;
        breakLines(t);
        m_textFeld->setText(displayText(t));
    }
}

void ALLE::ShowGermanFace()
{
    if (m_state.setLoaded)
        ShowCard(GermanCode, m_learning.currentCard());
}

void ALLE::ShowForeignFace()
{
    if (m_state.setLoaded)
        ShowCard(ForeignCode, m_learning.currentCard());
}

void ALLE::setRestText(const QString& t)
{
    m_maxLernFeld->setText(t);
}

void ALLE::setTotalText(const QString& t)
{
    m_maxVokFeld->setText(t);
}

void ALLE::setStepText(const QString& t)
{
    m_vokNr->setText(t);
}

void ALLE::setTitleText(const QString& t)
{
    m_titelText->setText(t);
}

void ALLE::showCard(std::int16_t card)
{
    ShowCard(m_sideCode, card);
}

// ---------------------------------------------------------------- sides, fonts, hints, help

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
    m_learning.nextCard();
}

void ALLE::setFontMode(int index)
{
    if (index < 0 || index >= shared_ui::fontModes().size())
        return;
    m_state.set.fontCode = platform::toCardText(shared_ui::fontModes()[index].code);
    ApplyFonts();
    m_infoFeld->setText(QStringLiteral("Schriften angepasst"));
}

void ALLE::ApplyFonts()
{
    shared_ui::applyFonts(platform::toQString(m_state.set.fontCode), m_wordFont, m_phoneticFont, m_cardFields);
}

void ALLE::setFontSize(int index)
{
    if (shared_ui::setFontSizes(index, m_cardFields))
        ApplyFonts();
}

void ALLE::toggleHintFields()
{
    shared_ui::toggleShown(m_controls, alleHintFields());
}

void ALLE::toggleHelpFrame()
{
    learn::toggleHelpFrame(m_hilfeseite, HelpFrameShownLeft, HelpFrameShownTop);
}

void ALLE::showExit()
{
    shared_ui::showEndeFrm(this);
    shared_ui::takeFocusBack(this);
    platform::ScreenPointer::normal();
}

void ALLE::showWeb()
{
    platform::ScreenPointer::hourglass();
    shared_ui::showWebForm(this);
    shared_ui::takeFocusBack(this);
    platform::ScreenPointer::normal();
}

} // namespace learn
