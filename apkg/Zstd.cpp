/*
 * Unpacks zstd data into `out` with a streaming decoder. A frame's declared size is tested against
 * the byte limit and the ratio before anything is allocated. Without a declared size, the buffer
 * starts at 1 MiB and doubles, and each step first checks the limit and the ratio.
 */
#include "apkg/Zstd.h"

#include <zstd.h>

#include <algorithm>
#include <memory>

namespace apkg {

Unzstd unzstd(std::string_view in, const ZstdLimits& limits, cards::Buffer& out)
{
    const std::uint64_t limit = limits.bytes;
    // Whether `size` bytes unpacked from `in` make a bomb: large, and far
    // larger than the frame.
    const auto bomb = [&](std::uint64_t size) {
        // Dividing by at least 1 avoids a zero divisor; for example, 1 MiB from 1000 packed bytes
        // is a ratio of 1048.
        return limits.ratio && size >= limits.ratioFrom && size / std::max<std::size_t>(in.size(), 1) > limits.ratio;
    };
    const unsigned long long declared = ZSTD_getFrameContentSize(in.data(), in.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR)
        return Unzstd::Damaged;
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared > limit)
        return Unzstd::TooLarge;
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && bomb(declared))
        return Unzstd::Bomb;
    std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream)
        return Unzstd::Damaged;
    ZSTD_initDStream(stream.get());
    // This is the declared size, or 1 MiB when none is declared.
    out.resize(declared != ZSTD_CONTENTSIZE_UNKNOWN ? std::size_t(declared) : std::size_t(1) << 20);
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    std::size_t filled = 0;
    // Starting nonzero makes the loop run at least once and keeps it going while the decoder
    // reports an unfinished frame.
    std::size_t last = 1;
    while (input.pos < input.size || last != 0) {
        if (filled == out.size()) {
            if (out.size() >= limit)
                return Unzstd::TooLarge;
            if (bomb(out.size()))
                return Unzstd::Bomb;
            // Growth is capped at the limit: with a 3 MiB limit the buffer goes 1, 2, 3 MiB, and a
            // full 3 MiB buffer then returns TooLarge.
            out.resize(std::min<std::uint64_t>(limit, out.size() * 2));
        }
        ZSTD_outBuffer output{out.data(), out.size(), filled};
        last = ZSTD_decompressStream(stream.get(), &output, &input);
        if (ZSTD_isError(last))
            return Unzstd::Damaged;
        filled = output.pos;
        // All input is used and the decoder still had room, so no more data can finish the frame.
        if (input.pos == input.size && last != 0 && output.pos < output.size)
            return Unzstd::Damaged; // the frame ends early
    }
    // The buffer is trimmed to the bytes actually written.
    out.resize(filled);
    return Unzstd::Ok;
}

} // namespace apkg
