#pragma once
// Bytes that are not set to zero before they are written: a table, a
// collection or a package is tens of megabytes, and zeroing them first
// would touch every page once more.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace cards {

class Buffer {
public:
    Buffer() = default;
    explicit Buffer(std::size_t room) : bytes_(std::make_unique_for_overwrite<char[]>(room)), room_(room) {}

    char* data() noexcept { return bytes_.get(); }
    const char* data() const noexcept { return bytes_.get(); }
    std::size_t size() const noexcept { return size_; }
    std::size_t room() const noexcept { return room_; }
    std::string_view view() const noexcept { return {bytes_.get(), size_}; }

    // Room for at least n bytes; the bytes so far are kept when `keep`.
    void reserve(std::size_t n, bool keep = true)
    {
        if (n <= room_)
            return;
        auto bigger = std::make_unique_for_overwrite<char[]>(n);
        if (keep && size_)
            std::memcpy(bigger.get(), bytes_.get(), size_);
        bytes_ = std::move(bigger);
        room_ = n;
    }
    // The first n bytes are the buffer's (grown first where needed, the
    // bytes so far kept).
    void resize(std::size_t n)
    {
        reserve(n);
        size_ = n;
    }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t room_ = 0;
    std::size_t size_ = 0;
};

} // namespace cards
