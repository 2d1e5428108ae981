// The extractors' decoder order, and the containers files begin with.
#include "extract/AudioDecoderOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/FileFunctions.h"
#include "core/PString.h"
#include "platform/FileSystem.h"

namespace {

// Picks the decoders worth trying on a path, first from its extension and then from its first
// bytes. AudioExtractorDecoderOrder builds the ordered list from the name alone,
// AudioExtractorDecoders reads the head and drops what mayRead refuses, and
// AudioExtractorDecodersOfRegularFile empties the list for a path that is no regular file. An
// empty list ends each stage early, so a name with an unknown extension costs no file access.
struct Extension {
    const char* text;
    AudioExtractorDecoder decoder;
};

constexpr Extension kExtensions[] = {
    {"wav", kExtractorWAV},
    {"wave", kExtractorWAV},
    {"mp3", kExtractorMP3},
    {"flac", kExtractorFLAC},
    {"ogg", kExtractorOggVorbis},
    {"aif", kExtractorAIFF},
    {"aiff", kExtractorAIFF},
    {"aifc", kExtractorAIFF},
};

// libmpg123 gives up looking for the first frame header after this much junk.
constexpr int64 kMpegJunkLimit = 65536;
// Most files tell what they are in their first bytes; only a file without a frame sync in
// them is read further, up to the junk limit.
constexpr int64 kFirstHeadSize = 4096;

struct Mark {
    const char* text;
    AudioContainer container;
};

// Exactly four bytes are compared, case included, so a new mark needs four characters and "riff"
// needs its own entry beside "RIFF".
constexpr Mark kMarks[] = {
    {"RIFF", kContainerRIFF},
    {"RF64", kContainerRIFF},
    {"riff", kContainerRIFF},
    {"FORM", kContainerIFF},
    {"fLaC", kContainerFLAC},
    {"OggS", kContainerOgg},
};

AudioContainer containerOf(const char* head, int64 length)
{
    if (length < 4)
        return kContainerUnknown;
    for (const Mark& mark : kMarks) {
        if (std::memcmp(head, mark.text, 4) == 0)
            return mark.container;
    }
    return kContainerUnknown;
}

// An MPEG audio frame header begins with eleven set bits.
bool holdsFrameSync(const unsigned char* bytes, int64 length)
{
    // The pair may start at any offset. FF FB matches, as FB & E0 is E0; FF 1F does not, as 1F &
    // E0 is 0. Two bytes can match by chance, so a hit only means that a header may be there.
    for (int64 i = 0; i + 1 < length; ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] & 0xE0) == 0xE0)
            return true;
    }
    return false;
}

struct AudioFileHead {
    AudioContainer container = kContainerUnknown;
    bool id3 = false;       // an ID3v2 tag first (MP3, and FLAC files now and then)
    bool frameSync = false; // an MPEG frame header may start within the junk limit
};

AudioFileHead readHead(const char* path)
{
    AudioFileHead head;
    std::vector<unsigned char> bytes(static_cast<size_t>(kFirstHeadSize));
    int64 length = ReadFileHead(path, bytes.data(), kFirstHeadSize);
    // An unreadable or empty file keeps the defaults, for which mayRead refuses every decoder.
    if (length <= 0)
        return head;
    const char* text = reinterpret_cast<const char*>(bytes.data());
    head.container = containerOf(text, length);
    head.id3 = length >= 3 && std::memcmp(text, "ID3", 3) == 0;
    // frameSync stays false here without harm: mayRead looks at it only when there is neither a
    // container nor an ID3 tag.
    if (head.container != kContainerUnknown || head.id3)
        return head;
    head.frameSync = holdsFrameSync(bytes.data(), length);
    // A first read of under 4096 bytes is taken as the whole file. The second read starts again at
    // offset 0, so a sync pair split across bytes 4095 and 4096 is found as well. The resize may
    // move the buffer, so text must not be used after it.
    if (!head.frameSync && length == kFirstHeadSize) {
        bytes.resize(size_t(kMpegJunkLimit + 4));
        length = ReadFileHead(path, bytes.data(), kMpegJunkLimit + 4);
        head.frameSync = length > 0 && holdsFrameSync(bytes.data(), length);
    }
    return head;
}

bool mayRead(AudioExtractorDecoder decoder, const AudioFileHead& head)
{
    // More than one decoder can pass: an ID3 tag without a container leaves both FLAC and MP3, and
    // the list's order then decides which is tried first.
    switch (decoder) {
    case kExtractorWAV:
        return head.container == kContainerRIFF;
    case kExtractorAIFF:
        return head.container == kContainerIFF;
    case kExtractorFLAC:
        return head.container == kContainerFLAC || head.container == kContainerOgg || head.id3;
    case kExtractorOggVorbis:
        return head.container == kContainerOgg;
    case kExtractorMP3:
        return head.container == kContainerUnknown && (head.id3 || head.frameSync);
    }
    return false;
}

} // namespace

std::vector<AudioExtractorDecoder> AudioExtractorDecoders(const char* path)
{
    std::vector<AudioExtractorDecoder> order = AudioExtractorDecoderOrder(path);
    if (order.empty())
        return order;
    const AudioFileHead head = readHead(path);
    // Erasing keeps the order of the rest. For "a.wav" that begins with "OggS", the list WAV, MP3,
    // FLAC, Ogg Vorbis becomes FLAC, Ogg Vorbis.
    std::erase_if(order, [&head](AudioExtractorDecoder decoder) { return !mayRead(decoder, head); });
    return order;
}

std::vector<AudioExtractorDecoder> AudioExtractorDecodersOfRegularFile(const char* path)
{
    std::vector<AudioExtractorDecoder> decoders = AudioExtractorDecoders(path);
    if (!decoders.empty() && !platform::IsRegularFile(path))
        decoders.clear();
    return decoders;
}

std::vector<AudioExtractorDecoder> AudioExtractorDecoderOrder(const char* path)
{
    std::vector<AudioExtractorDecoder> order;
    if (path == nullptr)
        return order;
    const PString extension = PString(path).LeafName().AfterLastChar('.', false, true);
    for (const Extension& entry : kExtensions) {
        if (StrCaseCmp(extension.String(), entry.text) == 0) {
            order.push_back(entry.decoder);
            break;
        }
    }
    if (order.empty())
        return order;
    // The named decoder is already in front and is not added twice: "a.flac" gives FLAC, WAV, MP3,
    // Ogg Vorbis, while "a.aiff" gives AIFF and then all four.
    for (AudioExtractorDecoder decoder : {kExtractorWAV, kExtractorMP3, kExtractorFLAC, kExtractorOggVorbis}) {
        if (decoder != order.front())
            order.push_back(decoder);
    }
    return order;
}

AudioContainer FileContainer(const char* path)
{
    char head[4] = {};
    // A file shorter than four bytes counts as unknown, just like one that can't be read.
    if (ReadFileHead(path, head, sizeof head) != int64(sizeof head))
        return kContainerUnknown;
    return containerOf(head, sizeof head);
}
