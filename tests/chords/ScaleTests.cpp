// Scale: construction and copies, the library lookup, degree tables and key signatures,
// degree and step arithmetic, names and the 'scal' chunk.
#include "music/chords/Scale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core/PBuffer.h"
#include "music/chords/NoteNames.h"
#include "tests/chords/ChordTestSupport.h"

namespace {

// With a null note list the constructor takes the notes that belong to the name, so this works
// without a scale library, but just for names the class itself knows. The constructor has no root
// parameter, which is why the root is set afterwards.
Scale keyOf(const char* name, int root)
{
    Scale scale(name, 0, nullptr);
    scale.SetRoot(root);
    return scale;
}

const int16 kDorian[] = {0, 2, 3, 5, 7, 9, 10};
const int16 kPhrygian[] = {0, 1, 3, 5, 7, 8, 10};
const int16 kPentatonic[] = {0, 2, 4, 7, 9};

// A scale library of three modes, installed for one test.
class FakeLibrary : public ScaleLookup {
public:
    // Installs itself last, when the map is complete, so a lookup can't meet a half-filled
    // library. "Major" is left out on purpose of the lookup tests, which need a name that is
    // missing.
    FakeLibrary()
    {
        fScales.emplace("Dorian", Scale("Dorian", 7, kDorian));
        fScales.emplace("Phrygian", Scale("Phrygian", 7, kPhrygian));
        fScales.emplace("Major Pentatonic", Scale("Major Pentatonic", 5, kPentatonic));
        SetScaleLookup(this);
    }
    // Takes the pointer back before the map is destroyed. A scale made later would otherwise ask a
    // dead object for its notes.
    ~FakeLibrary() override { SetScaleLookup(nullptr); }
    // Matches the exact name, and on a miss leaves the output untouched. The name is turned into a
    // std::string for the search, so it must not be null.
    bool CopyScaleNamed(const char* name, Scale* out) const override
    {
        const auto found = fScales.find(name);
        if (found == fScales.end())
            return false;
        *out = found->second;
        return true;
    }

private:
    std::map<std::string, Scale> fScales;
};

} // namespace

TEST(Scale, ConstructionAndCopies)
{
    // A default scale has no notes, no chord and is not valid. Several tests below use it as the
    // empty case.
    const Scale empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.chord.IsSet());

    // A null note list means "the notes that go with this name", not "no notes". "Major" gives
    // seven; "tmp" below gives all twelve semitones.
    const Scale major("Major", 0, nullptr);
    EXPECT_EQ(major.CountNotes(), 7);
    EXPECT_EQ(major.NoteAt(6), 11);
    const Scale tmp("tmp", 0, nullptr);
    EXPECT_EQ(tmp.CountNotes(), 12);
    EXPECT_STREQ(tmp.Name().String(), "tmp");

    // Without a scale library the modes fall back to "Major".
    const Scale dorianFallback(1);
    EXPECT_STREQ(dorianFallback.Name().String(), "Major");

    Scale invalid = major;
    invalid.SetValidFlag(false);
    // Copy construction and assignment differ. A constructed copy is valid again although its
    // source was flagged invalid, while assignment takes the flag over. Code that must keep the
    // flag has to assign.
    EXPECT_TRUE(Scale(invalid).IsValid());
    Scale assigned;
    assigned = invalid;
    EXPECT_FALSE(assigned.IsValid());
    // Looks at name and notes alone, so it stays true for a complete scale whose valid flag is
    // off.
    EXPECT_TRUE(assigned.HasNameAndNotes());

    Scale minor;
    // True selects minor, and the root is reduced to one octave: 21 - 12 = 9, which is A.
    minor.SetMajorOrMinor(21, true);
    EXPECT_STREQ(minor.Name().String(), "Minor");
    EXPECT_EQ(minor.GetRoot(), 9);
    EXPECT_TRUE(minor.Equals(&minor));
    EXPECT_FALSE(minor.Equals(&major));
    EXPECT_FALSE(minor.Equals(nullptr));
    // An empty scale equals another empty scale but not a filled one, and comparing with null is
    // allowed and gives false.
    EXPECT_FALSE(Scale().Equals(&major));
    EXPECT_TRUE(Scale().Equals(&empty));
}

