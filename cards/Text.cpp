#include "Text.h"

#include "Cp1252.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

// The one call outside the standard library: a hint that the buffer of a
// large file should be backed by huge pages, so that filling it takes a
// page fault per 2 MiB instead of per 4 KiB. Where the system has no such
// hint the buffer is simply ordinary memory.
#if defined(__linux__) && __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace cards {

namespace detail {

// Storage shared by texts: the bytes of one file read, the bytes of one
// text of its own, or the UTF-16 units of one text of its own.
struct TextBlock {
    std::atomic<std::size_t> refs{1};
    char* data = nullptr;     // bytes, or char16_t units when wide
    std::size_t capacity = 0; // in bytes or units
    bool wide = false;
    bool apart = false; // data allocated on its own (a file's buffer), not behind the block
};

} // namespace detail

namespace {

using detail::TextBlock;

constexpr std::size_t HugePage = std::size_t(2) << 20;

// Memory for a file's bytes. Where the system takes the hint, a large buffer
// is aligned to the huge page size and advised for huge pages as far as
// whole huge pages reach; the rest stays in small pages, so the buffer takes
// no more memory than it fills.
char* allocateBuffer(std::size_t capacity)
{
    if (capacity > SIZE_MAX - HugePage)
        throw std::bad_alloc();
    void* p = nullptr;
#if defined(MADV_HUGEPAGE)
    if (capacity >= HugePage) {
        p = std::aligned_alloc(HugePage, (capacity + HugePage - 1) / HugePage * HugePage);
        if (p)
            (void)::madvise(p, capacity / HugePage * HugePage, MADV_HUGEPAGE);
    }
#endif
    if (!p)
        p = std::malloc(std::max<std::size_t>(capacity, 1));
    if (!p)
        throw std::bad_alloc();
    return static_cast<char*>(p);
}

// A block with room for `count` bytes or units right behind it.
TextBlock* newBlock(std::size_t count, bool wide)
{
    const std::size_t unit = wide ? sizeof(char16_t) : 1;
    void* memory = ::operator new(sizeof(TextBlock) + count * unit);
    auto* block = new (memory) TextBlock;
    block->data = static_cast<char*>(memory) + sizeof(TextBlock);
    block->capacity = count;
    block->wide = wide;
    return block;
}

void destroy(TextBlock* block) noexcept
{
    if (block->apart) {
        std::free(block->data);
        delete block;
    } else {
        block->~TextBlock();
        ::operator delete(block);
    }
}

inline void retain(TextBlock* block) noexcept
{
    if (block)
        block->refs.fetch_add(1, std::memory_order_relaxed);
}

inline void release(TextBlock* block, std::size_t count = 1) noexcept
{
    if (block && block->refs.fetch_sub(count, std::memory_order_acq_rel) == count)
        destroy(block);
}

const char16_t* const Decode = cp1252DecodeTable();

void checkSize(std::size_t size)
{
    if (size > Text::MaxSize)
        throw std::length_error("cards::Text too long");
}

} // namespace

// ---------------------------------------------------------------- Text

Text::Text(const char16_t* text)
{
    assignUnits(text, std::char_traits<char16_t>::length(text));
}

Text::Text(const char16_t* text, size_type size)
{
    assignUnits(text, size);
}

Text::Text(const std::u16string& text)
{
    assignUnits(text.data(), text.size());
}

Text::Text(std::u16string_view text)
{
    assignUnits(text.data(), text.size());
}

Text::Text(size_type count, char16_t ch)
{
    const std::u16string units(count, ch);
    assignUnits(units.data(), units.size());
}

Text Text::fromCp1252(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    checkSize(bytes.size());
    TextBlock* block = newBlock(bytes.size(), false);
    std::memcpy(block->data, bytes.data(), bytes.size());
    return Text(block, 0, std::uint32_t(bytes.size()));
}

