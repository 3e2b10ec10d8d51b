#pragma once
// The web addresses the programs open, kept in one place. The home page of the
// vocabulary trainer can be changed when building (CMake cache variable
// VOKABEL_HOME_URL).

#include <QList>
#include <QString>

namespace shared_ui {

struct WebLink {
    QString caption; // the text of the link label
    QString address;
};

// The links Webadressen(0) to (6) of the learners' web-links window.
const QList<WebLink>& webLinks();

// The vocabulary trainer's own page: Webadressen(7) and the editor's web button.
QString homePageAddress();

} // namespace shared_ui
