// Melodies and sections for the harmoniser tests: a melody of rendered notes placed on the
// timeline, sections built note by note, and scripted draws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Signature.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Harmonize.h"
#include "music/song/HarmonySections.h"

// Starts count from the melody's position, not from tick 0 of the timeline: a note at 0 in a
// melody placed at 256 sounds from tick 256.
struct MelodyNote {
    int32 start;
    int32 length;
    int32 pitch;
};

inline std::unique_ptr<PhraseInstance> MakeMelody(int32 position, int32 length, const std::vector<MelodyNote>& notes)
{
    auto melody = std::make_unique<PhraseInstance>(nullptr);
    melody->SetPosition(position);
    melody->SetLength(length);
    for (const MelodyNote& note : notes) {
        PhraseNoteEvent event(note.start, note.length, note.pitch, 100);
        // Sections are cut from the rendered pitch, so it is set here by hand. A test can
        // overwrite it afterwards to silence one event without touching the others.
        event.note_rendered = int16(note.pitch);
        melody->workingNotes.AddEvent(event);
    }
    return melody;
}

// Owns its sections.
struct SectionList {
    SectionList() = default;
    // The destructor deletes the sections behind the pointers, so a copied list would delete the
    // same ones a second time.
    SectionList(const SectionList&) = delete;
    ~SectionList() { DeleteHarmonySections(sections); }

    note_section_harm* At(int32 index) const { return sections.ItemAt(index); }
    int32 Count() const { return sections.Count(); }

    TList<note_section_harm*> sections;
};

// One section per entry, each a bar of 1024 ticks from tick 0, its pitches sounding the whole
// bar with equal weights.
inline void AddBarSections(SectionList& list, const std::vector<std::vector<int32>>& bars)
{
    for (size_t i = 0; i < bars.size(); ++i) {
        // Bar i covers ticks i * 1024 up to the next bar line, so the third entry starts at 2048.
        // The section belongs to the list once it is added below.
        auto* section = new note_section_harm(int32(i) * 1024, 1024);
        for (int32 pitch : bars[i]) {
            auto* note = new harm_note;
            note->pitch = int16(pitch);
            note->start = section->start;
            note->length = 1024;
            note->sourceStart = section->start;
            note->sourceLength = 1024;
            // Four pitches weigh 0.25 each. An empty entry skips this loop, so it gives a section
            // without notes and no division by zero.
            note->weight = 1.0f / float(bars[i].size());
            section->notes.Add(note);
        }
        list.sections.Add(section);
    }
}

// Returns the very note the section holds, so a test can watch its weight after calling the
// section's methods. Source and sounding span are equal, as for a note that no bar line cuts.
inline harm_note* AddNote(note_section_harm& section, int32 pitch, int32 start, int32 length, float weight)
{
    auto* note = new harm_note;
    note->pitch = int16(pitch);
    note->start = start;
    note->length = length;
    note->sourceStart = start;
    note->sourceLength = length;
    note->weight = weight;
    section.notes.Add(note);
    return note;
}

// The draws of a test, in order; the last one repeats.
class ScriptedDraws : public HarmonyDrawSource {
public:
    explicit ScriptedDraws(std::vector<double> values) : HarmonyDrawSource(nullptr), fValues(std::move(values)) {}
    double Draw() override
    {
        // Counts draws past the end of the script too: {0.2, 0.7} drawn three times gives 0.2,
        // 0.7, 0.7 and a count of 3. An empty script gives 0.0.
        ++fCount;
        if (fNext < fValues.size())
            return fValues[fNext++];
        return fValues.empty() ? 0.0 : fValues.back();
    }
    int32 Count() const { return fCount; }

private:
    std::vector<double> fValues;
    size_t fNext = 0;
    int32 fCount = 0;
};

inline Scale MakeScale(const char* name, int32 root)
{
    static const int16 kHarmonicMinor[] = {0, 2, 3, 5, 7, 8, 11};
    static const int16 kMelodicMinor[] = {0, 2, 3, 5, 7, 9, 11};
    std::string text(name);
    // The comparison goes through std::string because == on two char pointers would compare
    // addresses. Names other than the two minors pass no steps of their own.
    Scale scale = text == "Harmonic Minor" ? Scale(name, 7, kHarmonicMinor)
        : text == "Melodic Minor"          ? Scale(name, 7, kMelodicMinor)
                                           : Scale(name, 0, nullptr);
    scale.SetRoot(root);
    return scale;
}

// Only the major and minor triads: a cluster finds nothing.
class TriadsOnly : public ChordTypeLibrary {
public:
    // Installs itself as the chord type library for as long as it lives. Both types are set first,
    // so a lookup through the library finds them complete.
    TriadsOnly()
    {
        fTypes[0].SetTriad(0, false);
        fTypes[1].SetTriad(0, true);
        SetChordTypeLibrary(this);
    }
    // Runs before fTypes is destroyed, so the library pointer is cleared while the types still
    // exist.
    ~TriadsOnly() override { SetChordTypeLibrary(nullptr); }
    int32 CountChordTypes() const override { return 2; }
    const BasicChord* ChordTypeAt(int32 index) const override
    {
        return index >= 0 && index < 2 ? &fTypes[index] : nullptr;
    }

private:
    BasicChord fTypes[2];
};