// Bytes when every unit has one, else the units themselves.
void Text::assignUnits(const char16_t* units, size_type size)
{
    TextBlock* block = nullptr;
    if (size > 0) {
        checkSize(size);
        block = newBlock(size, false);
        std::size_t bad = 0;
        if (!encodeCp1252Into(units, size, block->data, bad)) {
            destroy(block);
            block = newBlock(size, true);
            std::memcpy(block->data, units, size * sizeof(char16_t));
        }
    }
    release(block_); // after the copy: units may lie in our own block
    block_ = block;
    offset_ = 0;
    size_ = std::uint32_t(size);
}

Text::Text(const Text& other) noexcept : block_(other.block_), offset_(other.offset_), size_(other.size_)
{
    retain(block_);
}

Text::Text(Text&& other) noexcept : block_(other.block_), offset_(other.offset_), size_(other.size_)
{
    other.block_ = nullptr;
    other.offset_ = other.size_ = 0;
}

Text& Text::operator=(const Text& other) noexcept
{
    retain(other.block_);
    release(block_);
    block_ = other.block_;
    offset_ = other.offset_;
    size_ = other.size_;
    return *this;
}

Text& Text::operator=(Text&& other) noexcept
{
    if (this != &other) {
        release(block_);
        block_ = other.block_;
        offset_ = other.offset_;
        size_ = other.size_;
        other.block_ = nullptr;
        other.offset_ = other.size_ = 0;
    }
    return *this;
}

Text::~Text()
{
    release(block_);
}

bool Text::heldAsBytes() const noexcept
{
    return !block_ || !block_->wide;
}

std::string_view Text::cp1252() const noexcept
{
    if (!block_ || block_->wide)
        return {};
    return {block_->data + offset_, size_};
}

std::u16string_view Text::utf16() const noexcept
{
    if (!block_ || !block_->wide)
        return {};
    return {reinterpret_cast<const char16_t*>(block_->data) + offset_, size_};
}

char16_t Text::operator[](size_type index) const noexcept
{
    if (index >= size_)
        return u'\0'; // as a std::u16string gives at size()
    if (block_->wide)
        return reinterpret_cast<const char16_t*>(block_->data)[offset_ + index];
    return Decode[static_cast<unsigned char>(block_->data[offset_ + index])];
}

char16_t Text::at(size_type index) const
{
    if (index >= size_)
        throw std::out_of_range("cards::Text::at");
    return (*this)[index];
}

Text::size_type Text::find(char16_t ch, size_type from) const noexcept
{
    if (from >= size_)
        return npos;
    if (const std::string_view bytes = cp1252(); !bytes.empty()) {
        unsigned char byte = 0;
        if (!unicodeToCp1252(ch, byte))
            return npos;
        const auto* hit = static_cast<const char*>(std::memchr(bytes.data() + from, byte, size_ - from));
        return hit ? size_type(hit - bytes.data()) : npos;
    }
    const std::u16string_view units = utf16();
    return units.find(ch, from);
}

Text::size_type Text::find(const Text& part, size_type from) const noexcept
{
    if (from > size_ || part.size_ > size_ - from)
        return npos;
    for (size_type at = from; at + part.size_ <= size_; ++at) {
        size_type i = 0;
        while (i < part.size_ && (*this)[at + i] == part[i])
            ++i;
        if (i == part.size_)
            return at;
    }
    return npos;
}

Text Text::substr(size_type from, size_type count) const
{
    if (from > size_)
        throw std::out_of_range("cards::Text::substr");
    const size_type n = std::min(count, size_ - from);
    if (n == 0)
        return {};
    retain(block_);
    return Text(block_, std::uint32_t(offset_ + from), std::uint32_t(n));
}

void Text::clear() noexcept
{
    release(block_);
    block_ = nullptr;
    offset_ = size_ = 0;
}

void Text::push_back(char16_t ch)
{
    append(Text(&ch, 1));
}

