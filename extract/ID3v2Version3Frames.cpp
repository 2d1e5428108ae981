// ID3v2.4's dates, people lists and volume adjustment in their ID3v2.3 frames.
#include "extract/ID3v2Version3Frames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <strings.h>
#include <vector>

#include "extract/ID3v2Edit.h"
#include "extract/ID3v2Text.h"

namespace {

// The calendar fields an ID3v2.4 time holds ("yyyy", "yyyy-MM", "yyyy-MM-dd",
// "yyyy-MM-ddTHH", "yyyy-MM-ddTHH:mm", "yyyy-MM-ddTHH:mm:ss"); -1 for a missing one.
struct TimeStamp {
    // The one field a time must have; parseTimeStamp fails without it.
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = -1;
    int minute = -1;
};

// The number of count digits at text[at], when the text has them there; else -1.
int digitsAt(const std::string& text, size_t at, size_t count)
{
    if (text.size() < at + count)
        return -1;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        // One character that is no digit spoils the whole number, so "20a4" gives -1 and not 20.
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Reads from the largest field to the smallest and stops trusting the text at the first gap.
// "2004-05-06T07:08" gives 2004, 5, 6, 7 and 8; "2004" alone succeeds with the other fields left
// at -1.
bool parseTimeStamp(const std::string& text, TimeStamp& stamp)
{
    stamp.year = digitsAt(text, 0, 4);
    if (stamp.year < 0)
        return false;
    // A field counts only with its separator directly in front: the month's digits start at 5, so
    // text[4] must be '-'.
    const auto field = [&](size_t at, char separator) {
        return at > 0 && text.size() > at && text[at - 1] == separator ? digitsAt(text, at, 2) : -1;
    };
    stamp.month = field(5, '-');
    stamp.day = stamp.month > 0 ? field(8, '-') : -1;
    stamp.hour = stamp.day > 0 ? field(11, 'T') : -1;
    // Hour 0 is midnight and valid, hence >= 0 here, where month and day must be above 0.
    stamp.minute = stamp.hour >= 0 ? field(14, ':') : -1;
    return true;
}

// The texts of a frame whose content is an encoding byte and terminated texts.
std::vector<std::string> frameTexts(const ID3v2Frame& frame)
{
    std::vector<std::string> texts;
    const std::span<const uint8> content = frame.Content();
    if (content.empty())
        return texts;
    const uint8 encoding = content[0];
    int64 at = 1;
    const int64 size = int64(content.size());
    // The texts "a" and "b" in Latin-1 make 5 bytes with the encoding byte: at goes 1, 3, 5 and
    // the loop ends. A last text without terminator is still added before the break. Each end is
    // at least 1, so the loop always moves on.
    while (at < size) {
        texts.push_back(ID3v2TextToUTF8(encoding, content.data() + at, size - at));
        const int64 end = ID3v2TextEnd(encoding, content.data() + at, size - at);
        if (end < 0)
            break;
        at += end;
    }
    return texts;
}

ID3v2Frame textFrame(const char* id, const std::string& text)
{
    ID3v2Frame frame;
    MakeID3v2TextFrame(text.c_str(), 0, id, frame);
    return frame;
}

// A frame of one encoding byte and every text with its terminator.
ID3v2Frame listFrame(const char* id, const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += text;
    // The frame has a single encoding byte, so the choice is made over all texts together: one
    // character beyond Latin-1 puts the whole list in UTF-16.
    const uint8 encoding = ID3v2EncodingFor(all);
    ID3v2Frame frame;
    std::memcpy(frame.id, id, 4);
    frame.data.assign(1, encoding);
    for (const std::string& text : texts) {
        // In encoding 1 each text carries a byte-order mark of its own. In encoding 0, "a" and "b"
        // become 00 61 00 62 00.
        const std::vector<uint8> bytes = EncodeID3v2Text(text, encoding);
        frame.data.insert(frame.data.end(), bytes.begin(), bytes.end());
        frame.data.insert(frame.data.end(), size_t(ID3v2TerminatorSize(encoding)), uint8(0));
    }
    return frame;
}

std::string twoDigits(int a, int b)
{
    char text[8];
    // The remainders keep each number to two digits, so the result has four characters: day 6 and
    // month 5 give "0605".
    std::snprintf(text, sizeof text, "%02d%02d", a % 100, b % 100);
    return text;
}

// One channel of an RVA2 frame: the adjustment in 1/512 dB and the peak cut to 16 bits.
struct Channel {
    // Tells a channel the frame names with an adjustment of 0 from one it does not name.
    bool present = false;
    int32 adjustment = 0;
    uint32 peak = 0;
};

// The values are RVA2's channel types and serve as indices into the nine channels. kBackCentre is
// read like the others but has no field in volumeFrame.
enum : uint8 { kMaster = 1, kFrontRight, kFrontLeft, kBackRight, kBackLeft, kFrontCentre, kBackCentre, kBass };

// The channels of an RVA2 frame by type (0 to 8); its identification in identification.
bool parseVolume(const ID3v2Frame& frame, std::string& identification, Channel (&channels)[9])
{
    const std::span<const uint8> content = frame.Content();
    // An empty frame has no data to search (its pointer may be null).
    if (content.empty())
        return false;
    const auto* zero = static_cast<const uint8*>(std::memchr(content.data(), 0, content.size()));
    if (zero == nullptr)
        return false;
    identification.assign(reinterpret_cast<const char*>(content.data()), size_t(zero - content.data()));
    size_t at = size_t(zero - content.data()) + 1;
    bool any = false;
    // at never passes the end, as each step below is checked before it is taken; otherwise this
    // unsigned difference would wrap to a huge number.
    while (content.size() - at >= 4) {
        const uint8 type = content[at];
        // The detour through int16 restores the sign: FE 00 is -512, which is -1 dB.
        const int32 adjustment = int16(uint16(content[at + 1] << 8 | content[at + 2]));
        const uint32 bits = content[at + 3];
        // Peak bits are rounded up to whole bytes: 16 bits take 2 bytes, 17 take 3.
        const size_t peakBytes = (bits + 7) / 8;
        at += 4;
        // A channel whose peak is cut off is left out, and those read before it stay.
        if (content.size() - at < peakBytes)
            break;
        // The peak as a value of 16 bits: a longer one keeps its leading bits.
        uint64 peak = 0;
        const size_t taken = std::min<size_t>(peakBytes, 8);
        for (size_t i = 0; i < taken; ++i)
            peak = peak << 8 | content[at + i];
        // Only eight bytes were gathered, so a peak longer than that counts as 64 bits wide. A
        // 24-bit peak is then shifted right by 8, and an 8-bit 0x80 becomes 0x8000.
        const int32 width = int32(peakBytes > 8 ? 64 : bits);
        peak = width > 16 ? peak >> (width - 16) : peak << (16 - width);
        at += peakBytes;
        // Other types are skipped, but only after at has moved past their peak, so the next
        // channel is still found. If a type comes twice, the later entry stands.
        if (type < 9) {
            channels[type] = {true, adjustment, uint32(peak & 0xFFFF)};
            any = true;
        }
    }
    return any;
}

// RVAD: increment bits, 16 bits per value, then the front pair with its peaks, and as far
// as needed the back pair with its peaks, the centre and the bass with theirs.
ID3v2Frame volumeFrame(const Channel (&channels)[9])
{
    const Channel& master = channels[kMaster];
    // A front side without its own entry takes the master's adjustment and peak. When there is no
    // master either, both are 0.
    const Channel right = channels[kFrontRight].present ? channels[kFrontRight] : master;
    const Channel left = channels[kFrontLeft].present ? channels[kFrontLeft] : master;
    const Channel& backRight = channels[kBackRight];
    const Channel& backLeft = channels[kBackLeft];
    const Channel& centre = channels[kFrontCentre];
    const Channel& bass = channels[kBass];
    const bool withBass = bass.present;
    // RVAD fields are known by position alone, so a later group needs all groups before it. A bass
    // entry alone brings in zero back and centre fields: 2 + 8 + 8 + 4 + 4 = 26 bytes.
    const bool withCentre = withBass || centre.present;
    const bool withBack = withCentre || backRight.present || backLeft.present;

    uint8 increments = 0;
    const Channel* order[] = {&right, &left, &backRight, &backLeft, &centre, &bass};
    // Bit 0 is the right front, bit 1 the left, up to bit 5 for the bass. A set bit means louder,
    // as the values themselves are written without a sign: -512 leaves the bit clear and is stored
    // as 02 00.
    for (int i = 0; i < 6; ++i)
        increments |= order[i]->adjustment > 0 ? uint8(1 << i) : 0;
    ID3v2Frame frame;
    std::memcpy(frame.id, "RVAD", 4);
    frame.data = {increments, 16};
    const auto add = [&frame](uint32 value) {
        frame.data.push_back(uint8(value >> 8));
        frame.data.push_back(uint8(value));
    };
    // The adjustment is an int32, so even -32768 has a magnitude, 32768, and that fits the 16
    // bits.
    const auto magnitude = [](const Channel& channel) { return uint32(std::abs(channel.adjustment)) & 0xFFFF; };
    add(magnitude(right));
    add(magnitude(left));
    add(right.peak);
    add(left.peak);
    if (withBack) {
        add(magnitude(backRight));
        add(magnitude(backLeft));
        add(backRight.peak);
        add(backLeft.peak);
    }
    if (withCentre) {
        add(magnitude(centre));
        add(centre.peak);
    }
    if (withBass) {
        add(magnitude(bass));
        add(bass.peak);
    }
    return frame;
}

// Tells whether the data can be read as it stands. A group byte does not matter here, since
// Content skips it.
bool isStored(const ID3v2Frame& frame)
{
    return (frame.flags[1] & (kID3v2FrameCompressed | kID3v2FrameEncrypted)) == 0;
}

bool hasFrame(const ID3v2Tag& tag, const char* id)
{
    return tag.FindFrame(id) != nullptr;
}

// Works in two passes over the same tag. The constructor looks at all frames first, to learn which
// ID3v2.3 frames exist, gather the people and choose the volume; Add then handles the frames one
// by one in file order. The tag must stay unchanged in between, as fVolume points into it.
class Conversion {
public:
    explicit Conversion(const ID3v2Tag& tag)
        : fHasYear(hasFrame(tag, "TYER")), fHasDate(hasFrame(tag, "TDAT")), fHasTime(hasFrame(tag, "TIME")),
          fHasOriginalYear(hasFrame(tag, "TORY")), fHasOriginalDate(hasFrame(tag, "XDOR")),
          fHasVolume(hasFrame(tag, "RVAD"))
    {
        for (const ID3v2Frame& frame : tag.frames) {
            // The people of all lists are gathered before any is written, because the one IPLS
            // frame takes the place of the first list and must already hold the names of later
            // ones.
            if (isStored(frame) && (frame.HasID("IPLS") || frame.HasID("TIPL") || frame.HasID("TMCL"))) {
                for (const std::string& text : frameTexts(frame))
                    fPeople.push_back(text);
            }
        }
        chooseVolume(tag);
    }

    void Add(const ID3v2Frame& frame, ID3v2FrameList& out)
    {
        // Compressed or encrypted data cannot be converted, so such a frame is passed on unchanged
        // under its old id.
        if (!isStored(frame)) {
            out.Append(frame);
        } else if (frame.HasID("TDRC")) {
            addRecordingTime(frame, out);
        } else if (frame.HasID("TDOR")) {
            addOriginalTime(frame, out);
        } else if (frame.HasID("IPLS") || frame.HasID("TIPL") || frame.HasID("TMCL")) {
            // Only the first list's place receives the merged frame; later lists are dropped,
            // their texts being in it already.
            if (!fPeoplePlaced)
                out.Append(listFrame("IPLS", fPeople));
            fPeoplePlaced = true;
        } else if (frame.HasID("RVA2")) {
            // Compared by address, so Add must be given the tag's own frames and not copies. The
            // other readable RVA2 frames are left out, all of them when the tag already has an
            // RVAD.
            if (&frame == fVolume)
                out.Append(volumeFrame(fChannels));
        } else {
            out.Append(frame);
        }
    }

private:
    void chooseVolume(const ID3v2Tag& tag)
    {
        // An RVAD already in the tag wins over any RVA2, and fVolume stays null.
        if (fHasVolume)
            return;
        for (const ID3v2Frame& frame : tag.frames) {
            std::string identification;
            // Fresh for each frame, so that channels of one RVA2 do not show up in the next.
            Channel channels[9];
            if (!frame.HasID("RVA2") || !isStored(frame) || !parseVolume(frame, identification, channels))
                continue;
            const bool track = strcasecmp(identification.c_str(), "track") == 0;
            // The first readable frame is taken, and the first one identified as "track", in any
            // case of letters, replaces it. Of "album", "track" and "Track" the second is chosen.
            if (fVolume == nullptr || (track && !fVolumeIsTrack)) {
                fVolume = &frame;
                fVolumeIsTrack = track;
                std::copy(std::begin(channels), std::end(channels), std::begin(fChannels));
            }
        }
    }

    void addRecordingTime(const ID3v2Frame& frame, ID3v2FrameList& out)
    {
        const std::vector<std::string> texts = frameTexts(frame);
        TimeStamp stamp;
        // A time without a readable year stays as the TDRC frame it was, so its text is not lost.
        if (texts.empty() || !parseTimeStamp(texts[0], stamp)) {
            out.Append(frame);
            return;
        }
        // "2004-05-06T07:08" gives TYER "2004", TDAT "0605" and TIME "0708". Each is written only
        // when the tag has no such frame of its own, wherever that stands.
        if (!fHasYear)
            out.Append(textFrame("TYER", texts[0].substr(0, 4)));
        if (!fHasDate && stamp.day > 0)
            out.Append(textFrame("TDAT", twoDigits(stamp.day, stamp.month)));
        // A minute is only set when the hour was read too, so checking the minute is enough.
        if (!fHasTime && stamp.minute >= 0)
            out.Append(textFrame("TIME", twoDigits(stamp.hour, stamp.minute)));
        // Remembered so that a second TDRC frame adds no second TYER, TDAT or TIME, though it may
        // still supply one that is missing.
        fHasYear = true;
        fHasDate = fHasDate || stamp.day > 0;
        fHasTime = fHasTime || stamp.minute >= 0;
    }

    void addOriginalTime(const ID3v2Frame& frame, ID3v2FrameList& out)
    {
        const std::vector<std::string> texts = frameTexts(frame);
        TimeStamp stamp;
        if (texts.empty() || !parseTimeStamp(texts[0], stamp)) {
            out.Append(frame);
            return;
        }
        if (!fHasOriginalYear)
            out.Append(textFrame("TORY", texts[0].substr(0, 4)));
        // TORY holds just the year, so a time with at least a month is also kept whole in XDOR;
        // "2004" alone gives only TORY.
        if (!fHasOriginalDate && stamp.month > 0)
            out.Append(textFrame("XDOR", texts[0]));
        fHasOriginalYear = true;
        fHasOriginalDate = fHasOriginalDate || stamp.month > 0;
    }

    // This flag and the four after it start as what the tag holds and turn true once Add has
    // written such a frame.
    bool fHasYear;
    bool fHasDate;
    bool fHasTime;
    bool fHasOriginalYear;
    bool fHasOriginalDate;
    bool fHasVolume;
    std::vector<std::string> fPeople;
    bool fPeoplePlaced = false;
    const ID3v2Frame* fVolume = nullptr; // the RVA2 frame that becomes RVAD; in the tag
    bool fVolumeIsTrack = false;
    // The channels of the frame fVolume points to, kept so that Add need not parse it again.
    Channel fChannels[9];
};

bool needsConversion(const ID3v2Tag& tag)
{
    // IPLS is not in the list, as it is an ID3v2.3 frame already; a tag with nothing else to
    // convert is left untouched.
    for (const char* id : {"TDRC", "TDOR", "TIPL", "TMCL", "RVA2"}) {
        if (hasFrame(tag, id))
            return true;
    }
    return false;
}

} // namespace

void ConvertID3v2FramesToVersion3(ID3v2Tag& tag)
{
    if (!needsConversion(tag))
        return;
    Conversion conversion(tag);
    ID3v2FrameList converted;
    for (const ID3v2Frame& frame : tag.frames)
        conversion.Add(frame, converted);
    // Replaced only after the loop, since the loop and the conversion's pointer both refer to the
    // old list. Pointers to frames taken from the tag earlier are invalid after this.
    tag.frames = std::move(converted);
}
