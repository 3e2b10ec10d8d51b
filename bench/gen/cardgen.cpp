// Writes a large card file for benchmarks: by default 32767 cards with long
// texts, about 25 MB, deterministic for a given seed. Writes the bytes
// itself so that it does not depend on the library it is used to measure.
//
//   cardgen [--cards N] [--bytes SIZE] [--seed S] OUT

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// splitmix64: small, fast and the same on every platform.
struct Random {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return std::size_t(next() % n); }
};

// Windows-1252 bytes: German and foreign syllables with umlauts, ß, œ, é.
const char* const Syllables[] = {
    "haus", "ge", "hen", "schu", "le", "b\xE4r", "m\xFC", "hle", "stra\xDF" "e", "gr\xF6\xDF", "er",
    "the", "wa", "ter", "win", "dow", "k\x9C", "ur", "caf\xE9", "ni", "\xE7" "a", "ber", "ver",
    "lich", "keit", "ung", "ten", "ma", "ri", "son", "\xE9t\xE9", "pl", "ta", "do", "fl\xFC", "ss",
};
const char* const Punctuation[] = {", ", ". ", "; ", " \x84", "\x93 ", " \x96 ", " \x97 ", "@", " \x95 ", "? "};
// Phonetic fields use the upper half, whose bytes the phonetic font draws as signs.
const char PhoneticBytes[] = "abdefghijklmnoprstuvwz:'\xE6\xF0\xFE\xF6\xE4\xA7\xB5\xD0\xDE\xC6\xF8\x83\x8C\x9A";

void word(Random& rng, std::string& out)
{
    const std::size_t parts = 1 + rng.below(3);
    for (std::size_t i = 0; i < parts; ++i)
        out += Syllables[rng.below(sizeof Syllables / sizeof *Syllables)];
}

// A text of roughly `length` bytes: words, punctuation, "@" breaks and now
// and then a real line break (CR LF inside the quotes).
std::string text(Random& rng, std::size_t length, bool lineBreaks)
{
    std::string out;
    while (out.size() < length) {
        word(rng, out);
        const std::size_t r = rng.below(10);
        if (r < 6)
            out += ' ';
        else if (lineBreaks && r == 9 && rng.below(4) == 0)
            out += "\r\n";
        else
            out += Punctuation[rng.below(sizeof Punctuation / sizeof *Punctuation)];
    }
    return out;
}

std::string phonetic(Random& rng, std::size_t length)
{
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
        out += PhoneticBytes[rng.below(sizeof PhoneticBytes - 1)];
    return out;
}

int usage()
{
    std::fprintf(stderr, "usage: cardgen [--cards N] [--bytes SIZE] [--seed S] OUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    long cards = 32767;
    long long bytes = 26'000'000;
    std::uint64_t seed = 1;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--cards" || arg == "--bytes" || arg == "--seed") && i + 1 < argc) {
            const long long value = std::atoll(argv[++i]);
            if (arg == "--cards")
                cards = long(value);
            else if (arg == "--bytes")
                bytes = value;
            else
                seed = std::uint64_t(value);
        } else if (!out && arg.size() > 0 && arg[0] != '-') {
            out = argv[i];
        } else {
            return usage();
        }
    }
    if (!out || cards < 0 || cards > 32767 || bytes < 0)
        return usage();

    std::FILE* file = std::fopen(out, "wb");
    if (!file) {
        std::perror(out);
        return 1;
    }
    std::vector<char> buffer(1 << 20);
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());

    Random rng{seed};
    std::string all = "\"Tovaleksystem V.3\"\r\n" + std::to_string(cards) + "\r\n";
    for (const char* header : {"Benchmark mit langen Texten", "14.12.2026", "Englisch",
                               "cardgen", "LA"})
        all += std::string("\"") + header + "\"\r\n";
    std::fwrite(all.data(), 1, all.size(), file);

    // Two long text fields carry most of the size; the rest is short.
    const long long perCard = cards ? bytes / cards : 0;
    const std::size_t longText = perCard > 100 ? std::size_t((perCard - 20 - 50) / 2) : 10;
    long long written = static_cast<long long>(all.size());
    for (long i = 1; i <= cards; ++i) {
        std::string fields[5];
        word(rng, fields[0]);
        fields[1] = text(rng, longText / 2 + rng.below(longText + 1), false);
        word(rng, fields[2]);
        fields[2] += ' ';
        word(rng, fields[2]);
        fields[3] = text(rng, longText / 2 + rng.below(longText + 1), true);
        fields[4] = phonetic(rng, 4 + rng.below(20));
        for (const std::string& f : fields) {
            std::fputc('"', file);
            std::fwrite(f.data(), 1, f.size(), file);
            std::fputs("\"\r\n", file);
            written += (long long)(f.size()) + 4;
        }
    }
    if (std::fclose(file) != 0) {
        std::perror(out);
        return 1;
    }
    std::printf("%s: %ld cards, %lld bytes\n", out, cards, written);
    return 0;
}
