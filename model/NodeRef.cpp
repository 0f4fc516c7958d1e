/*
 * Turns a node reference into rule text and into a tagged byte record, and reads such a record
 * back. ToBytes leaves out fields that are zero, while FromBytes first resets the whole reference,
 * so a field without a tag keeps its default. A tag added to one of the two needs its counterpart
 * in the other.
 */
#include "model/NodeRef.h"

#include <cstdio>

#include "core/Status.h"
#include "lang/PofSTable.h"

namespace {

// An index of 2 under the name CPair gives "CPair[2]." with the dot; an index that is neither
// positive nor kFirst nor kLast adds nothing.
void AppendIndexed(CStringDyn& text, const char* name, int16_t index) {
    char buffer[32];
    if (index >= 1)
        std::snprintf(buffer, sizeof buffer, "%s[%d].", name, int(index));
    else if (index == CNodeRef::kFirst)
        std::snprintf(buffer, sizeof buffer, "%s[First].", name);
    else if (index == CNodeRef::kLast)
        std::snprintf(buffer, sizeof buffer, "%s[Last].", name);
    else
        return;
    text.Append(CStringDyn(buffer));
}

// The long name of a part of speech; codes of 24 and above read as 0.
CStringDyn PofSName(uint8_t code) {
    return GetPofSName(code < 24 ? code : 0);
}

// Writes the low byte first, the order in which FromBytes joins the two again: 258 becomes 02 01.
void Put16(std::vector<uint8_t>& bytes, int16_t value) {
    const uint16_t u = static_cast<uint16_t>(value);
    bytes.push_back(static_cast<uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<uint8_t>(u >> 8));
}

} // namespace

bool CNodeRef::operator==(const CNodeRef& other) const {
    return path == other.path && selector == other.selector && side == other.side &&
           pair == other.pair && trans == other.trans && partOfSpeech == other.partOfSpeech;
}

CNodeRef CNodeRef::WithoutPath() const {
    // Field by field, so that the path's shared body is not taken up only
    // to be let go again: every node test hands its reference on this way.
    CNodeRef copy;
    copy.status = status;
    copy.selector = selector;
    copy.side = side;
    copy.pair = pair;
    copy.trans = trans;
    copy.partOfSpeech = partOfSpeech;
    return copy;
}

CStringDyn CNodeRef::ToText() const {
    CStringDyn text = path.ToText();
    if (text.Length() > 0)
        text.AppendChar('.');
    if (selector == kSelectPrimary)
        text.Append(CStringDyn("Primary."));
    else if (selector == kSelectReferents)
        text.Append(CStringDyn("Referents."));
    AppendIndexed(text, "CPair", pair);
    // With this value trans is a marker, not an index, and the part of speech enters the text only
    // here.
    if (trans == kTransOfPofS) {
        text.Append(CStringDyn("Trans["));
        text.Append(PofSName(partOfSpeech));
        text.Append(CStringDyn("]."));
    } else {
        AppendIndexed(text, "Trans", trans);
    }
    text.Append(CStringDyn(side != 0 ? "Target." : "Source."));
    // Each part brings its own trailing dot, so the last is cut here: pair 2 on side 0, with
    // nothing else set, gives CPair[2].Source.
    text.DropRight(1);
    return text;
}

std::vector<uint8_t> CNodeRef::ToBytes() const {
    std::vector<uint8_t> bytes;
    // A reference with a status set gives an empty record, which FromBytes refuses.
    if (status != 0)
        return bytes;
    bytes.push_back(kTagStart);
    for (uint16_t i = 0; i < path.Count(); ++i) {
        bytes.push_back(kTagStep);
        bytes.push_back(static_cast<uint8_t>(path.StepKind(i)));
        bytes.push_back(path.StepTypeArg(i));
        bytes.push_back(path.StepNumberArg(i));
    }
    if (selector != 0) {
        bytes.push_back(kTagSelector);
        bytes.push_back(static_cast<uint8_t>(selector));
    }
    if (pair != 0) {
        bytes.push_back(kTagPair);
        Put16(bytes, pair);
    }
    if (trans != 0) {
        bytes.push_back(kTagTrans);
        Put16(bytes, trans);
    }
    if (partOfSpeech != 0) {
        bytes.push_back(kTagPofS);
        bytes.push_back(partOfSpeech);
    }
    if (side != 0) {
        bytes.push_back(kTagSide);
        bytes.push_back(static_cast<uint8_t>(side));
    }
    bytes.push_back(kTagEnd);
    return bytes;
}

// Refuses only absent data or a wrong first byte. A value cut short ends the reading, keeps the
// fields read so far and still returns true.
bool CNodeRef::FromBytes(const uint8_t* data, size_t size) {
    *this = CNodeRef();
    if (data == nullptr || size == 0 || data[0] != kTagStart) {
        status = qzstatus::kDamaged;
        return false;
    }
    size_t i = 1;
    // Each tag is read only when its whole value lies inside the record.
    while (i + 1 < size) {
        const uint8_t tag = data[i++];
        const size_t left = size - i;
        // An end tag in the last byte already stops the loop through its condition; this test
        // matters when more bytes follow it.
        if (tag == kTagEnd)
            break;
        switch (tag) {
        case kTagStep:
            if (left < 3)
                return true;
            path.Append(data[i], data[i + 1], data[i + 2]);
            i += 3;
            break;
        case kTagSelector:
            // The byte is sign-extended, so FF reads as 65535 and small negative values survive
            // the cut to one byte in ToBytes.
            selector = static_cast<uint16_t>(static_cast<int8_t>(data[i++]));
            break;
        case kTagSide:
            side = static_cast<int8_t>(data[i++]);
            break;
        case kTagPair:
        case kTagTrans: {
            if (left < 2)
                return true;
            const int16_t value = static_cast<int16_t>(data[i] | (data[i + 1] << 8));
            i += 2;
            (tag == kTagPair ? pair : trans) = value;
            break;
        }
        case kTagPofS:
            partOfSpeech = data[i++];
            break;
        default:
            break; // an unknown tag is skipped by itself
        }
    }
    return true;
}
