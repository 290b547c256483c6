#pragma once
// A read-only zip archive: the central directory is read once, entries are inflated on demand
// with zlib. Enough for the furniture archives (stored and deflated entries, no zip64, no
// encryption); anything else answers an empty optional and a message.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tools {

class ZipArchive {
public:
    // Reads the whole file and its directory; false (and error()) when it is not a zip.
    bool Open(const std::string& file);
    bool Contains(const std::string& entry) const { return entries_.count(entry) != 0; }
    // The entry's bytes, or nothing when missing or unreadable (see error()).
    std::optional<std::string> Read(const std::string& entry) const;
    std::vector<std::string> Names() const;
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }

    // Inflates a raw deflate stream of known output size (also used by the tests).
    static std::optional<std::string> Inflate(const uint8_t* data, size_t size, size_t outSize);

private:
    struct Entry {
        uint16_t method = 0;
        uint32_t compressedSize = 0, size = 0, localHeader = 0, crc = 0;
    };
    std::string file_;
    std::string bytes_;
    std::unordered_map<std::string, Entry> entries_;
    mutable std::string error_;
};

}  // namespace tools
