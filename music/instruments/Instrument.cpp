// Instrument: copies, preset assignment and the soundfont reference an instrument holds.
#include "music/instruments/Instrument.h"

#include "music/instruments/InstrumentDB.h"
#include "music/instruments/InstrumentOutput.h"

namespace {

// The owners' fields an instrument refers to until its owner points it at its own.
std::atomic<int32> sDefaultChannel{0};
// Shared by every instrument without an owner's port field, so writing through such a reference
// would change the port for all of them.
int32 sDefaultPort = -1;

// The fixed channels of the preview tracks -1 to -6.
std::atomic<int32> sPreviewChannels[6] = {63, 62, 61, 60, 59, 58};

bool isPlugin(int32 kind)
{
    return kind == Instrument::kKindVSTi || kind == Instrument::kKindVST3;
}

} // namespace

Instrument::Instrument() : channel(&sDefaultChannel), port(&sDefaultPort)
{
}

// The member defaults, kind MIDI and soundfont id -1, are in place before the assignment runs, so
// its UnloadSoundfont finds nothing to release.
Instrument::Instrument(const Instrument& other) : channel(&sDefaultChannel), port(&sDefaultPort)
{
    *this = other;
}

Instrument::~Instrument()
{
    UnloadSoundfont();
}

Instrument& Instrument::operator=(const Instrument& other)
{
    if (&other == this)
        return *this;
    // Taken before the old one goes, so a soundfont both share stays loaded.
    int32 ownId = -1;
    if (other.kind == kKindSoundfont && other.soundfontId >= 0)
        ownId = InstrumentOutput::Current()->LoadSoundfontFromFolder(other.soundfontFolder, other.file.String());
    // Must come before copyPreset, which overwrites the kind and id that the release depends on.
    UnloadSoundfont();
    copyPreset(other);
    // Set after copyPreset, which clears the plug-in data and the id.
    pluginData = other.pluginData;
    soundfontId = ownId;
    // Copies the address and not the number: both instruments now follow the same owner's field.
    channel = other.channel;
    port = other.port;
    return *this;
}

void Instrument::copyPreset(const Instrument& other)
{
    name = other.name;
    record = other.record;
    function = other.function;
    category = other.category;
    chord = other.chord;
    program = other.program;
    bank = other.bank;
    bankLSB = other.bankLSB;
    kind = other.kind;
    soundfontFolder = other.soundfontFolder;
    file = other.file;
    chunk = other.chunk;
    chunkChannel = other.chunkChannel;
    bankGiven = other.bankGiven;
    pluginData = nullptr;
    soundfontId = -1;
}

void Instrument::UnloadSoundfont()
{
    // The id is reset after the release, so a second call does nothing and the reference is given
    // back once.
    if (kind != kKindSoundfont || soundfontId < 0)
        return;
    InstrumentOutput::Current()->UnloadSoundfont(soundfontId);
    soundfontId = -1;
}

void Instrument::SetChannelReference(std::atomic<int32>* field)
{
    channel = field != nullptr ? field : &sDefaultChannel;
}

void Instrument::SetPortReference(int32* field)
{
    port = field != nullptr ? field : &sDefaultPort;
}

// Common start of both assignments. A null preset clears the name and file and leaves every other
// field, a loaded soundfont included, as it was.
bool Instrument::takesPreset(const Instrument* other)
{
    if (other == nullptr) {
        name.SetTo(nullptr);
        file.SetTo(nullptr);
        return false;
    }
    return other != this;
}

void Instrument::CopyFrom(const Instrument* other, Song*, int32)
{
    if (!takesPreset(other))
        return;
    UnloadSoundfont();
    copyPreset(*other);
    if (kind != kKindSoundfont)
        return;
    InstrumentOutput* output = InstrumentOutput::Current();
    // On failure the id is -1 and no preset is selected, but the preset's fields stay copied.
    soundfontId = output->LoadSoundfontFromFolder(soundfontFolder, file.String());
    if (soundfontId >= 0)
        output->ProgramSelect(soundfontId, program, bank, Channel());
}

void Instrument::AssignKeepingSoundfont(const Instrument* other, Song* song, int32 trackId)
{
    if (!takesPreset(other))
        return;
    InstrumentOutput* output = InstrumentOutput::Current();
    if (isPlugin(other->kind)) {
        UnloadSoundfont();
        copyPreset(*other);
        return;
    }
    int32 keptId = -1;
    if (kind == kKindSoundfont && other->kind == kKindSoundfont && soundfontFolder == other->soundfontFolder
        && file.EqualsString(other->file)) {
        // Takes an extra reference before UnloadSoundfont drops the old one, so the count does not
        // reach zero in between. After the copy this id becomes the instrument's single reference.
        keptId = output->LoadSoundfontFromFolder(other->soundfontFolder, other->file.String());
    }
    UnloadSoundfont();
    copyPreset(*other);
    const bool previewTrack = song == nullptr && trackId < 0;
    if (kind == kKindSoundfont) {
        // Maps the id to the table: -1 gives index 0, channel 63; -6 gives index 5, channel 58.
        // The instrument then follows the table entry and no longer its owner's field.
        if (song == nullptr && trackId >= -6 && trackId <= -1)
            channel = &sPreviewChannels[-1 - trackId];
        soundfontId = keptId >= 0 ? keptId : output->LoadSoundfontFromFolder(soundfontFolder, file.String());
        // A channel of 255 or more loads the soundfont without selecting a preset.
        if (soundfontId >= 0 && Channel() < 255)
            output->ProgramSelect(soundfontId, program, bank, Channel());
    } else if (kind == kKindMIDI && previewTrack) {
        // Sent for any negative id without a song, not only -1 to -6; a regular track gets no
        // program change from here.
        output->SendProgramChange(int8(Channel()), int8(program), int8(bank), int8(bankLSB), *port);
    }
}

void Instrument::AssignFromLibrary(const char* title, const Instrument* other)
{
    if (title == nullptr) {
        name.SetTo(nullptr);
        return;
    }
    // Released before the search, so the soundfont goes even when no preset is found.
    UnloadSoundfont();
    const Instrument* found = other;
    // The engine is asked only when no preset was given; a given one wins whatever the title says.
    if (found == nullptr && InstrumentDB::Engine() != nullptr)
        found = InstrumentDB::Engine()->FindInstrument(title, nullptr);
    if (found != nullptr && found != this)
        copyPreset(*found);
}
