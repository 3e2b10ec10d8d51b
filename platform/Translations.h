#pragma once
// Qt's own texts (its file dialogs, message box buttons, the names of keys in
// menus) in German: the suite speaks German whatever the locale, as it has no
// texts in another language.

namespace platform {

// Installs Qt's German translations on the application, where the system
// has them (Debian: qt6-translations-l10n); false where it has not, and Qt
// then speaks English.
bool useToolkitTranslations();

} // namespace platform
