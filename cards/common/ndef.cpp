#include "cards/common/ndef.h"

#include <array>
#include <string_view>

#include "link/utf8_validity.h"

namespace rfid::cards {
namespace {

constexpr std::uint8_t kNullTlv = 0x00;
constexpr std::uint8_t kNdefTlv = 0x03;
constexpr std::uint8_t kTerminatorTlv = 0xFE;
// A length byte of FF announces a two-byte length.
constexpr std::uint8_t kLongLength = 0xFF;

// Record header bits.
constexpr std::uint8_t kMessageEnd = 0x40;
constexpr std::uint8_t kChunk = 0x20;
constexpr std::uint8_t kShortRecord = 0x10;
constexpr std::uint8_t kIdLength = 0x08;
constexpr std::uint8_t kTnfMask = 0x07;
constexpr std::uint8_t kWellKnown = 0x01;
// The type name format of a record's second and later chunks.
constexpr std::uint8_t kUnchanged = 0x06;

// The URI record's first payload byte abbreviates the URI's start.
constexpr std::array<std::string_view, 36> kUriPrefixes = {
    "",
    "http://www.",
    "https://www.",
    "http://",
    "https://",
    "tel:",
    "mailto:",
    "ftp://anonymous:anonymous@",
    "ftp://ftp.",
    "ftps://",
    "sftp://",
    "smb://",
    "nfs://",
    "ftp://",
    "dav://",
    "news:",
    "telnet://",
    "imap:",
    "rtsp://",
    "urn:",
    "pop:",
    "sip:",
    "sips:",
    "tftp:",
    "btspp://",
    "btl2cap://",
    "btgoep://",
    "tcpobex://",
    "irdaobex://",
    "file://",
    "urn:epc:id:",
    "urn:epc:tag:",
    "urn:epc:pat:",
    "urn:epc:raw:",
    "urn:epc:",
    "urn:nfc:",
};

constexpr std::array<std::string_view, 8> kTnfNames = {
    "empty", "well-known", "media", "absolute URI", "external", "unknown", "unchanged", "reserved",
};

// Bytes as shown: UTF-8 as it is, control characters and bytes that are not UTF-8 as \xNN, at
// most kMostShownNdefBytes of the input.
std::string shown(std::string_view bytes) {
    const bool cut = bytes.size() > kMostShownNdefBytes;
    std::string_view part = bytes.substr(0, kMostShownNdefBytes);
    // Cutting may split a character: drop its lead bytes rather than escape them.
    while (cut && !part.empty() && !isValidUtf8(part) &&
           (static_cast<unsigned char>(part.back()) & 0x80) != 0) {
        part.remove_suffix(1);
    }
    const bool utf8 = isValidUtf8(part);
    std::string out;
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (const char c : part) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (!utf8 && byte >= 0x80)) {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        } else {
            out += c;
        }
    }
    if (cut) {
        out += "… (" + std::to_string(bytes.size()) + " bytes)";
    }
    return out;
}

