// The menu selector's table, values and labels: entries filled from names, notes and
// numerals, exact and nearest lookups, stepping, and the label each value shows.
#include "ui/widgets/UIMenuSelector.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "draw/RichText.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// Indexed by pitch class, 0 for C up to 11 for B, in step with kFlatNames. Naturals have the same
// one-letter name in both tables; the name code tells them apart from altered notes by that
// length.
const char* const kSharpNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A",
    "A#", "B"};
const char* const kFlatNames[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A",
    "Bb", "B"};
const char* const kNumerals[12] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX",
    "X", "XI", "XII"};

// Null gives an empty string. The limit counts bytes, not characters.
PString cutText(const char* text)
{
    PString result;
    if (text == nullptr)
        return result;
    const size_t length = std::strlen(text);
    // The lengths are compared as size_t before the cast, so a huge length cannot turn negative in
    // int32.
    result.SetChars(text, int32(length > size_t(UIMenuSelector::kMaxText)
            ? size_t(UIMenuSelector::kMaxText)
            : length));
    return result;
}

// Whether a caller's printf format holds at most maxConversions conversions, each one of
// the given conversion characters with only flags, a width and a precision ("%%" aside).
// Anything else ('*', length modifiers, %s, %n) could read or write what was never passed.
bool isSafeFormat(const char* format, const char* conversions, int32 maxConversions)
{
    int32 count = 0;
    for (const char* c = format; *c != 0; c++) {
        if (*c != '%')
            continue;
        c++;
        // The second '%' is stepped over by the loop's own increment, so "%%" counts as no
        // conversion.
        if (*c == '%')
            continue;
        // strchr also finds the terminating zero, so the end of the text must be tested first or
        // the scan would run past it.
        while (*c != 0 && std::strchr("-+ #0", *c) != nullptr)
            c++;
        while (*c >= '0' && *c <= '9')
            c++;
        if (*c == '.') {
            c++;
            while (*c >= '0' && *c <= '9')
                c++;
        }
        // A '%' at the very end of the text is refused here. With "eEfFgG", "%+5.1f" passes as one
        // conversion, while "%lf" stops at the 'l'.
        if (*c == 0 || std::strchr(conversions, *c) == nullptr)
            return false;
        if (++count > maxConversions)
            return false;
    }
    return true;
}

