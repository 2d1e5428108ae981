// BasicChord: the engine's one chord value. A chord type (name, short names, notes above the
// root) placed on a root or on a scale degree, with an optional bass, an octave, a voicing
// and the notes it sounds. A plain record: copied by value, kept in arrays, written as the
// 'chrd' chunk. Not locked: a chord belongs to one thread at a time.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

class PBuffer;
class RichText;
class Scale;
struct Signature;
struct noteinfo;
template <typename T>
class TArray;
template <typename T>
class TObjectList;

class BasicChord {
public:
    static constexpr uint32 kChunkTag = 'chrd';
    static constexpr uint8 kChunkVersion = 1;
    static constexpr int32 kMaxNotes = 32;
    static constexpr int32 kMaxRenderedNotes = 64;
    static constexpr int32 kStepBytes = 64;
    static constexpr int32 kNameBufferSize = 128;
    // The saved octave while ApplyVoicing has nothing saved.
    static constexpr int32 kNothingSaved = -10;
    // The index byte that ends the voicing additions.
    static constexpr int8 kAdditionsEnd = 127;
    // Scale-fit flags.
    enum : uint32 {
        kNoteOutsideScale = 0x1,
        kScaleNotSevenNotes = 0x4,
        kScaleWithoutTriadOnRoot = 0x8,
    };
    // Triad kinds of GetTriadKind.
    enum : uint8 { kTriadMajor = 0, kTriadMinor = 1, kTriadDiminished = 2, kTriadAugmented = 3, kNoTriad = 255 };

    BasicChord();
    // "tmp" gives the major triad; any other name goes through SetName.
    explicit BasicChord(const char* name);
    // With firstIsAbsolute the first note is a MIDI note that gives root and octave, and every
    // note becomes relative to it.
    BasicChord(const char* name, int32 count, const int16* notes, char kind, int16 bass, bool firstIsAbsolute);
    // Copies the chord's musical content; rendered-note info, saved voicing text and name
    // buffer start empty, the copy is valid.
    BasicChord(const BasicChord& other);
    BasicChord& operator=(const BasicChord& other);
    ~BasicChord() = default;

    void Clear();
    void SetMajorTriad();
    void SetTriad(int32 root, bool minor);
    void SetThirteenth();
    // Up to seven notes; 255 means none.
    void SetNotes(const char* name, uint8 n0, uint8 n1, uint8 n2, uint8 n3, uint8 n4, uint8 n5, uint8 n6);
    void SetFromChordType(const BasicChord& type, bool keepVoicing);

    // Name, notes and the valid flag; HasNameAndNotes ignores the flag.
    bool IsSet() const;
    bool HasNameAndNotes() const;
    int32 GetRoot() const;
    // 12 or more keeps value % 12; above 23 the octave also becomes value / 12.
    void SetRoot(int32 value);
    void SetBass(int32 value);
    int32 GetBassOrRoot() const;
    void TransposeRoot(int32 semitones);
    void TransposeBass(int32 semitones);
    int32 GetOctave() const { return octave; }
    void SetOctave(int32 value) { octave = value; }
    bool HasOctave() const { return octave >= 0 || kind != 0; }
    void SetDefaultOctave();
    void ClearOctave() { octave = -1; }
    void UpdateHarmony();
    uint32 GetSimplicity() const;
    void Dump(PString& out) const;
    status_t WriteChunk(PBuffer& buffer) const;
    // -1 (the chord untouched) for a position past the end, another tag or version, a note
    // count outside 0..32, a root outside 0..11, a bass outside -1..11, or an octave (or saved
    // octave other than kNothingSaved) outside -1..10.
    status_t ReadChunk(PBuffer& buffer);

    // The chords of the notes from start to end (an end of 0 or less: up to the latest note
    // end) replace the output list's contents: new chords, in time order, each with the
    // position and length of its section, tiling the range. The signature gives the bar
    // length; options are chord_detection_options; weights (may be null) are the sounding
    // lengths of the twelve pitch classes over the piece (ChordRecognition.h).
    static void DetectChords(const TArray<noteinfo>& notes, int32 start, int32 end, TObjectList<BasicChord*>& out,
        Signature signature, uint32 options, const int64* weights);

