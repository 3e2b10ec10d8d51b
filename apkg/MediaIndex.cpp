#include "apkg/MediaIndex.h"

#include "apkg/Zstd.h"
#include "cards/Buffer.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace apkg {

namespace {

// A protobuf varint at pos; false when it runs off the end or past 64 bits.
bool readVarint(std::string_view bytes, std::size_t& pos, std::uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64 && pos < bytes.size(); shift += 7) {
        const auto b = static_cast<unsigned char>(bytes[pos++]);
        value |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// The fields of one protobuf message, each as its number and, for the
// length-delimited ones, its bytes; false for a damaged message.
template <typename Take>
bool eachField(std::string_view message, Take take)
{
    std::size_t pos = 0;
    while (pos < message.size()) {
        std::uint64_t key = 0;
        if (!readVarint(message, pos, key))
            return false;
        std::uint64_t value = 0;
        switch (key & 7) {
        case 0: // varint
            if (!readVarint(message, pos, value))
                return false;
            break;
        case 1: // 64 bits
            if (message.size() - pos < 8)
                return false;
            pos += 8;
            break;
        case 2: // length-delimited
            if (!readVarint(message, pos, value) || value > message.size() - pos)
                return false;
            take(key >> 3, message.substr(pos, std::size_t(value)));
            pos += std::size_t(value);
            break;
        case 5: // 32 bits
            if (message.size() - pos < 4)
                return false;
            pos += 4;
            break;
        default:
            return false;
        }
    }
    return true;
}

// The names in the newer media index: a list of entries (field 1), each
// with its file's name (field 1), size and checksum. What a damaged list
// gives up to its fault is kept.
std::vector<std::string> protobufMediaNames(std::string_view index)
{
    std::vector<std::string> names;
    eachField(index, [&](std::uint64_t number, std::string_view entry) {
        if (number != 1)
            return;
        eachField(entry, [&](std::uint64_t field, std::string_view name) {
            if (field == 1)
                names.emplace_back(name);
        });
    });
    return names;
}

} // namespace

std::vector<std::string> mediaNames(std::string_view index, std::uint64_t limit)
{
    std::vector<std::string> names;
    if (index.starts_with(ZstdMagic)) {
        cards::Buffer plain;
        if (unzstd(index, {limit}, plain) == Unzstd::Ok)
            names = protobufMediaNames(plain.view());
        return names;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(index.data(), qsizetype(index.size())));
    if (doc.isObject())
        for (const QJsonValue& v : doc.object())
            names.push_back(v.toString().toStdString());
    return names;
}

} // namespace apkg