TEST(Scale, LibraryLookups)
{
    {
        // Lives for this block alone. The checks after the block depend on its destructor having
        // removed the library.
        const FakeLibrary library;
        const Scale phrygian(2);
        EXPECT_STREQ(phrygian.Name().String(), "Phrygian");
        EXPECT_EQ(phrygian.NoteAt(1), 1);
        // A negative mode index is held at 0, the major mode. That name is then missing from the
        // library, so the built-in major scale steps in.
        const Scale clamped(-3);
        EXPECT_STREQ(clamped.Name().String(), "Major"); // "Major" is not in this library

        Scale byName;
        byName.SetByName("Dorian", 14);
        EXPECT_STREQ(byName.Name().String(), "Dorian");
        // The root is stored as given, without being reduced to 2. Code that needs a pitch class
        // has to reduce it.
        EXPECT_EQ(byName.GetRoot(), 14);

        Scale fromText;
        // Leading spaces and the word "in" are skipped, then "F#" gives root 6, and the rest is
        // the scale name, which may itself contain a space.
        fromText.SetFromText("  in F# Major Pentatonic");
        EXPECT_STREQ(fromText.Name().String(), "Major Pentatonic");
        EXPECT_EQ(fromText.GetRoot(), 6);
        PString display;
        fromText.GetDisplayName(display);
        EXPECT_STREQ(display.String(), "F# Major Pentatonic");
    }
    // Without the library the notes stay and the root is set.
    Scale fromText("Major", 0, nullptr);
    // C is 0 and the flat lowers it to -1, which is stored as it is. The name "Dorian" can't be
    // found, so the name and notes of the major scale remain. The display name then folds -1 up to
    // 11 and reads "B Major".
    fromText.SetFromText("Cb Dorian");
    EXPECT_STREQ(fromText.Name().String(), "Major");
    EXPECT_EQ(fromText.GetRoot(), -1);
    PString display;
    fromText.GetDisplayName(display);
    EXPECT_STREQ(display.String(), "B Major");
}

TEST(Scale, DegreeTables)
{
    struct Case {
        const char* name;
        int root;
        int pitchClass;
        int degree;
        int accidental;
        const char* degreeName;
    };
    // The pitch class is absolute, the degree is counted from 0 at the root. D major: 3 - 2 = 1
    // semitone, between the first and second degree; a sharp key, so it is the raised first, "#I".
    // F major: 8 - 5 = 3 semitones, between the second and third degree; a flat key, so it is the
    // lowered third, "bIII".
    const Case cases[] = {
        {"Major", 2, 3, 0, 1, "#I"},
        {"Major", 5, 8, 2, -1, "bIII"},
        {"Major", 0, 6, 3, 1, "#IV"},
        // C minor writes flats: E is F lowered.
        {"Minor", 0, 4, 3, -1, "bIV"},
        {"Chromatic", 0, 7, 7, 0, "VIII"},
    };
    for (const Case& c : cases) {
        const Scale scale = keyOf(c.name, c.root);
        // A reference into the scale's own table and not a copy, so the scale must outlive it.
        const Scale::DegreeEntry& entry = scale.DegreeEntryOf(c.pitchClass);
        EXPECT_EQ(entry.degree, c.degree) << c.name << c.root << "/" << c.pitchClass;
        EXPECT_EQ(entry.accidental, c.accidental) << c.name << c.root << "/" << c.pitchClass;
        EXPECT_STREQ(scale.GetDegreeName(c.pitchClass).String(), c.degreeName);
    }
    // The same name as above with the musical flat sign in place of the letter b.
    EXPECT_STREQ(keyOf("Major", 5).GetDegreeNameSigns(8).String(), "♭III");

    // A scale without notes keeps its old table.
    Scale scale = keyOf("Major", 2);
    // In D major, pitch class 3 is the raised first degree. It still is after the notes are
    // removed, so an old table entry is no proof that the scale has notes.
    scale.SetNotes(nullptr, 0);
    EXPECT_EQ(scale.DegreeEntryOf(3).accidental, 1);

    // Named after the major scale, a pentatonic scale numbers its degrees like it.
    Scale pentatonic("Major Pentatonic", 5, kPentatonic);
    // The pentatonic scale holds 9 as its fifth note, index 4. Counted along these seven notes it
    // is the sixth degree, index 5, as musicians name it.
    const int16 majorNotes[] = {0, 2, 4, 5, 7, 9, 11};
    pentatonic.SetNameAccordingTo(majorNotes, 7);
    EXPECT_EQ(pentatonic.DegreeEntryOf(9).degree, 5);
    // The degree is looked up in the naming list, so degree 3 gives 5 although the pentatonic
    // scale itself has no such note.
    EXPECT_EQ(pentatonic.PitchClassOfDegree(3, 0, true), 5);
    EXPECT_EQ(pentatonic.PitchClassOfDegree(9, 0, true), -1);
    // The last argument decides what happens past the end: true gives -1, false holds the degree
    // at the last one, here index 6 with 11. It doesn't wrap around, which would give 4.
    EXPECT_EQ(pentatonic.PitchClassOfDegree(9, 0, false), 11);
    // This check asks about the scale's real notes and not the naming list: degree 3 is 5, which
    // is missing, while degree 4 is 7, which is there. Degree 7 is past the end of the list and
    // gives false.
    EXPECT_FALSE(pentatonic.ContainsDegreeWithAccidental(3, 0));
    EXPECT_TRUE(pentatonic.ContainsDegreeWithAccidental(4, 0));
    EXPECT_FALSE(pentatonic.ContainsDegreeWithAccidental(7, 0));
}

