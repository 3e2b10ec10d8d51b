#include "editor/ExportFile.h"

#include "apkg/Apkg.h"
#include "apkg/ImportKind.h"
#include "cardfiles/CardFiles.h"
#include "cardfiles/QtCardText.h"
#include "cards/CardFile.h"
#include "exchange/Exchange.h"
#include "platform/Files.h"

#include <QFileInfo>

namespace editor {

ExportOutcome exportFile(const cards::CardSet& set, const QString& path)
{
    // The set as a read of the saved file gives it back. A character the card
    // file cannot hold (a save would ask for its stand-in) goes out as it is:
    // both kinds of export hold it.
    cards::CardSet saved = set;
    const cards::Text today = cardfiles::toCardText(cardfiles::today());
    cards::EncodedCardSet encoded = cards::EncodeCardSet(saved, today);
    encoded.changes.straightQuotes = encoded.changes.straightQuotes && encoded.ok;
    cards::ApplySaveChanges(saved, encoded.changes);
    // A save keeps the set's date as it was read; the file has today's.
    saved.date = encoded.changes.record0.germanText;

    ExportOutcome outcome;
    outcome.cardCount = saved.cardCount;
    // The name decides, by the rule cardtool follows for its output too.
    if (apkg::inputKind(QFileInfo(path).fileName().toStdString(), {}) == apkg::InputKind::Package) {
        const apkg::WriteResult package = apkg::writePackage(saved);
        if (!package.ok) {
            outcome.problem = QString::fromStdString(package.message);
            return outcome;
        }
        outcome.problem = platform::writeWholeFile(
            path, std::string_view(package.bytes.constData(), std::size_t(package.bytes.size())));
        return outcome;
    }
    const exchange::Table table = exchange::exportTable(saved);
    outcome.problem = platform::writeWholeFile(path, table.view());
    return outcome;
}

} // namespace editor
