// libFuzzer entry for the storage of card texts: the input is a small
// program of text operations, run on cards::Text and, side by side, on
// std::u16string as the model. Every text must read as its model at every
// step, however it is held (a file's bytes, bytes of its own, UTF-16), and
// must stay valid while the file buffer grows or goes away.

#include "cards/Cp1252.h"
#include "cards/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace cards;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::size_t upTo(std::size_t n) { return n == 0 ? 0 : std::size_t(byte()) % (n + 1); }
    char16_t unit()
    {
        // Mostly characters with a byte, sometimes one without, a quote or a line mark.
        static const char16_t picks[] = {u'"', u'@', u'\r', u'\u201D', char16_t(0x81), char16_t(0x80),
                                         u'\u3042', char16_t(0xD83D), u'\u20AC', u'\u00E4'};
        const std::uint8_t b = byte();
        if (b < 0xC0)
            return char16_t(b & 0x7F);
        return picks[b % (sizeof picks / sizeof picks[0])];
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::u16string decoded(std::string_view bytes)
{
    std::u16string out;
    for (char b : bytes)
        out.push_back(cp1252DecodeTable()[static_cast<unsigned char>(b)]);
    return out;
}

bool encodable(const std::u16string& units)
{
    unsigned char byte = 0;
    return std::all_of(units.begin(), units.end(), [&](char16_t c) { return unicodeToCp1252(c, byte); });
}

void checkReadsAs(const Text& text, const std::u16string& model)
{
    check(text.size() == model.size());
    check(text.empty() == model.empty());
    check(text.toU16String() == model);
    check(std::u16string(text) == model);
    for (std::size_t i = 0; i < model.size(); ++i)
        check(text[i] == model[i]);
    check(std::equal(text.begin(), text.end(), model.begin(), model.end()));
    if (text.heldAsBytes()) {
        check(text.utf16().empty());
        check(decoded(text.cp1252()) == model);
    } else {
        check(text.cp1252().empty());
        check(text.utf16() == model);
    }
    std::string bytes;
    std::size_t bad = 0;
    check(encodeCp1252(text, bytes, bad) == encodable(model));
    check(Text(model) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const std::size_t fileSize = in.upTo(255) * (1 + in.upTo(3));
    auto file = std::make_unique<FileBytes>(fileSize);
    for (std::size_t i = 0; i < fileSize; ++i)
        file->data()[i] = char(in.byte());
    file->setSize(fileSize);
    const std::string fileCopy(file->data(), fileSize);

    constexpr std::size_t Slots = 6;
    constexpr std::size_t MaxModel = 1 << 16;
    Text texts[Slots];
    std::u16string models[Slots];
    while (!in.done()) {
        const std::uint8_t op = in.byte();
        const std::size_t a = in.byte() % Slots;
        const std::size_t b = in.byte() % Slots;
        Text& t = texts[a];
        std::u16string& m = models[a];
        switch (op % 13) {
        case 0: // a text of the file's bytes
            if (file) {
                const std::size_t offset = in.upTo(fileSize);
                const std::size_t n = in.upTo(fileSize - offset);
                t = file->text(offset, n);
                m = decoded(std::string_view(fileCopy).substr(offset, n));
            }
            break;
        case 1: { // a text made from UTF-16
            std::u16string units(in.upTo(12), u'\0');
            for (char16_t& c : units)
                c = in.unit();
            t = Text(units);
            m = units;
            break;
        }
        case 2:
            t = texts[b];
            m = models[b];
            break;
        case 3:
            if (a != b) {
                t = std::move(texts[b]);
                m = std::move(models[b]);
                check(texts[b].empty()); // a moved-from text is empty
                models[b].clear();
            }
            break;
        case 4: {
            const std::size_t from = in.upTo(models[b].size());
            const std::size_t n = in.upTo(models[b].size() - from + 1);
            t = texts[b].substr(from, n);
            m = models[b].substr(from, n);
            break;
        }
        case 5: // (a text appended to itself doubles: kept to a size worth checking)
            if (m.size() + models[b].size() <= MaxModel) {
                t.append(texts[b]);
                m += models[b];
            }
            break;
        case 6: {
            const char16_t c = in.unit();
            t += c;
            m += c;
            break;
        }
        case 7: {
            const char16_t from = in.unit();
            const char16_t to = in.unit();
            const Text before = t;
            const std::u16string old = m;
            check(t.replaceAll(from, to) == (m.find(from) != std::u16string::npos));
            std::replace(m.begin(), m.end(), from, to);
            checkReadsAs(before, old); // a copy never sees the change
            break;
        }
        case 8:
            t.clear();
            m.clear();
            break;
        case 9:
            check((t == texts[b]) == (m == models[b]));
            check((t < texts[b]) == (m < models[b]));
            break;
        case 10: {
            const char16_t c = in.unit();
            const std::size_t from = in.upTo(m.size() + 1);
            check(t.find(c, from) == m.find(c, from));
            check(t.find(texts[b], from) == m.find(models[b], from));
            break;
        }
        case 11: // the buffer grows while texts point into it (into huge pages past 2 MiB)
            if (file)
                file->reserve(std::min<std::size_t>(file->capacity() * 2, std::size_t(3) << 20) + in.upTo(64));
            break;
        case 12: // the read is over: the texts keep the bytes alive
            file.reset();
            break;
        }
        checkReadsAs(t, m);
    }
    for (std::size_t i = 0; i < Slots; ++i)
        checkReadsAs(texts[i], models[i]);
    return 0;
}
