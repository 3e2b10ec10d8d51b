#pragma once
// Fonts by the names the windows use ("Arial", "Times New Roman", "Arial Narrow",
// "MS Sans Serif", and the phonetic fonts). Names resolve to installed
// metric-compatible families, never to a random fallback.

#include <QFont>
#include <QString>

namespace platform {

inline const QString PhoneticFontName = QStringLiteral("Lautschrift Tarmelos 2");
inline const QString OldPhoneticFontName = QStringLiteral("Lautschrift Tarmelos");

// Call first thing in main(), before QApplication: reads the system's font
// configuration on a second thread while the application object connects to
// the display. initFonts() waits for it. Without it initFonts() reads it
// itself, as the first use of a font would.
void startFontConfiguration();

// Call once after QApplication exists: registers substitutions and the
// phonetic font. Safe to call more than once.
void initFonts();

// True when `family` can be set on a control (a known name or an installed family).
bool fontAvailable(const QString& family);

// A font by name and size in points (fractional sizes like 9.75 allowed).
QFont font(const QString& family, double points, bool bold = false);

// Sets the family of w's font keeping size and weight; false when the family
// cannot be set (empty or unknown name), leaving the font unchanged.
bool setFontFamily(class QWidget* w, const QString& family);
// The family name as the window set it (the name the Parts use, not the resolved one).
QString fontFamilyName(const class QWidget* w);
void setFontPointSize(class QWidget* w, double points);

} // namespace platform