TEST(Scale, KeySignatures)
{
    struct Case {
        const char* name;
        int root;
        // 1 means flats, 0 means sharps or no signs, and -1 means that the name doesn't decide it,
        // as for "Blues". Because of the third value the result can't be used as a bool.
        int flats;
    };
    // Roots outside the octave are folded first: 13 counts as D flat and -1 as B. For a mode, the
    // distance to its parent key is taken off: F Dorian is 5 - 2 = 3, E flat major, so flats; B
    // flat Lydian is 10 - 5 = 5, F major, so flats as well.
    const Case cases[] = {
        {"Major", 0, 0}, {"Major", 5, 1}, {"Major", 6, 0}, {"Major", 13, 1}, {"Major", -1, 0},
        {"Minor", 9, 0}, {"Minor", 2, 1}, {"Harmonic Minor", 4, 0}, {"Aeolian", 0, 1},
        // Modes take the signature of their parent major key.
        {"Dorian", 2, 0}, {"Dorian", 5, 1}, {"Phrygian", 4, 0}, {"Phrygian", 9, 1}, {"Lydian", 5, 0},
        {"Lydian", 10, 1}, {"Mixolydian", 7, 0}, {"Mixolydian", 0, 1}, {"Locrian", 11, 0}, {"Locrian", 2, 1},
        {"Blues", 0, -1},
    };
    for (const Case& c : cases) {
        // Without a library SetByName sets the root alone, without reducing it.
        Scale scale(c.name, 7, kDorian);
        // The notes are those of Dorian in all cases, whatever the name, so the results show that
        // the signature follows from name and root and not from the notes.
        scale.SetByName("none", c.root);
        EXPECT_EQ(scale.UsesFlats(), c.flats) << c.name << " " << c.root;
    }

    // F Dorian spells its third as Ab, A Phrygian its second as Bb.
    Scale fDorian("Dorian", 7, kDorian);
    fDorian.SetRoot(5);
    PString name;
    // Pitch class 8 could be G sharp or A flat; the scale passed in settles the spelling.
    GetNoteName(name, 8, false, &fDorian, false);
    EXPECT_STREQ(name.String(), "Ab");
}

