/*
 * Keeps three process-wide stores of button and pointer pictures, each made on first use and each
 * holding the fixed list of names its windows may ask for. Get checks a name against that list,
 * maps it to an ASCII resource path and draws it with drawPicture. cursor builds a pointer from
 * such a picture with a hot spot and caches it per name. setButtonLooks hands a store's pictures
 * to an ImageButton as deferred sources, with the pointers taken from the store itself or from the
 * editor's store. A post routine deletes the stores so their pixmaps go before the application
 * object.
 */
#include "shared_ui/ButtonImageStore.h"

#include "platform/ImageButton.h"
#include "shared_ui/SvgPicture.h"

#include <QCoreApplication>
#include <QDebug>

#include <array>

namespace shared_ui {

namespace {

// Base names of the button pairs ("<base>_normal" / "<base>_gedrückt").
const QStringList& learnerPairs()
{
    // Each base becomes two accepted names through withPairs. Get warns when a listed name has no
    // resource file behind it.
    static const QStringList names = {
        QStringLiteral("Abbrechen"),    QStringLiteral("Alle"),        QStringLiteral("Alle_w"),
        QStringLiteral("arrow_down"),   QStringLiteral("arrow_up"),    QStringLiteral("Deutsch"),
        QStringLiteral("drehen"),       QStringLiteral("drehen2"),     QStringLiteral("Ein_Fenster"),
        QStringLiteral("Englisch"),     QStringLiteral("Fakten"),      QStringLiteral("Französisch"),
        QStringLiteral("Hilfe"),        QStringLiteral("Hilfe1"),      QStringLiteral("Hilfe2"),
        QStringLiteral("Info"),         QStringLiteral("Italienisch"), QStringLiteral("Ja"),
        QStringLiteral("Nein"),         QStringLiteral("NL"),          QStringLiteral("nächste"),
        QStringLiteral("OK"),           QStringLiteral("Optionen"),    QStringLiteral("ProgrammEnde"),
        QStringLiteral("raus"),         QStringLiteral("Save"),        QStringLiteral("Schalter"),
        // The first and the last card's switches, told apart by their arrows.
        QStringLiteral("Schalter_Anfang"), QStringLiteral("Schalter_Ende"),
        QStringLiteral("Spanisch"),     QStringLiteral("Sprache"),     QStringLiteral("Sprache1"),
        QStringLiteral("Sprache2"),     QStringLiteral("Sprache3"),    QStringLiteral("SpracheX"),
        QStringLiteral("Text"),         QStringLiteral("TonEin"),      QStringLiteral("Vokabeln"),
        QStringLiteral("Web"),          QStringLiteral("wenden"),      QStringLiteral("Zwei_Fenster"),
        QStringLiteral("öffnen"),
    };
    return names;
}

const QStringList& editorPairs()
{
    static const QStringList names = {
        QStringLiteral("Abbrechen"),  QStringLiteral("Alle"),         QStringLiteral("Alle_w"),
        QStringLiteral("arrow_down"), QStringLiteral("arrow_up"),     QStringLiteral("drehen"),
        QStringLiteral("Ein_Fenster"), QStringLiteral("Hilfe"),       QStringLiteral("Hilfe1"),
        QStringLiteral("Hilfe2"),     QStringLiteral("Info"),         QStringLiteral("Ja"),
        QStringLiteral("Nein"),       QStringLiteral("nächste"),      QStringLiteral("OK"),
        QStringLiteral("Optionen"),   QStringLiteral("ProgrammEnde"), QStringLiteral("raus"),
        QStringLiteral("Save"),       QStringLiteral("Schalter"),     QStringLiteral("Sprache1"),
        QStringLiteral("Sprache2"),   QStringLiteral("Sprache3"),     QStringLiteral("SpracheX"),
        QStringLiteral("Text"),       QStringLiteral("TonEin"),       QStringLiteral("Vokabeln"),
        QStringLiteral("Web"),        QStringLiteral("wenden"),       QStringLiteral("Zwei_Fenster"),
        QStringLiteral("öffnen"),
    };
    return names;
}

const QStringList& editor2Pairs()
{
    // Short language names, paired like the others: "E" gives "E_normal" and "E_gedrückt". This
    // list has no Hand pictures, and setButtonLooks relies on that to pick its pointers from
    // elsewhere.
    static const QStringList names = {
        QStringLiteral("E"),  QStringLiteral("F"),  QStringLiteral("Sp"),      QStringLiteral("I"),
        QStringLiteral("P"),  QStringLiteral("Sw"), QStringLiteral("NL"),      QStringLiteral("Dä"),
        QStringLiteral("D"),  QStringLiteral("Sprache"), QStringLiteral("Fakten"), QStringLiteral("Dateien"),
    };
    return names;
}

// Keeps the order of the bases and puts the normal name before the pressed one: {"OK"} gives
// {"OK_normal", "OK_gedrückt"}.
QStringList withPairs(const QStringList& bases)
{
    QStringList out;
    for (const QString& b : bases) {
        out << b + QStringLiteral("_normal") << b + QStringLiteral("_gedrückt");
    }
    return out;
}

// Builds the whole list a store accepts: the paired button names, then the single pictures
// (pointers, lights and the like) for the two kinds that have them. Editor2 has pairs only.
QStringList namesOf(ButtonImageStore::Kind kind)
{
    using Kind = ButtonImageStore::Kind;
    const QStringList hands = {QStringLiteral("Hand0"), QStringLiteral("Hand1"), QStringLiteral("Hand2"),
                               QStringLiteral("Hand3"), QStringLiteral("Hand4")};
    const QStringList lights = {QStringLiteral("Ampel_rot"), QStringLiteral("Ampel_gelb"),
                                QStringLiteral("Ampel_grün"), QStringLiteral("Ampel_aus")};
    QStringList n;
    switch (kind) {
    case Kind::Learners:
        n = withPairs(learnerPairs());
        n << QStringLiteral("OK_ESC_up") << QStringLiteral("OK_ESC_down") << hands << QStringLiteral("Hand_zeigt")
          << QStringLiteral("Hand_greift") << lights << QStringLiteral("Oval_leer") << QStringLiteral("Kopf1")
          << QStringLiteral("Kopf2") << QStringLiteral("Stift_schreibt") << QStringLiteral("Stift_ruht")
          << QStringLiteral("Punkte1") << QStringLiteral("Punkte2") << QStringLiteral("D") << QStringLiteral("S")
          << QStringLiteral("E") << QStringLiteral("F") << QStringLiteral("I") << QStringLiteral("X");
        break;
    case Kind::Editor:
        n = withPairs(editorPairs());
        n << QStringLiteral("Sichern_normal") << QStringLiteral("sichern_gedrückt") << QStringLiteral("OK_ESC_up")
          << QStringLiteral("OK_ESC_down") << hands << lights << QStringLiteral("Kopf1") << QStringLiteral("Kopf2")
          << QStringLiteral("Stift_schreibt") << QStringLiteral("Stift_ruht") << QStringLiteral("Arrow_an")
          << QStringLiteral("Arrow_aus");
        break;
    case Kind::Editor2:
        n = withPairs(editor2Pairs());
        break;
    }
    return n;
}

// Resource file names are kept to ASCII so that every file system and
// resource compiler takes them: ä -> ae, ö -> oe, ü -> ue, ß -> ss.
QString fileNameOf(const QString& name)
{
    QString f;
    for (QChar c : name) {
        // For example, "OK_gedrückt" becomes ":/images/buttons/OK_gedrueckt.svg". Characters other
        // than the seven listed pass through unchanged.
        switch (c.unicode()) {
        case 0x00E4: f += QStringLiteral("ae"); break;
        case 0x00F6: f += QStringLiteral("oe"); break;
        case 0x00FC: f += QStringLiteral("ue"); break;
        case 0x00C4: f += QStringLiteral("Ae"); break;
        case 0x00D6: f += QStringLiteral("Oe"); break;
        case 0x00DC: f += QStringLiteral("Ue"); break;
        case 0x00DF: f += QStringLiteral("ss"); break;
        default: f += c;
        }
    }
    return QStringLiteral(":/images/buttons/%1.svg").arg(f);
}

// Hot spots of the pointer images: the fingertip, or the middle of a flat hand.
struct HotSpot {
    // Points at a string literal with static storage, which lets the table be constexpr.
    const char16_t* name;
    int x, y;
};
// Pictures not named here, such as Kopf1, get the middle of the picture as their hot spot in
// cursor().
constexpr std::array<HotSpot, 7> hotSpots = {{
    {u"Hand0", 16, 16},
    {u"Hand1", 12, 1},
    {u"Hand2", 6, 5},
    {u"Hand3", 8, 8},
    {u"Hand4", 12, 1},
    {u"Hand_zeigt", 12, 1},
    {u"Hand_greift", 17, 18},
}};

// Indexed 0 for learners, 1 for editor and 2 for editor2, as the accessors below use it. Each
// entry is null until its store is first asked for.
ButtonImageStore* g_stores[3] = {nullptr, nullptr, nullptr};

// Runs as a Qt post routine. Setting each entry back to null means a later accessor call makes a
// fresh store instead of returning a deleted one.
void dropStores()
{
    for (auto*& s : g_stores) {
        delete s;
        s = nullptr;
    }
}

} // namespace

ButtonImageStore::ButtonImageStore(Kind kind) : m_kind(kind), m_names(namesOf(kind)) { }

static ButtonImageStore& storeOf(int index, ButtonImageStore* (*make)())
{
    // Registration is tried only while a store is being made and an application object exists. The
    // static flag limits it to one registration for all three stores.
    if (!g_stores[index]) {
        // Pixmaps must go before the application object does; the store is
        // plain data, not a window, so it never keeps the program running.
        static bool registered = false;
        if (!registered && QCoreApplication::instance()) {
            qAddPostRoutine(dropStores);
            registered = true;
        }
        g_stores[index] = make();
    }
    return *g_stores[index];
}

ButtonImageStore& ButtonImageStore::learners()
{
    // The captureless lambda converts to the function pointer that storeOf takes.
    return storeOf(0, [] { return new ButtonImageStore(Kind::Learners); });
}

ButtonImageStore& ButtonImageStore::editor()
{
    return storeOf(1, [] { return new ButtonImageStore(Kind::Editor); });
}

ButtonImageStore& ButtonImageStore::editor2()
{
    return storeOf(2, [] { return new ButtonImageStore(Kind::Editor2); });
}

QPixmap ButtonImageStore::Get(const QString& name) const
{
    // A name outside the kind's list is refused with a warning and a null pixmap before any
    // resource is looked up.
    if (!m_names.contains(name)) {
        qWarning() << "ButtonImageStore: unknown picture" << name;
        return {};
    }
    // Drawn the first time it is asked for, then kept (drawPicture).
    const QPixmap pm = drawPicture(fileNameOf(name));
    if (pm.isNull())
        qWarning() << "ButtonImageStore: no picture for" << name;
    return pm;
}

platform::ImageButton::PictureSource ButtonImageStore::later(const QString& name) const
{
    // Captures the store by pointer, so the source may only be called while the store lives, that
    // is, until dropStores runs.
    return [this, name] { return Get(name); };
}

QCursor ButtonImageStore::cursor(const QString& name) const
{
    if (const auto it = m_cursors.constFind(name); it != m_cursors.constEnd())
        return *it;
    const QPixmap pm = Get(name);
    // A picture that is missing falls back to the arrow. This fallback is not cached, so the next
    // call tries the picture again.
    if (pm.isNull())
        return QCursor(Qt::ArrowCursor);
    // The default hot spot is the middle in device-independent pixels: a 32×32 picture gives (16,
    // 16). A name listed in hotSpots overrides it.
    int x = qRound(pm.deviceIndependentSize().width() / 2), y = qRound(pm.deviceIndependentSize().height() / 2);
    for (const HotSpot& h : hotSpots) {
        if (name == QStringView(h.name)) {
            x = h.x;
            y = h.y;
            break;
        }
    }
    const QCursor c(pm, x, y);
    // Cached per name, so later calls skip drawing the picture and walking the table.
    m_cursors.insert(name, c);
    return c;
}

bool ButtonImageStore::contains(const QString& name) const { return m_names.contains(name); }

QStringList ButtonImageStore::names() const { return m_names; }

void setButtonLooks(platform::ImageButton* button, const ButtonImageStore& store, const QString& normalName,
                    const QString& pressedName, bool withPointers)
{
    if (!button)
        return;
    // The editor's second store holds no pointer images; its buttons take the editor's.
    const ButtonImageStore& pointers =
        store.contains(QStringLiteral("Hand3")) ? store : ButtonImageStore::editor();
    // Both pointers are built even when withPointers is false. Only their addresses are passed,
    // and these locals live only until this call returns.
    const QCursor pressedPointer = pointers.cursor(QStringLiteral("Hand3"));
    const QCursor normalPointer = pointers.cursor(QStringLiteral("Hand2"));
    button->setPressedLook(store.later(pressedName), withPointers ? &pressedPointer : nullptr);
    button->setNormalLook(store.later(normalName), withPointers ? &normalPointer : nullptr);
    // The button starts with its normal picture. All three picture sources are deferred, so no
    // button picture is drawn here, only the Hand pointers above.
    button->setPicture(store.later(normalName));
}

} // namespace shared_ui
