#pragma once
// A long table's card lines read in two halves side by side: the second
// half starts after the line break nearest the middle and is read on a
// thread of its own into texts and cards of its own, while the first half is
// read up to there. Where that line break lies inside a quoted field, the
// second half is thrown away and the first goes on to the end.

#include "exchange/CardLines.h"
#include "exchange/DelimitedReader.h"

#include <cstddef>

namespace exchange {

// How the card lines are read, and what the last read did (Halves: a second
// half was read beside the first; SecondThrownAway: and thrown away, as it
// did not start at a card line): a test sets halvedFrom low to force two
// halves on a short table, and reads `read`.
struct SplitSeam {
    std::size_t halvedFrom = std::size_t(1) << 20; // card lines of at least as many bytes go in two halves
    enum class Read { Whole, Halves, SecondThrownAway };
    Read read = Read::Whole;
};

// The rest of the card lines into `lines`; false with lines.message on a
// fault. Faults come in the order one reading would meet them.
bool readAllCardLines(Reader& reader, const CardShape& shape, CardLines& lines, SplitSeam& seam);

} // namespace exchange