TEST(Scale, MembershipAndDegrees)
{
    const Scale cMajor("Major", 0, nullptr);
    // Negative pitches are folded into the octave: -1 counts as B, which is in C major, and -2 as
    // B flat, which is not.
    EXPECT_TRUE(cMajor.Contains(-1));
    EXPECT_FALSE(cMajor.Contains(-2));
    EXPECT_TRUE(cMajor.HasInterval(-1));
    EXPECT_EQ(cMajor.IndexOfInterval(9), 5);
    // Pitch class 0 sits in the highest of the twelve bits, so pitch class p is bit 11 - p. C
    // major sets bits 11, 9, 7, 6, 4, 2 and 0, which is 0xAD5. Counting from the lowest bit would
    // give 0xAB5, so a mask built the other way round doesn't compare.
    EXPECT_EQ(cMajor.GetPitchClassMask(), 0xAD5);
    // Degrees wrap around and the octave is dropped: -1 is the seventh degree, 11, and 9 - 7 = 2
    // is the third, 4.
    EXPECT_EQ(cMajor.IntervalAtDegree(-1), 11);
    EXPECT_EQ(cMajor.IntervalAtDegree(9), 4);
    // Degree 1 is 2 semitones above the root. Shifted by 2 it lands on 4, a scale note; shifted by
    // 1 it lands on 3, which isn't one.
    EXPECT_TRUE(cMajor.ContainsShiftedDegree(1, 2));
    EXPECT_FALSE(cMajor.ContainsShiftedDegree(1, 1));
    // Without a place to store the accidental, a pitch outside the scale can't be described and
    // gives -1. With one, the same pitch 61 is the first degree raised by 1.
    EXPECT_EQ(cMajor.DegreeOf(61, nullptr), -1);
    int8 accidental = 0;
    EXPECT_EQ(cMajor.DegreeOf(61, &accidental), 0);
    EXPECT_EQ(accidental, 1);

    struct Locate {
        int pitch;
        int index;
        int accidental;
        int octave;
    };
    // Octave 0 starts at pitch 60, and the parts add up to the pitch again: 58 is 60 - 12 + 9 + 1,
    // the sixth degree raised, one octave down.
    const Locate locates[] = {{66, 3, 1, 0}, {60, 0, 0, 0}, {48, 0, 0, -1}, {83, 6, 0, 1}, {73, 0, 1, 1}, {58, 5, 1, -1}};
    for (const Locate& l : locates) {
        int8 foundAccidental = 0, foundOctave = 0;
        EXPECT_EQ(cMajor.DegreeIndexOf(l.pitch, &foundAccidental, &foundOctave), l.index) << l.pitch;
        EXPECT_EQ(foundAccidental, l.accidental) << l.pitch;
        EXPECT_EQ(foundOctave, l.octave) << l.pitch;
    }
    int32 step = 0;
    cMajor.AbsoluteStep(74, &step, nullptr);
    // Steps count on through the octaves: 74 is one octave of 7 steps plus degree 1, which makes
    // 8.
    EXPECT_EQ(step, 8);
    EXPECT_EQ(Scale().DegreeIndexOf(60, nullptr, nullptr), -1);

    const Scale empty;
    EXPECT_EQ(empty.IntervalAtDegree(5), 0);
    EXPECT_FALSE(empty.ContainsShiftedDegree(0, 0));
    // Without notes the degree and step arguments have no effect, and the answer is pitch 60.
    EXPECT_EQ(empty.NoteAtDegree(3, 0, 0, 2), 60);
    const BasicChord c("tmp");
    const BasicChord aMinor = MakeChord("Minor", "m", {0, 3, 7}, 9);
    const BasicChord cMinor = MakeChord("Minor", "m", {0, 3, 7}, 0);
    // A scale without notes contains no chord, but a null chord, having no notes to miss, is
    // contained. C minor fails in C major on its third, pitch class 3.
    EXPECT_FALSE(empty.ContainsAllChordNotes(&c));
    EXPECT_TRUE(cMajor.ContainsAllChordNotes(nullptr));
    EXPECT_TRUE(cMajor.ContainsAllChordNotes(&aMinor));
    EXPECT_FALSE(cMajor.ContainsAllChordNotes(&cMinor));
}