    // Names (ChordNameParse.cpp, ChordNameFormat.cpp).
    void SetName(const char* text);
    void FormatName(PString& out, int32 mode, const Scale* scale, bool withBass, bool withOctave, bool signs,
        bool withVoicing);
    void GetName(PString& out, int32 mode, const Scale* scale, bool withBass, bool withOctave);
    void FormatNameFor(PString& out, int32 mode, const Scale* scale, bool withBass, bool withOctave);
    // Root, a blank and the full type name, built in the name buffer.
    const char* FormatShortName(PString& out, int32 mode, const Scale* scale);
    // Library names and short names are escaped before markup is added; extraText is
    // markup the caller supplies.
    void FormatNameMarkup(RichText& out, int32 mode, const Scale* scale, bool withBass, bool signs,
        bool withVoicing, float weight, const char* extraText = nullptr);
    const char* FormatRootAndShortName(PString& out, bool withBass, int32 index, const Scale* scale);
    void GetFirstShortName(PString& out) const;
    bool MatchesShortName(const char* text) const;
    void FormatIntervalList(PString& out, bool signs) const;
    void FormatNoteList(PString& out, const Scale* scale, bool signs) const;

    // Voicings (BasicChordVoicing.cpp, BasicChordVoicingSearch.cpp).
    static PString GetShortestInversion(const char* voicingText);
    void SetVoicingText(const char* text);
    void SetInversionText(const char* text);
    int32 GetVoicingStep(int32 tone, int8* shifts) const;
    const PString& GetVoicingName();
    void ClearVoicing();
    void RenderVoicing();
    void ApplyInversionPreset(int32 preset, const Scale* scale);
    void ChooseVoicingForTopNote(int32 note, const Scale* scale);
    void ChooseVoicingForBass(BasicChord* other, const Scale* scale);
    void ChooseVoicingForTop(BasicChord* other, const Scale* scale);
    void ChooseVoicingClosestTo(BasicChord* other, const Scale* scale);
    void ApplyVoicing(bool on, BasicChord* other, const Scale* scale);
    int32 VoiceLeadingDistance(const BasicChord& other, int32* signedSum) const;
    void RefreshVoicing(const Scale* scale);

    // Notes and degrees (BasicChordNotes.cpp).
    void UpdateAbsoluteNotes(const Scale* scale);
    int32 GetNoteAt(int32 index, const Scale* scale);
    int32 GetNoteWrapped(int32 index, const Scale* scale);
    int32 GetBassNote(const Scale* scale) const;
    int32 GetRootNote(const Scale* scale) const;
    int32 GetPitchClassMask() const;
    uint32 GetIntervalMask() const;
    bool HasRenderedPitchClass(int32 pitchClass) const;
    // A new array (delete[]) of the absolute notes, room for at least one.
    int16* GetAbsoluteNotes() const;
    void ResolveDegree(const Scale* scale, bool defaultOctave);
    bool ConvertToScaleDegrees(const Scale* scale, bool octaveOption);
    void MakeAbsolute(const Scale* scale, BasicChord* out);
    int32 GetIntervalDegree(int32 index, int8* alteration) const;
    int32 GetSpanDegree() const;
    int32 FindClosestNote(const Scale* scale, int32 pitch, int32* distance, int32* octaves);
    int32 FindClosestRenderedNote(int32 pitch, int32* distance, int32* octaves) const;
    int32 BassDistance(const Scale* scale, int32 pitch, int32* distance, int32* octaves) const;
    int32 SnapToChordTone(int32 pitch, const Scale* scale) const;
    int32 IndexOfPitchClass(int32 pitchClass, const Scale* scale) const;
    int32 IndexOfInterval(int32 semitones) const;

