#pragma once
// NDEF, the NFC Forum's data format, as tags of several families hold it: the message's TLV in
// a tag's data area, its records, and the text and URI records in clear. Everything here reads
// a card's bytes, so nothing is trusted: lengths are checked against what is there, and what is
// shown is bounded and free of control characters.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rfid::cards {

// The most of a record's type or text that a description shows; longer ones are cut and say so.
inline constexpr std::size_t kMostShownNdefBytes = 256;
// The most records a description lists; a message of more says how many it left out.
inline constexpr std::size_t kMostListedNdefRecords = 32;

struct NdefRecord {
    std::uint8_t tnf = 0;  // type name format, 0 to 7
    std::string type;      // shown form of the type
    std::string text;      // a text or URI record's content in clear, shown form; else empty
    std::string language;  // a text record's language code, shown form
    std::size_t payloadBytes = 0;  // of all its chunks
    std::size_t chunks = 1;        // a record sent in chunks is joined into one
    bool whole = true;             // false when the message ends before its last chunk
};

struct NdefMessage {
    std::vector<NdefRecord> records;  // at most kMostListedNdefRecords
    std::size_t recordCount = 0;      // all the records the message holds
    std::string error;                // why the rest of the message could not be read
};

// The first NDEF message TLV (type 03) among the TLVs of a tag's data area, decoded. Null and
// control TLVs before it are passed over; the terminator TLV (FE), or the end of the area, ends
// the search. Nothing when there is no NDEF TLV.
struct NdefSearch {
    bool found = false;
    NdefMessage message;
    std::string error;  // why the TLVs could not be read (found is then false)
};
NdefSearch findNdefMessage(std::span<const std::uint8_t> dataArea);

// The records of one NDEF message.
NdefMessage decodeNdefMessage(std::span<const std::uint8_t> message);

// Lines describing the message: one for each record ("record 1: URI https://example.com"),
// then what could not be read.
std::vector<std::string> describeNdefMessage(const NdefMessage& message);

// The lines for a tag's NDEF data area: the message's records, or "NDEF: no message", or
// "NDEF: " and why its TLVs could not be read.
std::vector<std::string> describeNdefArea(std::span<const std::uint8_t> dataArea);

}  // namespace rfid::cards