TEST(Scale, StepsAndNotes)
{
    const Scale cMajor("Major", 0, nullptr);
    struct Note {
        int degree;
        int octave;
        int accidental;
        int steps;
        int note;
    };
    // Pitch is 60 + 12 * octave + interval + accidental, after the steps have moved the degree.
    // {0, 0, 0, -15}: -15 is three octaves down and up again to degree 6, so 60 - 36 + 11 = 35.
    // {3, 1, 0, 14}: 14 steps are two octaves, so 60 + 36 + 5 = 101.
    const Note notes[] = {{6, 0, 0, 1, 72}, {0, 0, 0, -1, 59}, {2, -1, -1, 0, 51}, {0, 0, 0, -15, 35}, {3, 1, 0, 14, 101}};
    for (const Note& n : notes)
        EXPECT_EQ(cMajor.NoteAtDegree(n.degree, n.octave, int16(n.accidental), n.steps), n.note);

    struct Steps {
        int from;
        int to;
        bool requireMember;
        bool result;
        int steps;
    };
    // Going down gives a negative count. From 64, degree 2 in octave 0, to 41, degree 3 in octave
    // -2, the count is (3 - 14) - 2 = -13. When membership is required, 61 is refused and the
    // count is 0.
    const Steps steps[] = {{60, 72, false, true, 7}, {72, 60, false, true, -7}, {60, 61, true, false, 0},
        {60, 62, true, true, 1}, {60, 60, false, true, 0}, {64, 41, false, true, -13}, {126, 130, false, true, 4}};
    for (const Steps& s : steps) {
        int8 count = 0;
        EXPECT_EQ(cMajor.StepsBetween(s.from, s.to, &count, s.requireMember), s.result) << s.from << ">" << s.to;
        EXPECT_EQ(count, s.steps) << s.from << ">" << s.to;
    }

    // Seven steps make an octave, 60 to 72. Pitch 61 is not in the scale and comes back unchanged,
    // so a caller can't take an equal result to mean that zero steps were asked for.
    const int away[][3] = {{60, -1, 59}, {60, 1, 62}, {61, 1, 61}, {60, 0, 60}, {60, 7, 72}, {64, -9, 60}};
    for (const auto& a : away)
        EXPECT_EQ(cMajor.PitchStepsAway(a[0], a[1]), a[2]) << a[0] << " " << a[1];
}

TEST(Scale, NamesAndNoteLists)
{
    PString name;
    // Root 10 is written as B flat and not A sharp, because the key's signature uses flats.
    keyOf("Minor", 10).GetDisplayName(name);
    EXPECT_STREQ(name.String(), "Bb Minor");
    Scale automatic("Auto", 0, nullptr);
    automatic.GetDisplayName(name);
    EXPECT_STREQ(name.String(), "Auto");
    // Once a chord is set, the automatic scale shows that chord in brackets instead of a root of
    // its own. Without a chord the name stands alone, as checked above.
    automatic.chord = MakeChord("Minor 7th", "m7", {0, 3, 7, 10}, 2);
    automatic.SetNotes(kDorian, 7);
    automatic.SetRoot(2);
    automatic.GetDisplayName(name);
    EXPECT_STREQ(name.String(), "Auto (D Minor 7th)");

    BasicChord c("tmp");
    c.UpdateAbsoluteNotes(nullptr);
    // The chord's notes C, E and G are wrapped in the marks wherever the scale has them. The
    // result uses the real flat sign, while the display name above is written with the letter b.
    EXPECT_STREQ(keyOf("Major", 5).NoteNamesText(&c, "[b]", "[/b]").String(),
        "F, [b]G[/b], A, B♭, [b]C[/b], D, [b]E[/b]");
    // With a null chord the marks are not used at all.
    EXPECT_STREQ(keyOf("Major", 0).NoteNamesText(nullptr, "<", ">").String(), "C, D, E, F, G, A, B");
}