Text& Text::append(const Text& other)
{
    if (other.empty())
        return *this;
    if (empty())
        return *this = other;
    checkSize(size_type(size_) + other.size_);
    if (heldAsBytes() && other.heldAsBytes()) {
        const std::string_view a = cp1252();
        const std::string_view b = other.cp1252();
        TextBlock* block = newBlock(a.size() + b.size(), false);
        std::memcpy(block->data, a.data(), a.size());
        std::memcpy(block->data + a.size(), b.data(), b.size());
        *this = Text(block, 0, std::uint32_t(a.size() + b.size()));
        return *this;
    }
    std::u16string units = toU16String();
    units += other.toU16String();
    assignUnits(units.data(), units.size());
    return *this;
}

bool Text::replaceAll(char16_t from, char16_t to)
{
    const size_type first = find(from);
    if (first == npos)
        return false;
    unsigned char fromByte = 0;
    unsigned char toByte = 0;
    if (heldAsBytes() && unicodeToCp1252(from, fromByte) && unicodeToCp1252(to, toByte)) {
        Text changed = fromCp1252(cp1252());
        std::replace(changed.block_->data + first, changed.block_->data + size_, char(fromByte), char(toByte));
        *this = std::move(changed);
        return true;
    }
    std::u16string units = toU16String();
    std::replace(units.begin() + std::ptrdiff_t(first), units.end(), from, to);
    assignUnits(units.data(), units.size());
    return true;
}

std::u16string Text::toU16String() const
{
    std::u16string out(size_, u'\0');
    copyTo(out.data());
    return out;
}

void Text::copyTo(char16_t* out) const noexcept
{
    if (const std::string_view bytes = cp1252(); !bytes.empty()) {
        decodeCp1252Into(bytes.data(), bytes.size(), out);
    } else if (const std::u16string_view units = utf16(); !units.empty()) {
        std::memcpy(out, units.data(), units.size() * sizeof(char16_t));
    }
}

bool operator==(const Text& a, const Text& b) noexcept
{
    if (a.size_ != b.size_)
        return false;
    if (a.size_ == 0 || (a.block_ == b.block_ && a.offset_ == b.offset_))
        return true;
    if (a.block_->wide == b.block_->wide) {
        const std::size_t unit = a.block_->wide ? sizeof(char16_t) : 1;
        return std::memcmp(a.block_->data + a.offset_ * unit, b.block_->data + b.offset_ * unit,
                           a.size_ * unit)
               == 0;
    }
    for (std::size_t i = 0; i < a.size_; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool operator<(const Text& a, const Text& b) noexcept
{
    const std::size_t n = std::min(a.size_, b.size_);
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i];
    }
    return a.size_ < b.size_;
}

// ---------------------------------------------------------------- FileBytes

namespace {
// References are taken from the block in batches, not one atomic step per text.
constexpr std::size_t ReferenceBatch = 4096;
} // namespace

FileBytes::FileBytes(std::size_t capacity) : block_(new TextBlock)
{
    block_->apart = true;
    try {
        block_->data = allocateBuffer(capacity);
    } catch (...) {
        delete block_;
        throw;
    }
    block_->capacity = capacity;
}

FileBytes::~FileBytes()
{
    release(block_, reserved_ + 1);
}

char* FileBytes::data() noexcept
{
    return block_->data;
}

std::size_t FileBytes::capacity() const noexcept
{
    return block_->capacity;
}

void FileBytes::reserve(std::size_t capacity)
{
    if (capacity <= block_->capacity)
        return;
    char* bigger = allocateBuffer(capacity);
    std::memcpy(bigger, block_->data, size_);
    std::free(block_->data);
    block_->data = bigger;
    block_->capacity = capacity;
}

Text FileBytes::text(std::size_t offset, std::size_t size)
{
    if (size == 0)
        return {};
    // Beyond what an offset can say, a text gets bytes of its own.
    if (size > Text::MaxSize || offset > Text::MaxSize - size)
        return Text::fromCp1252(std::string_view(block_->data + offset, size));
    if (reserved_ == 0) {
        block_->refs.fetch_add(ReferenceBatch, std::memory_order_relaxed);
        reserved_ = ReferenceBatch;
    }
    --reserved_;
    return Text(block_, std::uint32_t(offset), std::uint32_t(size));
}

} // namespace cards
