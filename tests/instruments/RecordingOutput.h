// A stand-in for the synthesiser and MIDI ports that records what instruments and tracks ask
// of it: soundfont references per file, preset selections, program changes, channel volumes,
// pitch-bend ranges for the synthesiser and for ports, and the ports opened by name; it answers
// the channel levels a test gives it. Installed for the scope of a test.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "music/instruments/InstrumentOutput.h"

// Tests create one for their scope: the constructor registers it through Install and the
// destructor installs null, so it must outlive the code that plays through it. Loads and unloads
// keep a reference count per soundfont id, while the sending methods append their arguments to
// vectors in call order, which tests can compare whole through the defaulted equality of the
// structs. The test fills in ports, levels and unloadable paths itself, and the methods here only
// read them.
class RecordingOutput : public SilentInstrumentOutput {
public:
    struct Selection {
        int32 id, program, bank, channel;
        bool operator==(const Selection&) const = default;
    };
    struct ProgramChange {
        int32 channel, program, bankMSB, bankLSB, port;
        bool operator==(const ProgramChange&) const = default;
    };
    struct ChannelVolume {
        int32 channel;
        float volume;
        bool operator==(const ChannelVolume&) const = default;
    };
    // A port of -2 stands for the synthesiser.
    struct PitchBendRange {
        int32 channel, semitones, port;
        bool operator==(const PitchBendRange&) const = default;
    };
    static constexpr int32 kSynthesiser = -2;

    RecordingOutput() { Install(this); }
    ~RecordingOutput() override { Install(nullptr); }

    // Folder and file name are joined into the key, so a file loaded twice gets one id and two
    // references: the first path loaded takes id 1, and loading it again returns 1 and raises its
    // count to 2. A null name, an unlisted folder index or a path in unloadable gives -1 and
    // leaves the counts alone.
    int32 LoadSoundfontFromFolder(int32 folderIndex, const char* fileName) override
    {
        const PString* folder = SoundfontFolderAt(folderIndex);
        if (folder == nullptr || fileName == nullptr)
            return -1;
        const std::string path = std::string(folder->String()) + "/" + fileName;
        if (unloadable.count(path) != 0)
            return -1;
        auto found = ids.find(path);
        const int32 id = found != ids.end() ? found->second : nextId++;
        ids[path] = id;
        ++references[id];
        ++loads;
        return id;
    }
    void UnloadSoundfont(int32 id) override
    {
        // Unloading an id that holds no reference takes its count to -1, which AllReleased reports
        // as false just like a missing unload.
        if (--references[id] == 0)
            ++unloadsToZero;
    }
    int32 ProgramSelect(int32 soundfontId, int32 program, int32 bank, int32 channel) override
    {
        // The call is recorded before the channel is judged, so a selection refused on channel 64
        // is listed too.
        selections.push_back({soundfontId, program, bank, channel});
        return channel < 64 ? 0 : -1;
    }
    void SendProgramChange(int8 channel, int8 program, int8 bankMSB, int8 bankLSB, int32 port) override
    {
        programChanges.push_back({channel, program, bankMSB, bankLSB, port});
    }

    void SetChannelParam(int32 channel, float volume) override { volumes.push_back({channel, volume}); }
    void SetSynthPitchBendRange(int32 channel, int32 semitones) override
    {
        pitchBendRanges.push_back({channel, semitones, kSynthesiser});
    }
    void SetPortPitchBendRange(int32 channel, int32 semitones, int32 port) override
    {
        pitchBendRanges.push_back({channel, semitones, port});
    }
    int32 OpenOutputByName(const char* name) override
    {
        // Null is listed as an empty name because a std::string may not be built from a null
        // pointer.
        openedPorts.push_back(name != nullptr ? name : "");
        auto found = ports.find(openedPorts.back());
        return found != ports.end() ? found->second : -1;
    }
    void GetChannelLevels(int32 channel, float* left, float* right) override
    {
        // Both pointers are written whether or not the channel has levels, so neither may be null.
        auto found = levels.find(channel);
        *left = found != levels.end() ? found->second.first : 0.0f;
        *right = found != levels.end() ? found->second.second : 0.0f;
    }

    // Forgets what was sent.
    void ClearSent()
    {
        // Ids, reference counts, load totals and the prepared answers stay, so a test can clear
        // between steps and still check releases at the end.
        selections.clear();
        programChanges.clear();
        volumes.clear();
        pitchBendRanges.clear();
        openedPorts.clear();
    }

    int32 ReferencesOf(const std::string& path) const
    {
        // Using find keeps the query from adding entries; a path that was never loaded counts 0.
        auto id = ids.find(path);
        if (id == ids.end())
            return 0;
        auto count = references.find(id->second);
        return count != references.end() ? count->second : 0;
    }
    // Every reference taken was given back.
    bool AllReleased() const
    {
        for (const auto& [id, count] : references) {
            if (count != 0)
                return false;
        }
        return true;
    }

    std::map<std::string, int32> ids;
    std::map<int32, int32> references;
    std::set<std::string> unloadable;
    std::vector<Selection> selections;
    std::vector<ProgramChange> programChanges;
    std::vector<ChannelVolume> volumes;
    std::vector<PitchBendRange> pitchBendRanges;
    std::vector<std::string> openedPorts;
    // Answers of OpenOutputByName and GetChannelLevels.
    std::map<std::string, int32> ports;
    std::map<int32, std::pair<float, float>> levels;
    int32 nextId = 1;
    int32 loads = 0;
    int32 unloadsToZero = 0;
};