TEST(ScaleChunk, RoundTripAndRefusals)
{
    // Root, flag and naming list are all given values that a new scale doesn't have, so a field
    // lost on the way can't pass by chance.
    Scale scale("Major Pentatonic", 5, kPentatonic);
    scale.SetRoot(7);
    const int16 majorNotes[] = {0, 2, 4, 5, 7, 9, 11};
    scale.SetNameAccordingTo(majorNotes, 7);
    scale.SetValidFlag(false);
    PBuffer written;
    ASSERT_EQ(scale.Write(written), 0);
    PBuffer buffer;
    buffer.AppendBuffer(written);
    // The tag 'scal' is stored with its lowest byte first and therefore reads "lacs". The byte
    // after it is the version, 1.
    EXPECT_EQ(std::memcmp(buffer.Data(), "lacs\x01", 5), 0);
    // Reading starts at the buffer's position, so it has to be set back to the start first.
    buffer.SetPosition(0);
    Scale read;
    ASSERT_EQ(read.Read(buffer), 0);
    // Read must use up the chunk exactly, since whatever follows in a stream would otherwise be
    // read from the wrong place.
    EXPECT_EQ(buffer.Position(), buffer.Size());
    EXPECT_STREQ(read.Name().String(), "Major Pentatonic");
    EXPECT_EQ(read.GetRoot(), 7);
    EXPECT_EQ(read.CountNotes(), 5);
    EXPECT_EQ(read.NoteAt(4), 9);
    EXPECT_FALSE(read.GetValidFlag());
    EXPECT_EQ(read.CountNameAccordingTo(), 7);
    // The root is 7, so pitch class 4 lies 9 semitones above it, the sixth degree of the naming
    // list. The degree table has thus been rebuilt from the loaded root and list.
    EXPECT_EQ(read.DegreeEntryOf(4).degree, 5);

    // Name 17 bytes, valid 1, root 2: the count lies at 25.
    const int32 countOffset = 5 + 17 + 1 + 2;
    // The count takes 4 bytes and five notes of 2 bytes take 10. Two more bytes lie before the
    // second count, which puts it at 25 + 16 = 41. A change of the scale's name or note count
    // moves these offsets.
    const int32 namedCountOffset = countOffset + 4 + 10 + 2;
    struct Refusal {
        const char* what;
        // An offset of -1 leaves the bytes alone, and a cutTo of -1 keeps the full length, so each
        // row damages the chunk in one way.
        int32 offset;
        uint8 value;
        int32 cutTo;
    };
    // A scale holds at most 12 notes, so 13 is the first count to be refused. The byte at
    // countOffset + 3 is the highest of the count, and 0xFF there makes the number negative.
    const Refusal refusals[] = {
        {"version 2", 4, 2, -1},
        {"another tag", 3, 'x', -1},
        {"nothing after the tag", -1, 0, 4},
        {"13 notes", countOffset, 13, -1},
        {"negative count", countOffset + 3, 0xFF, -1},
        {"13 names", namedCountOffset, 13, -1},
    };
    for (const Refusal& r : refusals) {
        // Each case damages its own copy, so the intact chunk remains for the next case and for
        // the test after the loop.
        PBuffer copy(buffer);
        if (r.offset >= 0)
            copy.Data()[r.offset] = r.value;
        // The view points into the intact buffer, which therefore has to stay alive and unchanged
        // while the view is read.
        if (r.cutTo >= 0)
            copy.SetView(buffer.Data(), r.cutTo);
        copy.SetPosition(0);
        // Starts as a complete minor scale. A refused chunk must leave it as it was, so Read can't
        // store fields before it has checked the later ones.
        Scale target("Minor", 0, nullptr);
        EXPECT_EQ(target.Read(copy), -1) << r.what;
        EXPECT_STREQ(target.Name().String(), "Minor") << r.what;
        EXPECT_EQ(target.CountNotes(), 7) << r.what;
    }

    // Cut after the intervals: no name-according-to list, and still read.
    PBuffer cut;
    // The cut lies at 25 + 4 + 10 = 39, right behind the last note. The missing rest counts as an
    // empty naming list, whereas a chunk that ends right after the tag is refused.
    cut.SetView(buffer.Data(), countOffset + 4 + 10);
    Scale shortRead;
    ASSERT_EQ(shortRead.Read(cut), 0);
    EXPECT_EQ(shortRead.CountNotes(), 5);
    EXPECT_EQ(shortRead.CountNameAccordingTo(), 0);
}
