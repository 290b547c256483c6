/*
 * Loads a zip file into memory and hands out its entries unpacked and checked. Open looks for the
 * end record from the back, follows it to the central directory and fills the map from name to
 * entry; Read then uses an entry's offset and sizes to find its data in the same bytes, so Open
 * has to succeed first. Failures put a message in error_, which a later success does not clear:
 * the return value tells the outcome.
 */
#include "tools/modelimport/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tools {
namespace {

// Zip numbers are little-endian and may sit at odd offsets, so they are put together byte by byte;
// the cast to uint8_t stops a signed char from spreading its sign. The caller makes sure the bytes
// exist.
uint16_t U16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(U16(b, at)) | uint32_t(U16(b, at + 2)) << 16;
}

constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint32_t kDirectoryEntry = 0x02014b50;
constexpr uint32_t kLocalHeader = 0x04034b50;

}  // namespace

bool ZipArchive::Open(const std::string& file) {
    file_ = file;
    entries_.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error_ = file + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes_ = ss.str();
    // The end record sits in the last 64 KiB (its comment is at most 65535 bytes).
    if (bytes_.size() < 22) {
        error_ = file + ": too short for a zip archive";
        return false;
    }
    size_t end = std::string::npos;
    // 65557 is the 22-byte record plus the longest comment, 65535.
    size_t lowest = bytes_.size() > 65557 ? bytes_.size() - 65557 : 0;
    // The decrement sits in the test so that offset 0 is tried without the unsigned counter
    // wrapping inside the loop: a file of 100 bytes tries 78 down to 0.
    for (size_t at = bytes_.size() - 22 + 1; at-- > lowest;) {
        if (U32(bytes_, at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) {
        error_ = file + ": no zip directory found";
        return false;
    }
    uint16_t count = U16(bytes_, end + 10);
    size_t at = U32(bytes_, end + 16);
    for (uint16_t i = 0; i < count; ++i) {
        if (at + 46 > bytes_.size() || U32(bytes_, at) != kDirectoryEntry) {
            error_ = file + ": damaged zip directory";
            return false;
        }
        Entry e;
        e.method = U16(bytes_, at + 10);
        e.crc = U32(bytes_, at + 16);
        e.compressedSize = U32(bytes_, at + 20);
        e.size = U32(bytes_, at + 24);
        uint16_t nameLen = U16(bytes_, at + 28), extraLen = U16(bytes_, at + 30), commentLen = U16(bytes_, at + 32);
        e.localHeader = U32(bytes_, at + 42);
        if (at + 46 + nameLen > bytes_.size()) {
            error_ = file + ": damaged zip directory";
            return false;
        }
        entries_[bytes_.substr(at + 46, nameLen)] = e;
        // 46 fixed bytes, then three fields of varying length: a 9-byte name with nothing else
        // moves on by 55.
        at += 46 + size_t(nameLen) + extraLen + commentLen;
    }
    return true;
}

std::vector<std::string> ZipArchive::Names() const {
    std::vector<std::string> names;
    for (auto& [name, e] : entries_) names.push_back(name);
    // The map has no fixed order; sorting makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> ZipArchive::Inflate(const uint8_t* data, size_t size, size_t outSize) {
    std::string out(outSize, '\0');
    z_stream zs{};
    // Negative window bits mean raw deflate, as zip stores it, with no zlib header or checksum.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(outSize);
    int rc = inflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    inflateEnd(&zs);
    // The stream must end and fill the buffer exactly; a longer one runs out of room and is
    // refused too.
    if (rc != Z_STREAM_END || produced != outSize) return std::nullopt;
    return out;
}

std::optional<std::string> ZipArchive::Read(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        error_ = file_ + ": no entry " + name;
        return std::nullopt;
    }
    const Entry& e = it->second;
    size_t at = e.localHeader;
    if (at + 30 > bytes_.size() || U32(bytes_, at) != kLocalHeader) {
        error_ = file_ + ": damaged local header of " + name;
        return std::nullopt;
    }
    // The local header's own name and extra lengths count here, as they may differ from the
    // directory's.
    size_t data = at + 30 + U16(bytes_, at + 26) + U16(bytes_, at + 28);
    if (data + e.compressedSize > bytes_.size()) {
        error_ = file_ + ": entry " + name + " runs past the end";
        return std::nullopt;
    }
    std::optional<std::string> out;
    if (e.method == 0) {
        out = bytes_.substr(data, e.size);
    } else if (e.method == 8) {
        out = Inflate(reinterpret_cast<const uint8_t*>(bytes_.data() + data), e.compressedSize, e.size);
    } else {
        error_ = file_ + ": entry " + name + " uses compression method " + std::to_string(e.method);
        return std::nullopt;
    }
    // The checksum covers the unpacked bytes, so it serves stored and deflated entries alike.
    if (!out || crc32(0, reinterpret_cast<const Bytef*>(out->data()), uInt(out->size())) != e.crc) {
        error_ = file_ + ": entry " + name + " is corrupt";
        return std::nullopt;
    }
    return out;
}

}  // namespace tools
