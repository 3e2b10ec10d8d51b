#pragma once
// What an input to an import is: a deck package or a table. The one rule
// the editor and cardtool both follow.

#include <string_view>

namespace apkg {

enum class InputKind { Table, Package };

// A package where the file's name ends in ".apkg" (in any case) or its bytes
// start like a zip, which no table does; a table otherwise.
InputKind inputKind(std::string_view fileName, std::string_view bytes);

} // namespace apkg
