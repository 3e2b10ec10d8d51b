#pragma once
// The text of a card field or header value. A card file holds one byte per
// character (Windows-1252), and so does a text wherever it can: a text read
// from a file points into the bytes of that file as read, shared by all
// texts of the same read, and is decoded to UTF-16 only when somebody asks
// for its characters. A text made from UTF-16 keeps bytes of its own when
// every character has a byte, and its UTF-16 units otherwise, so a character
// a card file cannot hold stays until a save reports it.
//
// A Text is a value: copies share the storage and never see each other's
// changes; the storage lives as long as the last text that uses it. It reads
// like a std::u16string (UTF-16 units, one per Windows-1252 byte).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace cards {

namespace detail {
struct TextBlock;
}

class Text {
public:
    using value_type = char16_t;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    static constexpr size_type npos = size_type(-1);
    // Longest text a Text holds (UTF-16 units or bytes).
    static constexpr size_type MaxSize = UINT32_MAX;

    class const_iterator;
    using iterator = const_iterator;

    Text() noexcept = default;
    Text(const char16_t* text);
    Text(const char16_t* text, size_type size);
    Text(const std::u16string& text);
    explicit Text(std::u16string_view text);
    Text(size_type count, char16_t ch);
    // A text of these Windows-1252 bytes (copied).
    static Text fromCp1252(std::string_view bytes);

    Text(const Text& other) noexcept;
    Text(Text&& other) noexcept;
    Text& operator=(const Text& other) noexcept;
    Text& operator=(Text&& other) noexcept;
    ~Text();

    size_type size() const noexcept { return size_; }
    size_type length() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    char16_t operator[](size_type index) const noexcept;
    char16_t at(size_type index) const; // std::out_of_range past the end
    char16_t front() const noexcept { return (*this)[0]; }
    char16_t back() const noexcept { return (*this)[size_ - 1]; }
    const_iterator begin() const noexcept;
    const_iterator end() const noexcept;
    const_iterator cbegin() const noexcept;
    const_iterator cend() const noexcept;

    size_type find(char16_t ch, size_type from = 0) const noexcept;
    size_type find(const Text& part, size_type from = 0) const noexcept;
    // Shares the storage; std::out_of_range when from > size().
    Text substr(size_type from = 0, size_type count = npos) const;

    void clear() noexcept;
    void push_back(char16_t ch);
    Text& append(const Text& other);
    Text& operator+=(const Text& other) { return append(other); }
    Text& operator+=(char16_t ch)
    {
        push_back(ch);
        return *this;
    }
    // Replaces every `from` by `to`; true if there was one. A text without
    // `from` keeps its storage.
    bool replaceAll(char16_t from, char16_t to);

    // The characters as UTF-16.
    std::u16string toU16String() const;
    operator std::u16string() const { return toU16String(); }
    // Decodes the text into out[0..size()).
    void copyTo(char16_t* out) const noexcept;

    // How the text is held: its Windows-1252 bytes, or its UTF-16 units when
    // some character has no byte. The other view is empty. A view is good
    // while the text lives unchanged.
    bool heldAsBytes() const noexcept;
    std::string_view cp1252() const noexcept;
    std::u16string_view utf16() const noexcept;

    // By UTF-16 units, as std::u16string compares. (No <=>: Qt's moc reads
    // this header and cannot parse <compare>.)
    friend bool operator==(const Text& a, const Text& b) noexcept;
    friend bool operator<(const Text& a, const Text& b) noexcept;
    friend bool operator>(const Text& a, const Text& b) noexcept { return b < a; }
    friend bool operator<=(const Text& a, const Text& b) noexcept { return !(b < a); }
    friend bool operator>=(const Text& a, const Text& b) noexcept { return !(a < b); }
    friend Text operator+(Text a, const Text& b)
    {
        a.append(b);
        return a;
    }
    friend Text operator+(Text a, char16_t b)
    {
        a.push_back(b);
        return a;
    }

private:
    friend class FileBytes;
    // Takes over one reference to block.
    Text(detail::TextBlock* block, std::uint32_t offset, std::uint32_t size) noexcept
        : block_(block), offset_(offset), size_(size)
    {
    }
    void assignUnits(const char16_t* units, size_type size);

    detail::TextBlock* block_ = nullptr; // null for the empty text
    std::uint32_t offset_ = 0;           // in bytes or units from the block's start
    std::uint32_t size_ = 0;
};

// Reads a text's characters one by one; random access, by value.
class Text::const_iterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = char16_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = char16_t;

    const_iterator() noexcept = default;
    const_iterator(const Text* text, size_type index) noexcept : text_(text), index_(index) {}

    char16_t operator*() const noexcept { return (*text_)[index_]; }
    char16_t operator[](difference_type n) const noexcept { return (*text_)[size_type(difference_type(index_) + n)]; }
    const_iterator& operator++() noexcept
    {
        ++index_;
        return *this;
    }
    const_iterator operator++(int) noexcept
    {
        const_iterator old = *this;
        ++index_;
        return old;
    }
    const_iterator& operator--() noexcept
    {
        --index_;
        return *this;
    }
    const_iterator operator--(int) noexcept
    {
        const_iterator old = *this;
        --index_;
        return old;
    }
    const_iterator& operator+=(difference_type n) noexcept
    {
        index_ = size_type(difference_type(index_) + n);
        return *this;
    }
    const_iterator& operator-=(difference_type n) noexcept { return *this += -n; }
    friend const_iterator operator+(const_iterator it, difference_type n) noexcept { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) noexcept { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) noexcept { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) noexcept
    {
        return difference_type(a.index_) - difference_type(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept
    {
        return a.index_ == b.index_;
    }
    friend bool operator<(const const_iterator& a, const const_iterator& b) noexcept { return a.index_ < b.index_; }
    friend bool operator>(const const_iterator& a, const const_iterator& b) noexcept { return b < a; }
    friend bool operator<=(const const_iterator& a, const const_iterator& b) noexcept { return !(b < a); }
    friend bool operator>=(const const_iterator& a, const const_iterator& b) noexcept { return !(a < b); }

private:
    const Text* text_ = nullptr;
    size_type index_ = 0;
};

inline Text::const_iterator Text::begin() const noexcept { return {this, 0}; }
inline Text::const_iterator Text::end() const noexcept { return {this, size_}; }
inline Text::const_iterator Text::cbegin() const noexcept { return begin(); }
inline Text::const_iterator Text::cend() const noexcept { return end(); }

// The bytes of one card file as they are read, in one buffer that the texts
// of the read point into (the exchange import fills one with the texts of a
// table the same way). The buffer may grow while it is filled; the texts
// made from it so far stay valid (they hold offsets, not addresses).
class FileBytes {
public:
    explicit FileBytes(std::size_t capacity);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    char* data() noexcept;
    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept;
    // Room for at least `capacity` bytes, the bytes so far kept.
    void reserve(std::size_t capacity);
    // The first `size` bytes (at most the capacity) are filled.
    void setSize(std::size_t size) noexcept { size_ = size; }
    // A text of the bytes [offset, offset + size); both within size().
    Text text(std::size_t offset, std::size_t size);

private:
    detail::TextBlock* block_;
    std::size_t size_ = 0;
    std::size_t reserved_ = 0; // references taken ahead for texts to come
};

} // namespace cards