std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// UTF-16 text, big-endian unless a byte order mark says otherwise, as UTF-8; a lone
// surrogate becomes U+FFFD.
std::string fromUtf16(std::span<const std::uint8_t> bytes) {
    bool little = false;
    std::size_t at = 0;
    if (bytes.size() >= 2 &&
        ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        little = bytes[0] == 0xFF;
        at = 2;
    }
    auto unit = [&](std::size_t i) {
        return little ? static_cast<std::uint32_t>(bytes[i] | (bytes[i + 1] << 8))
                      : static_cast<std::uint32_t>((bytes[i] << 8) | bytes[i + 1]);
    };
    std::string out;
    for (; at + 1 < bytes.size(); at += 2) {
        std::uint32_t code = unit(at);
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
            unit(at + 2) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

void decodePayload(NdefRecord& record, std::span<const std::uint8_t> type,
                   std::span<const std::uint8_t> payload) {
    if (record.tnf != kWellKnown || type.size() != 1 || payload.empty()) {
        return;
    }
    if (type[0] == 'U') {
        const std::string_view prefix =
            payload[0] < kUriPrefixes.size() ? kUriPrefixes[payload[0]] : "";
        record.text = shown(std::string(prefix) + std::string(asText(payload.subspan(1))));
    } else if (type[0] == 'T') {
        const std::uint8_t status = payload[0];
        const std::size_t languageBytes = status & 0x3F;
        if (1 + languageBytes > payload.size()) {
            return;
        }
        record.language = shown(asText(payload.subspan(1, languageBytes)));
        const std::span<const std::uint8_t> text = payload.subspan(1 + languageBytes);
        // Converting UTF-16 doubles at most the bytes shown; convert no more than is shown.
        record.text = (status & 0x80) != 0
                          ? shown(fromUtf16(text.subspan(
                                0, std::min(text.size(), 2 * kMostShownNdefBytes + 2))))
                          : shown(asText(text));
    }
}

}  // namespace

NdefMessage decodeNdefMessage(std::span<const std::uint8_t> message) {
    NdefMessage result;
    // A record sent in chunks: the first chunk names its type, the others follow with type
    // "unchanged" and no type of their own, the last without the chunk flag. Their payloads
    // are joined into the one record (bounded by the message they come from).
    bool inChunks = false;
    std::span<const std::uint8_t> chunkedType;
    std::vector<std::uint8_t> joined;
    // What ends the reading; a record whose chunks stop short is shown undecoded.
    const auto stop = [&](std::string why) {
        if (inChunks && result.records.size() == result.recordCount) {
            result.records.back().whole = false;
        }
        result.error = std::move(why);
        return result;
    };
    std::size_t at = 0;
    while (at < message.size()) {
        const std::uint8_t header = message[at];
        std::size_t need = 2 + ((header & kShortRecord) != 0 ? 1 : 4) + ((header & kIdLength) != 0);
        if (at + need > message.size()) {
            return stop("record " + std::to_string(result.recordCount + (inChunks ? 0 : 1)) +
                        ": its header runs past the message's end");
        }
        const std::size_t typeBytes = message[at + 1];
        std::size_t payloadBytes = 0;
        std::size_t field = at + 2;
        if ((header & kShortRecord) != 0) {
            payloadBytes = message[field++];
        } else {
            for (int i = 0; i < 4; ++i) {
                payloadBytes = (payloadBytes << 8) | message[field++];
            }
        }
        const std::size_t idBytes = (header & kIdLength) != 0 ? message[field++] : 0;
        const std::size_t left = message.size() - field;
        if (typeBytes > left || idBytes > left - typeBytes ||
            payloadBytes > left - typeBytes - idBytes) {
            return stop("record " + std::to_string(result.recordCount + (inChunks ? 0 : 1)) +
                        ": its lengths run past the message's end");
        }
        const std::span<const std::uint8_t> type = message.subspan(field, typeBytes);
        const std::span<const std::uint8_t> payload =
            message.subspan(field + typeBytes + idBytes, payloadBytes);
        const bool chunk = (header & kChunk) != 0;
        // A chunk belongs to the last record counted, kept when it is listed.
        const bool listed = result.records.size() == result.recordCount;
        if (inChunks) {
            if ((header & kTnfMask) != kUnchanged || typeBytes != 0) {
                return stop("record " + std::to_string(result.recordCount) +
                            ": a chunk after its first names a type of its own");
            }
            if (listed) {
                NdefRecord& record = result.records.back();
                record.payloadBytes += payloadBytes;
                ++record.chunks;
                joined.insert(joined.end(), payload.begin(), payload.end());
                if (!chunk) {
                    decodePayload(record, chunkedType, joined);
                }
            }
            inChunks = chunk;
        } else {
            ++result.recordCount;
            if (result.records.size() < kMostListedNdefRecords) {
                NdefRecord record;
                record.tnf = header & kTnfMask;
                record.type = shown(asText(type));
                record.payloadBytes = payloadBytes;
                if (chunk) {
                    chunkedType = type;
                    joined.assign(payload.begin(), payload.end());
                } else {
                    decodePayload(record, type, payload);
                }
                result.records.push_back(std::move(record));
            }
            inChunks = chunk;
        }
        at = field + typeBytes + idBytes + payloadBytes;
        if ((header & kMessageEnd) != 0) {
            break;
        }
    }
    if (inChunks) {
        return stop("record " + std::to_string(result.recordCount) + ": its last chunk is missing");
    }
    return result;
}

NdefSearch findNdefMessage(std::span<const std::uint8_t> dataArea) {
    NdefSearch search;
    std::size_t at = 0;
    while (at < dataArea.size()) {
        const std::uint8_t tag = dataArea[at];
        if (tag == kNullTlv) {
            ++at;
            continue;
        }
        if (tag == kTerminatorTlv) {
            return search;
        }
        if (at + 1 >= dataArea.size()) {
            search.error = "TLV at byte " + std::to_string(at) + " has no length";
            return search;
        }
        std::size_t length = dataArea[at + 1];
        std::size_t value = at + 2;
        if (length == kLongLength) {
            if (at + 3 >= dataArea.size()) {
                search.error = "TLV at byte " + std::to_string(at) + " has no length";
                return search;
            }
            length = (std::size_t{dataArea[at + 2]} << 8) | dataArea[at + 3];
            value = at + 4;
        }
        if (length > dataArea.size() - value) {
            search.error = "TLV at byte " + std::to_string(at) + " runs past the data area (" +
                           std::to_string(length) + " bytes)";
            return search;
        }
        if (tag == kNdefTlv) {
            search.found = true;
            search.message = decodeNdefMessage(dataArea.subspan(value, length));
            return search;
        }
        at = value + length;
    }
    return search;
}

std::vector<std::string> describeNdefMessage(const NdefMessage& message) {
    std::vector<std::string> lines;
    if (message.recordCount == 0 && message.error.empty()) {
        lines.push_back("empty NDEF message");
    }
    for (std::size_t i = 0; i < message.records.size(); ++i) {
        const NdefRecord& record = message.records[i];
        std::string line = "record " + std::to_string(i + 1) + ": ";
        if (record.whole && record.tnf == kWellKnown && record.type == "U" &&
            !record.text.empty()) {
            line += "URI " + record.text;
        } else if (record.whole && record.tnf == kWellKnown && record.type == "T") {
            line += "text (" + record.language + ") " + record.text;
        } else {
            line += std::string(kTnfNames[record.tnf]) +
                    (record.type.empty() ? "" : " type " + record.type) + ", " +
                    std::to_string(record.payloadBytes) + " bytes";
        }
        if (record.chunks > 1) {
            line += ", joined from " + std::to_string(record.chunks) + " chunks";
        }
        lines.push_back(std::move(line));
    }
    if (message.recordCount > message.records.size()) {
        lines.push_back(std::to_string(message.recordCount - message.records.size()) +
                        " more records");
    }
    if (!message.error.empty()) {
        lines.push_back("NDEF: " + message.error);
    }
    return lines;
}

std::vector<std::string> describeNdefArea(std::span<const std::uint8_t> dataArea) {
    const NdefSearch search = findNdefMessage(dataArea);
    if (!search.error.empty()) {
        return {"NDEF: " + search.error};
    }
    if (!search.found) {
        return {"NDEF: no message"};
    }
    return describeNdefMessage(search.message);
}

}  // namespace rfid::cards
