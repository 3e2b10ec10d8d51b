/*
 * Keeps the suite's web addresses in one place: a fixed list of captioned links built on first
 * use, and a home page address that the build may set.
 */
#include "shared_ui/WebLinks.h"

#ifndef VOKABEL_HOME_URL
// Used only when the build defines no address of its own.
#define VOKABEL_HOME_URL "https://www.example.org/vokabeltrainer/"
#endif

namespace shared_ui {

// The list is a function-local static: it is built once, on the first call, and every caller gets
// a reference to the same list.
const QList<WebLink>& webLinks()
{
    // Dictionaries and references a learner of European languages reaches for,
    // all free to use without an account.
    static const QList<WebLink> links = {
        {QStringLiteral("LEO: Wörterbücher für viele Sprachen"), QStringLiteral("https://dict.leo.org/")},
        {QStringLiteral("dict.cc: Wörterbuch mit Aussprache"), QStringLiteral("https://www.dict.cc/")},
        {QStringLiteral("Wiktionary: das freie Wörterbuch"), QStringLiteral("https://de.wiktionary.org/")},
        {QStringLiteral("Duden: deutsche Rechtschreibung"), QStringLiteral("https://www.duden.de/")},
        {QStringLiteral("Linguee: Wörter in ganzen Sätzen"), QStringLiteral("https://www.linguee.de/")},
        {QStringLiteral("IPA: Tabelle der Lautschriftzeichen"),
         QStringLiteral("https://www.internationalphoneticassociation.org/content/full-ipa-chart")},
        {QStringLiteral("Tatoeba: Beispielsätze in vielen Sprachen"), QStringLiteral("https://tatoeba.org/de/")},
    };
    return links;
}

// QStringLiteral takes only a string literal, so VOKABEL_HOME_URL must be defined as a quoted
// string.
QString homePageAddress() { return QStringLiteral(VOKABEL_HOME_URL); }

} // namespace shared_ui