    // Comparisons and editing (BasicChordCompare.cpp).
    bool IsSame(BasicChord* other);
    bool IsSameSound(const BasicChord* other, const Scale* scale) const;
    bool IsSameSoundAndBass(const BasicChord* other, const Scale* scale) const;
    bool IsSameWithVoicing(const BasicChord* other) const;
    bool HasSameRootAndName(const BasicChord* other, const Scale* scale) const;
    bool StartsWithNotesOf(const BasicChord* other, const Scale* scale) const;
    bool Contains(const BasicChord* other, const Scale* scale) const;
    bool ContainsNote(int32 pitch, const Scale* scale, int32* index) const;
    bool ContainsNotesOf(const BasicChord* other, int32* difference) const;
    bool HasNote(int32 semitones) const;
    bool IsMajorTriad() const;
    uint8 GetTriadKind() const;
    bool HasInterval(int32 code, int32* semitones) const;
    void AddNote(int32 semitones);
    void RemoveNote(int32 semitones);
    void SetMinorThird();
    void SetMajorThird();
    // Also known as Transpose.
    void SetExtension(int32 extension, bool on, const Scale* scale);
    void Transpose(int32 extension, bool on, const Scale* scale) { SetExtension(extension, on, scale); }

    // The type's name, e.g. "Major", "13th".
    PString name;
    // Comma-separated short names; the first is printed after the root (",M,Maj": nothing).
    PString shortNames;
    // Pitch class 0..11, or the 0-based degree of a scale-relative chord.
    int16 root = 0;
    // Pitch class or degree; -1 none.
    int16 bass = -1;
    int8 rootAlteration = 0;
    int8 bassAlteration = 0;
    bool scaleRelative = false;
    bool valid = true;
    // 0 keyboard, 1 guitar (its note list holds absolute notes).
    uint8 kind = 0;
    // The root sounds at octave * 12 + root; -1 unset (then at 60 + root).
    int32 octave = -1;
    int32 position = 0;
    int32 length = 0;
    float harmony = 0;
    uint8 voicingSteps[kStepBytes] = {};
    int8 voicingAdditions[kStepBytes] = {kAdditionsEnd};
    uint32 renderedInfo[kMaxRenderedNotes] = {};
    PString voicingText;
    PString savedVoicingText;
    int32 savedOctave = kNothingSaved;
    // Kept, copied and stored; nothing fills it.
    uint8 secondSteps[kStepBytes] = {};
    int32 noteCount = 0;
    int16 notes[kMaxNotes] = {};
    int32 absoluteCount = 0;
    // Slots 3 to 6 also hold the candidate 7th, 9th, 11th and 13th of smaller chords.
    int16 absoluteNotes[kMaxNotes] = {};
    int32 renderedCount = 0;
    int16 renderedNotes[kMaxRenderedNotes] = {};
    uint32 scaleFitFlags = 0;
    // Scratch text of the short-name formatters, valid while the chord lives.
    char nameBuffer[kNameBufferSize] = {};

private:
    void copyMusicalContent(const BasicChord& other);
    void appendNote(int32 semitones);
    void resolvedCopy(const Scale* scale, BasicChord& out) const;
    void formatInto(char* buffer, int32 size, int32 mode, const Scale* scale, bool withBass, bool withOctave,
        bool signs, bool withVoicing, bool escapeNames);
    bool trySetName(const char* text);
};

// The semitones of the 7th, 9th, 11th and 13th slots' candidates, and their codes.
int32 GetIntervalDegree(int32 semitones, int8* alteration);
// The distance of two note arrays as VoiceLeadingDistance measures it.
int32 NoteArrayDistance(const int16* a, int32 countA, const int16* b, int32 countB, int32* signedSum);
// The mathematical remainder (0..divisor-1) for any value; pitch classes, octaves and
// indexes use it.
inline int32 PositiveModulo(int32 value, int32 divisor)
{
    const int32 remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}
inline int32 PitchClassOf(int32 pitch) { return PositiveModulo(pitch, 12); }
