#include "platform/Fonts.h"

#include "platform/DataPaths.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <future>

#ifdef VOKABEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

namespace {

const char* const RequestedFamilyProperty = "platformFontFamily";

struct Substitution {
    const char* name;
    QStringList candidates; // installed look-alikes, best first
};

// Metric-compatible stand-ins first, so texts fit the fixed layouts. The phonetic
// font is our own and registered by initFonts(); the older name shows in it too.
const QList<Substitution>& substitutions()
{
    static const QList<Substitution> list = {
        { "Arial", { "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans" } },
        { "Times New Roman", { "Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif" } },
        { "Arial Narrow",
          { "Liberation Sans Narrow", "Nimbus Sans Narrow", "DejaVu Sans Condensed", "Liberation Sans",
            "DejaVu Sans" } },
        { "MS Sans Serif", { "Liberation Sans", "DejaVu Sans", "Nimbus Sans" } },
        { "Lautschrift Tarmelos 2", { "Lautschrift Tarmelos 2", "DejaVu Sans", "Liberation Sans" } },
        { "Lautschrift Tarmelos", { "Lautschrift Tarmelos 2", "DejaVu Sans", "Liberation Sans" } },
    };
    return list;
}

bool installed(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

bool knownName(const QString& family)
{
    for (const Substitution& s : substitutions())
        if (family.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The installed family each known name stands for, where the real font is
// missing. Asking for that family directly spares Qt a search: a family it
// does not have makes it ask fontconfig for the whole fallback list of the
// name, and again for the stand-in, before the first letter is drawn.
QHash<QString, QString>& standIns()
{
    static QHash<QString, QString> map; // by case-folded name
    return map;
}

QString installedFamily(const QString& family)
{
    return standIns().value(family.toCaseFolded(), family);
}

#ifdef VOKABEL_HAVE_FONTCONFIG
// The default font of an X desktop without font settings of its own.
const QString GenericDefault = QStringLiteral("Sans Serif");

// The family fontconfig puts in place of a generic name, the first of those
// Qt would try; empty if none.
QString matchedFamily(const QString& name)
{
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString family;
    FcChar8* value = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        family = QString::fromUtf8(reinterpret_cast<const char*>(value));
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

// What GenericDefault stands for, found on the reading thread.
QString& genericDefaultFamily()
{
    static QString family;
    return family;
}
#endif

// Reading fontconfig's configuration and caches is most of the first font
// look-up; fontconfig keeps the result for the whole process.
std::future<void>& fontConfiguration()
{
    // At exit the future waits for a read still under way.
    static std::future<void> reading;
    return reading;
}

} // namespace

void startFontConfiguration()
{
#ifdef VOKABEL_HAVE_FONTCONFIG
    std::future<void>& reading = fontConfiguration();
    if (!reading.valid())
        reading = std::async(std::launch::async, [] {
            FcInit();
            genericDefaultFamily() = matchedFamily(GenericDefault);
        });
#endif
}

void initFonts()
{
    // Two first reads at once would both read it all; the second would be
    // thrown away.
    if (std::future<void>& reading = fontConfiguration(); reading.valid())
        reading.wait();
    // The family list is built afresh on every call; one list, looked up by
    // case-folded name, keeps the start cheap.
    QSet<QString> families;
    const auto isInstalled = [&families](const QString& family) {
        if (families.isEmpty())
            for (const QString& f : QFontDatabase::families())
                families.insert(f.toCaseFolded());
        return families.contains(family.toCaseFolded());
    };
    // The phonetic font lies in the suite's data folder; one installed on the
    // system under the same name wins.
    static const bool registered = [&isInstalled, &families] {
        if (isInstalled(PhoneticFontName))
            return true;
        const QString file = phoneticFontFile();
        const int id = file.isEmpty() ? -1 : QFontDatabase::addApplicationFont(file);
        for (const QString& f : QFontDatabase::applicationFontFamilies(id))
            families.insert(f.toCaseFolded());
        return id >= 0;
    }();
    Q_UNUSED(registered);
    for (const Substitution& s : substitutions()) {
        const QString name = QString::fromLatin1(s.name);
        // Where the real font is installed (a Windows desktop), it is used as it is.
        if (isInstalled(name))
            continue;
        QStringList present;
        for (const QString& c : s.candidates)
            if (isInstalled(c))
                present << c;
        if (!present.isEmpty()) {
            QFont::removeSubstitutions(name);
            QFont::insertSubstitutions(name, present);
            standIns().insert(name.toCaseFolded(), present.first());
        }
    }
#ifdef VOKABEL_HAVE_FONTCONFIG
    // The default font of a plain X desktop is the generic "Sans Serif". Qt
    // knows it only as a name for fontconfig to resolve, and asks fontconfig
    // for its whole fallback list before it draws a letter in it. The family
    // the name stands for draws the same and spares that search.
    QFont app = QApplication::font();
    if (app.family() == GenericDefault) {
        const QString family =
            genericDefaultFamily().isEmpty() ? matchedFamily(GenericDefault) : genericDefaultFamily();
        if (!family.isEmpty() && family != GenericDefault && isInstalled(family)) {
            app.setFamily(family);
            QApplication::setFont(app);
        }
    }
#endif
}

bool fontAvailable(const QString& family)
{
    if (family.trimmed().isEmpty())
        return false;
    return knownName(family) || installed(family);
}

QFont font(const QString& family, double points, bool bold)
{
    QFont f(installedFamily(family));
    if (points > 0)
        f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

bool setFontFamily(QWidget* w, const QString& family)
{
    if (!w || !fontAvailable(family))
        return false;
    QFont f = w->font();
    f.setFamily(installedFamily(family));
    w->setFont(f);
    w->setProperty(RequestedFamilyProperty, family);
    return true;
}

QString fontFamilyName(const QWidget* w)
{
    if (!w)
        return {};
    const QString requested = w->property(RequestedFamilyProperty).toString();
    // A font set past us (setFont) wins over the remembered name.
    const QString family = w->font().family();
    if (!requested.isEmpty()
        && (family.compare(requested, Qt::CaseInsensitive) == 0
            || family.compare(installedFamily(requested), Qt::CaseInsensitive) == 0))
        return requested;
    return family;
}

void setFontPointSize(QWidget* w, double points)
{
    if (!w || points <= 0)
        return;
    QFont f = w->font();
    f.setPointSizeF(points);
    w->setFont(f);
}

} // namespace platform