// The first exact match, else the entry closest to the value (the earlier one of two
// equally close); entry 0 when the table is empty.
template <class Entries, class ValueOf>
int32 nearestEntry(const Entries& entries, double value, ValueOf valueOf)
{
    int32 best = 0;
    // -1 means nothing has been measured yet, so the first entry is taken whatever its distance.
    double bestDistance = -1;
    for (size_t i = 0; i < entries.size(); i++) {
        const double distance = std::fabs(valueOf(entries[i]) - value);
        if (distance == 0)
            return int32(i);
        // The strict comparison keeps the earlier entry on a tie: for entries 0, 4, 8 and value 6
        // the distances are 6, 2, 2 and index 1 wins.
        if (bestDistance < 0 || distance < bestDistance) {
            best = int32(i);
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

UIMenuSelector::UIMenuSelector(const char* caption, const char* valueCaption, UIPopUp* menu,
    uint32 flags, UIMenuSelectorCallback callback)
    : UIButton(caption != nullptr ? caption : "", static_cast<const PMessage*>(nullptr))
{
    init(caption, valueCaption, menu, flags);
    fCallback = callback;
}

UIMenuSelector::UIMenuSelector(const char* caption, const char* valueCaption, UIPopUp* menu,
    uint32 flags, UIMenuSelectorHandler changeHandler)
    : UIButton(caption != nullptr ? caption : "", static_cast<const PMessage*>(nullptr))
{
    init(caption, valueCaption, menu, flags);
    fChangeHandler = std::move(changeHandler);
}

UIMenuSelector::~UIMenuSelector() = default;

void UIMenuSelector::init(const char* caption, const char* valueCaption, UIPopUp* menu,
    uint32 flags)
{
    fCaption = cutText(caption);
    // Unlike SetCaption, a null value caption stays empty here, so SetIndex shows the menu item's
    // text with no caption in front.
    fValueCaption = cutText(valueCaption != nullptr ? valueCaption : "");
    fPlainLabel = fCaption;
    fMenu.reset(menu != nullptr ? menu : new UIPopUp());
    fSelectorFlags = flags;
    fFloatFormat.SetTo("%.2f");
    SetKind(BUTTON_KIND_VALUE_FIELD);
    if ((flags & SELECTOR_FULL_WIDTH_FACE) != 0)
        UIButton::SetFlags(UIButton::Flags() | BUTTON_FULL_WIDTH_FACE);
    UIElement::SetFlags((UIElement::Flags() & ~uint32(UI_ADJUST_MINIMUM_WIDTH))
        | UI_ADJUST_MINIMUM_HEIGHT);
}

// Keeps the plain text in fPlainLabel and gives the button an escaped copy, so markup characters
// in names show as typed. Label changes go through here to keep the two in step.
void UIMenuSelector::setLabelText(const PString& text)
{
    fPlainLabel = text;
    UIButton::SetText(RichText::Escape(text.String()).String());
}

void UIMenuSelector::SetText(const char* text)
{
    setLabelText(PString(text != nullptr ? text : ""));
}

// "Key" and "C#4" give "Key: C#4"; an empty caption leaves the text alone, without a colon.
PString UIMenuSelector::withCaption(const PString& caption, const char* text) const
{
    if (caption.IsEmpty())
        return PString(text);
    return PString::Format("%s: %s", caption.String(), text);
}

// A menu label without the leading caption and colon the plain menu gave it (the blank
// after the colon stays).
PString UIMenuSelector::withoutCaption(const char* label) const
{
    const int32 length = fCaption.Length();
    // label[length] is read only after the whole caption matched, so the index cannot lie beyond
    // the label's terminating zero.
    if (length > 0 && std::strncmp(label, fCaption.String(), size_t(length)) == 0
        && label[length] == ':')
        return PString(label + length + 1);
    return PString(label);
}

PString UIMenuSelector::entryText(int32 index) const
{
    if (index < 0 || index >= CountEntries())
        return PString();
    const Entry& entry = fEntries[size_t(index)];
    return entry.display.IsEmpty() ? entry.name : entry.display;
}

// Leaves the old label in place when fCurrent names no entry, as with an empty table.
void UIMenuSelector::labelFromEntry()
{
    if (fCurrent >= 0 && fCurrent < CountEntries())
        setLabelText(withCaption(fCaption, entryText(fCurrent).String()));
}

void UIMenuSelector::SetCaption(const char* caption, const char* valueCaption)
{
    fCaption = cutText(caption);
    fValueCaption = valueCaption != nullptr ? cutText(valueCaption) : fCaption;
    // For the other kinds only the captions are stored; the label takes them up the next time a
    // value or entry is set.
    if (fKind != kPlainMenu)
        return;
    if (UIMenuItem* item = fMenu->ItemAt(fIndex))
        setLabelText(withCaption(fValueCaption, withoutCaption(item->Label()).String()));
}

void UIMenuSelector::SetIndex(int32 index)
{
    // The index is kept even when the menu has no such item; label and marks then stay unchanged.
    fIndex = index;
    UIMenuItem* item = fMenu->ItemAt(index);
    if (item == nullptr)
        return;
    setLabelText(withCaption(fValueCaption, withoutCaption(item->Label()).String()));
    // Old marks are cleared first; the other way round the new mark would be lost too.
    fMenu->UnmarkAll();
    item->SetMarked(true);
}

// Stores the limits and switches the kind. The current value is neither clamped nor shown again
// until the next SetIntValue, Increment or Decrement.
void UIMenuSelector::SetIntRange(int32 minimum, int32 maximum, int32 step, bool showSign)
{
    fKind = kInteger;
    fIntMin = minimum;
    fIntMax = maximum;
    fIntStep = step;
    fShowSign = showSign;
}

void UIMenuSelector::SetFloatRange(float minimum, float maximum, float step,
    const char* format, bool roundToInteger)
{
    fKind = kFloat;
    fFloatMin = minimum;
    fFloatMax = maximum;
    fFloatStep = step;
    // Null is tested before strlen reads the text. "%.1f dB" is accepted; "%d" is replaced by
    // "%.2f", because the argument passed later is a double.
    const bool usable = format != nullptr && std::strlen(format) < 16
        && isSafeFormat(format, "eEfFgG", 1);
    fFloatFormat.SetTo(usable ? format : "%.2f");
    fRoundToInteger = roundToInteger;
}

bool UIMenuSelector::addEntry(const char* name, const char* display, int32 intValue,
    float floatValue)
{
    // Set before the size test, so a refused entry marks the menu dirty as well.
    fMenuDirty = true;
    // The table is fixed; a further entry is refused.
    if (CountEntries() >= kMaxEntries)
        return false;
    // A null display text is stored as empty, which makes entryText fall back to the name.
    fEntries.push_back(Entry{cutText(name), cutText(display), intValue, floatValue});
    return true;
}

bool UIMenuSelector::AddIntEntry(const char* name, int32 value)
{
    return addEntry(name, nullptr, value, float(value));
}

bool UIMenuSelector::AddFloatEntry(const char* name, float value)
{
    // The integer value drops the fraction, so 2.7 is stored as 2 for integer lookups.
    return addEntry(name, nullptr, int32(value), value);
}

bool UIMenuSelector::AddFloatChoice(const char* name, float value)
{
    // Switches the kind, so the value can only be one of the entries. AddFloatEntry alone keeps
    // the kind: in a float range its entries just give names to single values.
    fKind = kFloatEntries;
    return AddFloatEntry(name, value);
}

bool UIMenuSelector::AddIntChoice(const char* name, int32 value, const char* display)
{
    fKind = kIntegerEntries;
    return addEntry(name, display, value, float(value));
}

// Shared end of the note and numeral fillers. The upwards flag makes Increment move to higher
// indexes, and ClearEntries does not take it back.
void UIMenuSelector::fillerAdded()
{
    fSelectorFlags |= SELECTOR_ENTRIES_UPWARDS;
    fKind = kIntegerEntries;
    fMenuDirty = true;
}

PString UIMenuSelector::NoteName(int32 note, int32 spelling)
{
    // The remainder of a negative note is negative, so 12 is added and the remainder taken again:
    // note -1 gives -1, then 11, which is B.
    const int32 pitch = ((note % 12) + 12) % 12;
    // Taking the pitch off first makes the division exact, for negative notes too. Note 60 has
    // pitch 0 and octave 60 / 12 - 1 = 4, so "C4"; note -1 gives (-1 - 11) / 12 - 1 = -2.
    const int32 octave = (note - pitch) / 12 - 1;
    // Naturals need no second spelling. Note 61 gives "C#4" with kSharps, "C#4/Db4" with
    // kSharpsAndFlats and "Db4" with any other spelling.
    if (spelling == kSharps || std::strlen(kSharpNames[pitch]) == 1)
        return PString::Format("%s%d", kSharpNames[pitch], octave);
    if (spelling == kSharpsAndFlats)
        return PString::Format("%s%d/%s%d", kSharpNames[pitch], octave, kFlatNames[pitch], octave);
    return PString::Format("%s%d", kFlatNames[pitch], octave);
}

void UIMenuSelector::SetNoteRange(int32 from, int32 to, int32, int32 spelling)
{
    // Replaces the table, while the other fillers append to it. Notes are held to 0 to 127, at
    // most 128 entries, so the full range just fits in kMaxEntries once the table is empty.
    fEntries.clear();
    for (int32 note = from < 0 ? 0 : from; note <= to && note <= 127; note++)
        addEntry(NoteName(note, spelling).String(), nullptr, note, float(note));
    fillerAdded();
}

void UIMenuSelector::AddPitchClasses(int32 spelling)
{
    for (int32 pitch = 0; pitch < 12; pitch++) {
        PString name(kSharpNames[pitch]);
        // A natural with kSharpsAndFlats passes both branches and keeps its single name from the
        // sharps table.
        if (std::strlen(kSharpNames[pitch]) > 1 && spelling == kSharpsAndFlats)
            name = PString::Format("%s/%s", kSharpNames[pitch], kFlatNames[pitch]);
        else if (spelling != kSharps && spelling != kSharpsAndFlats)
            name.SetTo(kFlatNames[pitch]);
        addEntry(name.String(), nullptr, pitch, float(pitch));
    }
    fillerAdded();
}

void UIMenuSelector::AddRomanNumerals()
{
    for (int32 i = 0; i < 12; i++)
        addEntry(kNumerals[i], nullptr, -2 - i, float(-2 - i));
    fillerAdded();
}

void UIMenuSelector::AddRomanNumeralsByIndex()
{
    // Values are 0 to 11, the same as the pitch classes; with both in one table, a lookup finds
    // whichever was added first.
    for (int32 i = 0; i < 12; i++)
        addEntry(kNumerals[i], nullptr, i, float(i));
    fillerAdded();
}

void UIMenuSelector::AddRomanNumeralsWithFlats(int32 count)
{
    for (int32 i = 0; i < count && i < 12; i++) {
        addEntry(PString::Format("b%s", kNumerals[i]).String(), nullptr, -102 - i,
            float(-102 - i));
        addEntry(kNumerals[i], nullptr, -2 - i, float(-2 - i));
    }
    fillerAdded();
}

void UIMenuSelector::ClearEntries()
{
    // fCurrent and the kind are kept. Until the table is filled again, the current-entry getters
    // return 0 through their range tests.
    fEntries.clear();
    fMenuDirty = true;
}

int32 UIMenuSelector::CurrentEntryInt() const
{
    return fCurrent >= 0 && fCurrent < CountEntries() ? fEntries[size_t(fCurrent)].intValue : 0;
}

float UIMenuSelector::CurrentEntryFloat() const
{
    return fCurrent >= 0 && fCurrent < CountEntries() ? fEntries[size_t(fCurrent)].floatValue
                                                      : 0;
}

// Only the two integer kinds have an integer value; the others give 0.
int32 UIMenuSelector::IntValue() const
{
    if (fKind == kInteger)
        return fIntValue;
    return fKind == kIntegerEntries ? CurrentEntryInt() : 0;
}

float UIMenuSelector::FloatValue() const
{
    if (fKind == kFloat)
        return fFloatValue;
    return fKind == kFloatEntries ? CurrentEntryFloat() : 0;
}

// Exact match only, the first one among duplicates. -1 is an index meaning not found; entries
// themselves may hold negative values.
int32 UIMenuSelector::IndexOfInt(int32 value) const
{
    for (int32 i = 0; i < CountEntries(); i++) {
        if (fEntries[size_t(i)].intValue == value)
            return i;
    }
    return -1;
}

int32 UIMenuSelector::IndexOfFloat(float value) const
{
    for (int32 i = 0; i < CountEntries(); i++) {
        if (fEntries[size_t(i)].floatValue == value)
            return i;
    }
    return -1;
}

int32 UIMenuSelector::nearestInt(int32 value) const
{
    // The distance is taken in double, so the difference of two far-apart int32 values cannot
    // overflow.
    return nearestEntry(fEntries, double(value), [](const Entry& e) { return double(e.intValue); });
}

int32 UIMenuSelector::nearestFloat(float value) const
{
    return nearestEntry(fEntries, double(value),
        [](const Entry& e) { return double(e.floatValue); });
}

void UIMenuSelector::SelectNearestInt(int32 value)
{
    fCurrent = nearestInt(value);
    labelFromEntry();
}

void UIMenuSelector::SelectNearestFloat(float value)
{
    fCurrent = nearestFloat(value);
    labelFromEntry();
}

void UIMenuSelector::SetIntValue(int32 value)
{
    if (fKind == kIntegerEntries) {
        // Here the table sets the limits, so the value snaps to the nearest entry and fIntMin and
        // fIntMax are not used.
        SelectNearestInt(value);
        return;
    }
    if (fKind != kInteger)
        return;
    // The minimum is applied last, so it wins if the two limits are crossed.
    if (value > fIntMax)
        value = fIntMax;
    if (value < fIntMin)
        value = fIntMin;
    fIntValue = value;
    // Looked up after clamping, so a name given to a limit shows for values beyond it too. -1
    // means the value has no name and is shown as a number.
    fCurrent = IndexOfInt(value);
    if (fCurrent >= 0) {
        setLabelText(withCaption(fCaption, fEntries[size_t(fCurrent)].name.String()));
        return;
    }
    // A caller's format is used only when it can take what is passed: the value twice
    // after a caption, once without one.
    const bool captioned = !fCaption.IsEmpty();
    const bool ownFormat = (fSelectorFlags & SELECTOR_VALUE_FORMAT) != 0
        && isSafeFormat(fValueCaption.String(), "diouxX", captioned ? 2 : 1);
    // The value is passed twice to suit a format with two conversions; with only one, printf rules
    // ignore the extra argument.
    if (ownFormat)
        setLabelText(PString::Format(fValueCaption.String(), value, value));
    else if (captioned)
        setLabelText(PString::Format(fShowSign ? "%s: %+d" : "%s: %d", fCaption.String(), value));
    else
        setLabelText(PString::Format(fShowSign ? "%+d" : "%d", value));
}

void UIMenuSelector::SetFloatValue(float value)
{
    if (fKind == kFloatEntries) {
        SelectNearestFloat(value);
        return;
    }
    if (fKind != kFloat)
        return;
    if (value > fFloatMax)
        value = fFloatMax;
    // Written as a negated test so that NaN, which fails every comparison, also ends up at the
    // minimum.
    if (!(value >= fFloatMin))
        value = fFloatMin;
    fFloatValue = value;
    fCurrent = IndexOfFloat(value);
    // A named value shows its name instead of the number: with an entry "Off" at 0 and the caption
    // "Gain", the label is "Gain: Off".
    if (fCurrent >= 0) {
        setLabelText(withCaption(fCaption, fEntries[size_t(fCurrent)].name.String()));
        return;
    }
    const PString number = PString::Format(fFloatFormat.String(), double(value));
    setLabelText(withCaption(fCaption, number.String()));
}

void UIMenuSelector::stepEntry(bool forward)
{
    // fCurrent is -1 after a range value without a name, and then there is no entry to step from.
    if (fCurrent < 0 || fCurrent >= CountEntries())
        return;
    const int32 step = forward ? 1 : -1;
    // Skips separators and disabled entries, whose names start with '-', and does not wrap: if no
    // usable entry follows, the selection stays. From index 0 of "A", "-", "B", a forward step
    // lands on 2.
    for (int32 i = fCurrent + step; i >= 0 && i < CountEntries(); i += step) {
        if (fEntries[size_t(i)].name.String()[0] != '-') {
            fCurrent = i;
            labelFromEntry();
            return;
        }
    }
}

void UIMenuSelector::Increment()
{
    switch (fKind) {
        case kInteger:
            // SetIntValue clamps the sum, so repeated steps stop at the limit.
            SetIntValue(fIntValue + fIntStep);
            break;
        case kFloat:
            // Rounding down before adding lands on whole numbers: with step 1, 2.4 goes to 2 and
            // then 3.
            if (fRoundToInteger)
                fFloatValue = std::floor(fFloatValue);
            SetFloatValue(fFloatValue + fFloatStep);
            break;
        case kIntegerEntries:
        case kFloatEntries:
            // Without the upwards flag the table runs from high to low, so a step up moves to the
            // lower index. Decrement tests the same flag the other way round.
            stepEntry((fSelectorFlags & SELECTOR_ENTRIES_UPWARDS) != 0);
            break;
        default:
            break;
    }
}

void UIMenuSelector::Decrement()
{
    switch (fKind) {
        case kInteger:
            SetIntValue(fIntValue - fIntStep);
            break;
        case kFloat:
            // Rounds up before subtracting, the mirror of Increment: 2.4 becomes 3 and, with step
            // 1, ends at 2. A value that is already whole stays, since 3 + 0.999 still floors to
            // 3.
            if (fRoundToInteger)
                fFloatValue = std::floor(fFloatValue + 0.999f);
            SetFloatValue(fFloatValue - fFloatStep);
            break;
        case kIntegerEntries:
        case kFloatEntries:
            stepEntry((fSelectorFlags & SELECTOR_ENTRIES_UPWARDS) == 0);
            break;
        default:
            break;
    }
}
