// The contents of the built-in progression rule sets, in the order the rule library registers
// them. Written by scripts/make-rule-set-tables from the Markdown tables of the sets: run it
// again rather than edit this file.
#include "music/progressions/BuiltinRuleSetTables.h"

namespace {

constexpr BuiltinRule kDefaultMajorScaleRulesStart[] = {
    {"", "I", 10.0f}, {"", "IIm", 1.0f}, {"", "Imaj7", 3.0f}, {"", "IV", 4.0f}, {"", "IVmaj7", 3.0f},
    {"", "V", 5.0f}, {"", "V7", 5.0f}, {"", "VIm", 6.0f},
};

constexpr BuiltinRule kDefaultMajorScaleRulesEnd[] = {
    {"V", "", 10.0f}, {"IV", "", 8.0f}, {"IVm", "", 6.0f}, {"V7", "", 4.0f}, {"VIm", "", 10.0f},
};

constexpr BuiltinRule kDefaultMajorScaleRulesTransitions[] = {
    {"I", "IIm", 5.0f}, {"I", "IIIm", 3.0f}, {"I", "IV", 10.0f}, {"I", "V", 10.0f}, {"I", "VIm", 9.0f},
    {"Imaj7", "IIm7", 5.0f}, {"Imaj7", "IVmaj7", 5.0f}, {"Imaj7", "VIm7", 6.0f}, {"IIm", "V", 10.0f},
    {"IIm", "IIIm", 5.0f}, {"IIm", "IV", 5.0f}, {"IIm", "V7", 6.0f}, {"IIm", "VIIm7b5", 3.0f}, {"IIm7", "IV", 5.0f},
    {"IIm7", "IVmaj7", 5.0f}, {"IIm7", "V7", 10.0f}, {"IIIm", "VIm", 10.0f}, {"IIIm", "IV", 10.0f},
    {"IIIm", "IVmaj7", 5.0f}, {"IIIm", "I", 1.0f}, {"IIIm7", "I", 3.0f}, {"IIIm7", "IVmaj7", 5.0f},
    {"IIIm7", "VIm7", 10.0f}, {"IV", "IIm", 5.0f}, {"IV", "V", 10.0f}, {"IV", "I", 9.0f}, {"IV", "V7", 8.0f},
    {"IV", "VIIm7b5", 3.0f}, {"IVmaj7", "IIIm7", 1.0f}, {"IVmaj7", "V", 5.0f}, {"IVmaj7", "V7", 5.0f},
    {"IVmaj7", "VIm7", 5.0f}, {"IVmaj7", "VIIm7b5", 10.0f}, {"V", "I", 10.0f}, {"V", "IIIm", 1.0f},
    {"V", "IV", 8.0f}, {"V", "VIm", 4.0f}, {"V7", "I", 10.0f}, {"V7", "Imaj7", 5.0f}, {"V7", "IIm7", 1.0f},
    {"V7", "IIIm7", 1.0f}, {"VIm", "IIIm", 2.0f}, {"VIm", "IV", 10.0f}, {"VIm", "V", 5.0f}, {"VIm", "I", 8.0f},
    {"VIm7", "IIm7", 8.0f}, {"VIm7", "IVmaj7", 8.0f}, {"VIIdim", "I", 10.0f}, {"VIIm7b5", "I", 5.0f},
    {"VIIm7b5", "V7", 10.0f},
};

// Numerals count the degrees of the minor scale itself, so the chords on its lowered third, sixth
// and seventh are written III, VI and VII without a flat sign. The major sets measure from the
// major scale and write bIII for the same distance. Copying rows between the two kinds of set
// without respelling them would change the chords. The weights total 24.
constexpr BuiltinRule kDefaultMinorScaleRulesStart[] = {
    {"", "Im", 10.0f}, {"", "IIdim", 1.0f}, {"", "IVm", 8.0f}, {"", "Vm", 5.0f},
};

// Im has no closing row, though it has the largest start weight. The three chords listed also have
// transitions leading out of them, so closing is one possibility beside going on, not a forced
// stop. The total is 24, as for the start rows.
constexpr BuiltinRule kDefaultMinorScaleRulesEnd[] = {
    {"Vm", "", 10.0f}, {"IVm", "", 10.0f}, {"VII", "", 4.0f},
};

// The set is closed over seven triads: every chord that can be reached has rows leading out of it,
// so a chain never runs dry. Im reaches all six others, with 51 as the total of its group, against
// 13 for IIdim. A new target, such as V7, would need rows of its own or a closing weight to keep a
// chain from getting stuck there.
constexpr BuiltinRule kDefaultMinorScaleRulesTransitions[] = {
    {"Im", "IIdim", 1.0f}, {"Im", "III", 10.0f}, {"Im", "IVm", 10.0f}, {"Im", "Vm", 10.0f}, {"Im", "VI", 10.0f},
    {"Im", "VII", 10.0f}, {"IIdim", "Vm", 10.0f}, {"IIdim", "VII", 3.0f}, {"III", "IVm", 4.0f},
    {"III", "VI", 10.0f}, {"IVm", "Vm", 10.0f}, {"IVm", "IIdim", 5.0f}, {"IVm", "VII", 3.0f}, {"IVm", "Im", 10.0f},
    {"Vm", "Im", 10.0f}, {"Vm", "VI", 4.0f}, {"VI", "IIdim", 10.0f}, {"VI", "Vm", 4.0f}, {"VII", "Im", 10.0f},
    {"VII", "Vm", 4.0f},
};

// The weights total 129, the same as the closing weights of this set. The five chords on the first
// degree hold 114 of it (92 + 3 + 1 + 16 + 2), so a start elsewhere is rare. Extensions such as I9
// and Imaj9 are rows of their own beside the plain chords.
constexpr BuiltinRule kPopMajorScaleRulesStart[] = {
    {"", "I", 92.0f}, {"", "I7", 3.0f}, {"", "I9", 1.0f}, {"", "Imaj7", 16.0f}, {"", "Imaj9", 2.0f},
    {"", "IIm", 3.0f}, {"", "IIm7", 2.0f}, {"", "IV", 3.0f}, {"", "V", 3.0f}, {"", "V7", 2.0f}, {"", "VIm", 1.0f},
    {"", "VIIm7b5", 1.0f},
};

constexpr BuiltinRule kPopMajorScaleRulesEnd[] = {
    {"I", "", 23.0f}, {"I7", "", 1.0f}, {"II", "", 1.0f}, {"II7", "", 1.0f}, {"II9", "", 1.0f}, {"IIm", "", 3.0f},
    {"IIm7", "", 2.0f}, {"IImaj7", "", 1.0f}, {"bIII", "", 2.0f}, {"bIII7", "", 2.0f}, {"bIIImaj7", "", 3.0f},
    {"IIIm", "", 4.0f}, {"IIIm7", "", 4.0f}, {"IIIm9", "", 1.0f}, {"IV", "", 11.0f}, {"IV7", "", 1.0f},
    {"IVmaj7", "", 3.0f}, {"V", "", 18.0f}, {"V13", "", 1.0f}, {"V7", "", 23.0f}, {"V9", "", 4.0f},
    {"VIm", "", 2.0f}, {"VIm7", "", 1.0f}, {"VIIm", "", 2.0f}, {"VIIm7b5", "", 14.0f},
};

constexpr BuiltinRule kPopMajorScaleRulesTransitions[] = {
    {"I", "Imaj9", 2.0f}, {"I", "bII", 1.0f}, {"I", "bIIdim7", 1.0f}, {"I", "II7", 2.0f}, {"I", "IIm", 6.0f},
    {"I", "IIm7", 5.0f}, {"I", "IIm9", 1.0f}, {"I", "bIII", 4.0f}, {"I", "bIII7", 2.0f}, {"I", "bIIImaj7", 1.0f},
    {"I", "IIIm", 13.0f}, {"I", "IIIm7", 10.0f}, {"I", "IV", 16.0f}, {"I", "IVadd9", 1.0f}, {"I", "IVm", 1.0f},
    {"I", "IVmaj7", 4.0f}, {"I", "V", 6.0f}, {"I", "V7", 3.0f}, {"I", "VI7", 1.0f}, {"I", "VIm", 6.0f},
    {"I", "VIm7", 5.0f}, {"I", "VIm9", 1.0f}, {"I", "VImadd9", 1.0f}, {"I", "VIIm7b5", 1.0f}, {"I7", "bII7", 1.0f},
    {"I7", "bIII7", 1.0f}, {"I7", "IV7", 1.0f}, {"I9", "bII9", 1.0f}, {"Idim", "I7", 1.0f},
    {"Imaj7", "bIImaj7", 1.0f}, {"Imaj7", "IIm7", 2.0f}, {"Imaj7", "IIIm7", 5.0f}, {"Imaj7", "IIIm9", 1.0f},
    {"Imaj7", "IV", 6.0f}, {"Imaj7", "IVmaj7", 2.0f}, {"Imaj7", "IVmaj9", 1.0f}, {"Imaj7", "V7", 1.0f},
    {"Imaj7", "VIm7", 2.0f}, {"Imaj9", "IIm7", 1.0f}, {"Imaj9", "IIIm7", 2.0f}, {"Imaj9", "VIm7", 1.0f},
    {"bII", "II", 1.0f}, {"bII7", "II7", 1.0f}, {"bII9", "II9", 1.0f}, {"bIIdim7", "IIm", 1.0f},
    {"bIImaj7", "IImaj7", 1.0f}, {"II7", "V", 1.0f}, {"II7", "V7", 1.0f}, {"IIm", "I", 1.0f}, {"IIm", "IIIm", 1.0f},
    {"IIm", "IV", 5.0f}, {"IIm", "V", 6.0f}, {"IIm", "V7", 3.0f}, {"IIm", "VIIm", 2.0f}, {"IIm", "VIIm7b5", 4.0f},
    {"IIm6", "V13", 1.0f}, {"IIm6", "VIIm7b5", 2.0f}, {"IIm7", "I", 1.0f}, {"IIm7", "IIIm7", 1.0f},
    {"IIm7", "IV", 2.0f}, {"IIm7", "IVm7", 1.0f}, {"IIm7", "IVmaj7", 3.0f}, {"IIm7", "V7", 5.0f},
    {"IIm7", "V9", 2.0f}, {"IIm7", "VIIm", 1.0f}, {"IIm7", "VIIm7b5", 3.0f}, {"IIm9", "IIIm7", 1.0f},
    {"IIm9", "IVm7", 1.0f}, {"IIm9", "IVmaj7", 1.0f}, {"IIm9", "IVmaj9", 1.0f}, {"IIm9", "VIm7", 1.0f},
    {"IIm9", "VIIm7b5", 1.0f}, {"IImadd9", "V", 1.0f}, {"bIII", "I", 1.0f}, {"bIII", "IV", 2.0f},
    {"bIII", "IVadd9", 1.0f}, {"bIII", "V", 2.0f}, {"bIII", "V7", 1.0f}, {"bIII7", "IV", 1.0f},
    {"bIII7", "IV7", 1.0f}, {"bIII7", "V7", 1.0f}, {"IIIm", "IIm", 4.0f}, {"IIIm", "IV", 2.0f},
    {"IIIm", "IVmaj7", 1.0f}, {"IIIm", "V", 1.0f}, {"IIIm", "VIm", 5.0f}, {"IIIm7", "IIm", 1.0f},
    {"IIIm7", "IIm7", 3.0f}, {"IIIm7", "IIm9", 2.0f}, {"IIIm7", "IVmaj7", 1.0f}, {"IIIm7", "IVmaj9", 1.0f},
    {"IIIm7", "V7", 1.0f}, {"IIIm7", "VIm7", 4.0f}, {"IIIm7", "VIm9", 5.0f}, {"IIIm9", "IVmaj7", 1.0f},
    {"IV", "I", 3.0f}, {"IV", "IIm", 4.0f}, {"IV", "IIm6", 1.0f}, {"IV", "IIm7", 2.0f}, {"IV", "IImadd9", 1.0f},
    {"IV", "bIII", 4.0f}, {"IV", "bIII7", 1.0f}, {"IV", "IIIm", 1.0f}, {"IV", "#IVdim7", 1.0f}, {"IV", "V", 8.0f},
    {"IV", "V7", 4.0f}, {"IV", "VIIm", 1.0f}, {"IV", "VIIm7b5", 5.0f}, {"IV7", "V7", 1.0f},
    {"IVadd9", "IIm6", 1.0f}, {"IVadd9", "bIII7", 1.0f}, {"IVm", "Idim", 1.0f}, {"IVm7", "IIm9", 1.0f},
    {"IVm7", "VIIm7b5", 2.0f}, {"IVmaj7", "I", 1.0f}, {"IVmaj7", "bIII", 1.0f}, {"IVmaj7", "bIIImaj7", 1.0f},
    {"IVmaj7", "IIIm7", 1.0f}, {"IVmaj7", "V7", 3.0f}, {"IVmaj7", "V9", 1.0f}, {"IVmaj7", "VIm7", 2.0f},
    {"IVmaj7", "VIIm7b5", 5.0f}, {"IVmaj9", "IIm9", 1.0f}, {"IVmaj9", "V7", 2.0f}, {"IVmaj9", "V9", 1.0f},
    {"#IVdim7", "I", 1.0f}, {"V", "I", 3.0f}, {"V", "IIm", 1.0f}, {"V", "IIIm", 2.0f}, {"V", "IIIm9", 1.0f},
    {"V", "IV", 4.0f}, {"V", "VIm", 1.0f}, {"V", "VIIm", 1.0f}, {"V", "VIIm7b5", 2.0f}, {"V7", "I", 8.0f},
    {"V7", "Imaj7", 2.0f}, {"V7", "IIm7", 1.0f}, {"V7", "bIIImaj7", 1.0f}, {"V7", "IIIm7", 2.0f},
    {"V7", "IV", 1.0f}, {"V9", "I", 1.0f}, {"VI7", "IIm", 1.0f}, {"VIm", "IIm", 4.0f}, {"VIm", "IV", 4.0f},
    {"VIm", "V", 2.0f}, {"VIm", "VIIm", 1.0f}, {"VIm7", "IIm7", 4.0f}, {"VIm7", "IV", 1.0f},
    {"VIm7", "IVmaj7", 3.0f}, {"VIm7", "IVmaj9", 1.0f}, {"VIm7", "V7", 2.0f}, {"VIm7", "VIIm7b5", 2.0f},
    {"VIm9", "IIm7", 1.0f}, {"VIm9", "IIm9", 1.0f}, {"VIm9", "IVm7", 1.0f}, {"VIm9", "V", 1.0f},
    {"VIm9", "V7", 1.0f}, {"VIm9", "V9", 1.0f}, {"VImadd9", "IIm6", 1.0f}, {"VIIm", "I", 2.0f},
    {"VIIm", "Imaj7", 1.0f}, {"VIIm", "V", 1.0f}, {"VIIm7b5", "I", 3.0f}, {"VIIm7b5", "Imaj7", 2.0f},
    {"VIIm7b5", "V", 1.0f}, {"VIIm7b5", "V7", 7.0f}, {"VIIm7b5", "VIm7", 1.0f},
};

// The total is 129 once more, with 103 on Im and 11 on Im7. The sign in #VIIdim7 matters: plain
// VII is the lowered seventh of the minor scale, and #VII lies a semitone above it, just under the
// tonic. Removing the sign would move the chord to another root.
constexpr BuiltinRule kPopMinorScaleRulesStart[] = {
    {"", "Im", 103.0f}, {"", "Im7", 11.0f}, {"", "IIm7b5", 5.0f}, {"", "IVm", 4.0f}, {"", "IVm7", 1.0f},
    {"", "Vm", 2.0f}, {"", "VIdim7", 1.0f}, {"", "#VIIdim7", 2.0f},
};

constexpr BuiltinRule kPopMinorScaleRulesEnd[] = {
    {"I", "", 2.0f}, {"Im", "", 16.0f}, {"IIdim", "", 1.0f}, {"IIm7b5", "", 8.0f}, {"III", "", 3.0f},
    {"IIImaj7", "", 2.0f}, {"IVm", "", 4.0f}, {"IVm7", "", 4.0f}, {"V", "", 1.0f}, {"V7", "", 24.0f},
    {"V9", "", 1.0f}, {"Vm", "", 14.0f}, {"Vm7", "", 2.0f}, {"VI", "", 2.0f}, {"VImaj7", "", 3.0f},
    {"VII", "", 16.0f}, {"VII7", "", 7.0f}, {"VIImaj7", "", 1.0f}, {"#VIIdim7", "", 18.0f},
};

// The weights balance around Im: its start weight of 103 and the 16 of the rows leading into it
// make 119, as do the 103 of the rows leaving it and its closing weight of 16. III (27) and VI
// (21) are its strongest successors. Two descending paths keep the chord type on the way down,
// VII7 to VI7 to V7 and VII9 to VI9 to V9, with weight 1 at each step. The numerals V7 and VII7
// stand for different roots, which is easy to misread in long rows.
constexpr BuiltinRule kPopMinorScaleRulesTransitions[] = {
    {"Im", "Im9", 1.0f}, {"Im", "II7", 1.0f}, {"Im", "IIdim", 1.0f}, {"Im", "IIm7b5", 6.0f}, {"Im", "III", 27.0f},
    {"Im", "IIImaj7", 7.0f}, {"Im", "IVm", 8.0f}, {"Im", "IVm7", 6.0f}, {"Im", "V", 1.0f}, {"Im", "V7", 2.0f},
    {"Im", "Vm", 3.0f}, {"Im", "Vm7", 2.0f}, {"Im", "VI", 21.0f}, {"Im", "VIdim7", 1.0f}, {"Im", "VImaj7", 4.0f},
    {"Im", "VII", 8.0f}, {"Im", "VII7", 2.0f}, {"Im", "VII9", 1.0f}, {"Im", "#VIIdim7", 1.0f}, {"Im7", "Im", 1.0f},
    {"Im7", "IIm7b5", 1.0f}, {"Im7", "IIImaj7", 3.0f}, {"Im7", "IIImaj9", 1.0f}, {"Im7", "IVm", 1.0f},
    {"Im7", "IVm7", 2.0f}, {"Im7", "VII", 1.0f}, {"Im7", "VII7", 2.0f}, {"Im9", "VII7", 1.0f}, {"II7", "Vm", 1.0f},
    {"IIdim", "V7", 3.0f}, {"IIdim", "Vm", 1.0f}, {"IIdim", "VII", 3.0f}, {"IIdim", "VII7", 1.0f},
    {"IIdim", "#VIIdim7", 3.0f}, {"IIdim7", "Im", 1.0f}, {"IIdim7", "IVdim7", 1.0f}, {"IIm7b5", "IVm", 1.0f},
    {"IIm7b5", "V7", 3.0f}, {"IIm7b5", "Vm", 2.0f}, {"IIm7b5", "Vm7", 2.0f}, {"IIm7b5", "VI", 1.0f},
    {"IIm7b5", "VImaj7", 2.0f}, {"IIm7b5", "VII7", 2.0f}, {"IIm7b5", "VIIm7b5", 1.0f}, {"IIm7b5", "#VIIdim7", 4.0f},
    {"III", "IIm7b5", 3.0f}, {"III", "IVm", 2.0f}, {"III", "V7", 3.0f}, {"III", "Vm", 10.0f}, {"III", "VI", 5.0f},
    {"III", "VII", 3.0f}, {"III", "#VIIdim7", 4.0f}, {"IIImaj7", "IIm7b5", 2.0f}, {"IIImaj7", "IVm7", 1.0f},
    {"IIImaj7", "Vm7", 6.0f}, {"IIImaj7", "VImaj7", 1.0f}, {"IIImaj7", "VII7", 1.0f}, {"IIImaj7", "VIImaj7", 1.0f},
    {"IIImaj7", "#VIIdim7", 1.0f}, {"IIImaj9", "IVm7", 1.0f}, {"IVdim7", "Im", 1.0f}, {"IVm", "Im", 1.0f},
    {"IVm", "IIm7b5", 2.0f}, {"IVm", "V7", 4.0f}, {"IVm", "V9", 1.0f}, {"IVm", "Vm", 3.0f}, {"IVm", "VI", 2.0f},
    {"IVm", "VII", 3.0f}, {"IVm", "VII7", 3.0f}, {"IVm", "#VIIdim7", 5.0f}, {"IVm7", "Im", 1.0f},
    {"IVm7", "IIm7b5", 2.0f}, {"IVm7", "V7", 2.0f}, {"IVm7", "Vm7", 1.0f}, {"IVm7", "VImaj7", 3.0f},
    {"IVm7", "VII7", 2.0f}, {"V7", "I", 1.0f}, {"V7", "Im", 3.0f}, {"V7", "IIm7b5", 1.0f}, {"V7", "VII", 2.0f},
    {"V7", "#VIIdim7", 2.0f}, {"V9", "I", 1.0f}, {"Vm", "Im", 2.0f}, {"Vm", "IIm7b5", 1.0f}, {"Vm", "IVm", 2.0f},
    {"Vm", "IVm7", 1.0f}, {"Vm", "VI", 6.0f}, {"Vm", "VII", 2.0f}, {"Vm", "#VIIdim7", 2.0f},
    {"Vm7", "IIm7b5", 1.0f}, {"Vm7", "IVm7", 2.0f}, {"Vm7", "VImaj7", 6.0f}, {"VI", "IIdim", 8.0f},
    {"VI", "III", 1.0f}, {"VI", "IVm", 8.0f}, {"VI", "V7", 6.0f}, {"VI", "Vm", 5.0f}, {"VI", "VII", 6.0f},
    {"VI", "#VIIdim7", 2.0f}, {"VI7", "V7", 1.0f}, {"VI9", "V9", 1.0f}, {"VIdim7", "V7", 1.0f},
    {"VIdim7", "VImaj7", 1.0f}, {"VIdim7", "#VIIdim7", 1.0f}, {"VImaj7", "IIdim", 3.0f}, {"VImaj7", "IIm7b5", 2.0f},
    {"VImaj7", "III", 1.0f}, {"VImaj7", "IIImaj7", 1.0f}, {"VImaj7", "IVm", 2.0f}, {"VImaj7", "IVm7", 1.0f},
    {"VImaj7", "V7", 3.0f}, {"VImaj7", "VIdim7", 1.0f}, {"VImaj7", "VII7", 1.0f}, {"VII", "III", 4.0f},
    {"VII", "IIImaj7", 1.0f}, {"VII", "V7", 2.0f}, {"VII", "Vm", 2.0f}, {"VII", "VI", 3.0f}, {"VII7", "Im", 3.0f},
    {"VII7", "IIImaj7", 3.0f}, {"VII7", "VI7", 1.0f}, {"VII7", "VImaj7", 1.0f}, {"VII9", "VI9", 1.0f},
    {"VIIm7b5", "Im7", 1.0f}, {"#VIIdim7", "Im", 3.0f}, {"#VIIdim7", "IIdim7", 2.0f}, {"#VIIdim7", "V7", 3.0f},
    {"#VIIdim7", "Vm", 1.0f},
};

// The rows shared with the default major set carry exactly twice its weights: I 20 for 10, IIm 2
// for 1, IV 8 for 4, V 10 for 5, VIm 12 for 6. Doubling leaves the proportions among these chords
// as they were. There are no seventh chords, and VIIdim has the 10 that doubling V7 would give.
// The total is 62.
constexpr BuiltinRule kEvrinMajorScaleRulesStart[] = {
    {"", "I", 20.0f}, {"", "IIm", 2.0f}, {"", "IV", 8.0f}, {"", "V", 10.0f}, {"", "VIIdim", 10.0f},
    {"", "VIm", 12.0f},
};

constexpr BuiltinRule kEvrinMajorScaleRulesEnd[] = {
    {"V", "", 20.0f}, {"IV", "", 16.0f}, {"IVm", "", 12.0f}, {"VIIdim", "", 8.0f}, {"VIm", "", 20.0f},
};

constexpr BuiltinRule kEvrinMajorScaleRulesTransitions[] = {
    {"I", "VIm", 9.0f}, {"I", "IV", 28.0f}, {"I", "IIm", 15.0f}, {"I", "VIIdim", 6.0f}, {"I", "V", 41.0f},
    {"IIm", "VIIdim", 25.0f}, {"IIm", "V", 71.0f}, {"IIIm", "VIm", 32.0f}, {"IIIm", "IV", 52.0f},
    {"IIIm", "V", 6.0f}, {"IV", "I", 22.0f}, {"IV", "IIm", 13.0f}, {"IV", "VIIdim", 23.0f}, {"IV", "V", 39.0f},
    {"V", "I", 82.0f}, {"V", "VIm", 9.0f}, {"V", "IV", 7.0f}, {"VIm", "I", 12.0f}, {"VIm", "IV", 11.0f},
    {"VIm", "IIm", 30.0f}, {"VIm", "VIIdim", 9.0f}, {"VIm", "V", 33.0f}, {"VIIdim", "I", 91.0f},
    {"VIIdim", "V", 4.0f}, {"VIIdim", "VIm", 3.0f},
};

// Row for row the same as the start of the major set before it, but held in an array of its own,
// so a change meant for both has to be made twice. What tells the two sets apart is their
// transitions.
constexpr BuiltinRule kTalvikMajorScaleRulesStart[] = {
    {"", "I", 20.0f}, {"", "IIm", 2.0f}, {"", "IV", 8.0f}, {"", "V", 10.0f}, {"", "VIIdim", 10.0f},
    {"", "VIm", 12.0f},
};

// Also equal to the closing rows of the major set before it, with a total of 76. The array is
// separate, so one set can be retuned without touching the other.
constexpr BuiltinRule kTalvikMajorScaleRulesEnd[] = {
    {"V", "", 20.0f}, {"IV", "", 16.0f}, {"IVm", "", 12.0f}, {"VIIdim", "", 8.0f}, {"VIm", "", 20.0f},
};

constexpr BuiltinRule kTalvikMajorScaleRulesTransitions[] = {
    {"I", "VIm", 5.0f}, {"I", "IV", 15.0f}, {"I", "IIm", 13.0f}, {"I", "VIIdim", 5.0f}, {"I", "V", 52.0f},
    {"IIm", "VIIdim", 18.0f}, {"IIm", "V", 77.0f}, {"IIIm", "I", 67.0f}, {"IIIm", "VIm", 33.0f}, {"IV", "I", 50.0f},
    {"IV", "IIm", 19.0f}, {"IV", "VIIdim", 10.0f}, {"IV", "V", 21.0f}, {"V", "I", 94.0f}, {"V", "VIm", 4.0f},
    {"VIm", "I", 9.0f}, {"VIm", "IV", 14.0f}, {"VIm", "IIm", 52.0f}, {"VIm", "VIIdim", 4.0f}, {"VIm", "V", 21.0f},
    {"VIIdim", "I", 82.0f}, {"VIIdim", "V", 16.0f},
};

// The default minor start weights doubled (20, 2, 16 and 10 for 10, 1, 8 and 5), with one change
// of chord: V replaces Vm. The harmonic minor scale raises its seventh degree, which is the third
// of the chord on the fifth, so that chord is major.
constexpr BuiltinRule kEvrinHarmonicMinorScaleRulesStart[] = {
    {"", "Im", 20.0f}, {"", "IIdim", 2.0f}, {"", "IVm", 16.0f}, {"", "V", 10.0f},
};

// Doubled from the default minor closing rows as well, with V for Vm and VIIdim for VII. The
// diminished chord stands on the raised seventh of the harmonic minor, and as that is a degree of
// this scale it is written without a sharp; the pop minor set, counting from the natural minor,
// writes #VIIdim7 for that root.
constexpr BuiltinRule kEvrinHarmonicMinorScaleRulesEnd[] = {
    {"V", "", 20.0f}, {"IVm", "", 20.0f}, {"VIIdim", "", 8.0f},
};

// Each group comes close to 100: Im gives 9 + 20 + 18 + 12 + 41 = 100 and VI gives 14 + 54 + 8 +
// 19 = 95. IIdim has two ways on and takes V with 89 of its 96. III spreads over six successors,
// the widest choice in this set, with no row above 31.
constexpr BuiltinRule kEvrinHarmonicMinorScaleRulesTransitions[] = {
    {"Im", "VI", 9.0f}, {"Im", "IVm", 20.0f}, {"Im", "IIdim", 18.0f}, {"Im", "VIIdim", 12.0f}, {"Im", "V", 41.0f},
    {"IIdim", "V", 89.0f}, {"IIdim", "VIIdim", 7.0f}, {"III", "Im", 6.0f}, {"III", "VI", 31.0f},
    {"III", "IVm", 25.0f}, {"III", "IIdim", 6.0f}, {"III", "VIIdim", 13.0f}, {"III", "V", 19.0f},
    {"IVm", "Im", 22.0f}, {"IVm", "IIdim", 14.0f}, {"IVm", "VIIdim", 15.0f}, {"IVm", "V", 48.0f},
    {"V", "Im", 80.0f}, {"V", "VI", 10.0f}, {"V", "IVm", 6.0f}, {"VI", "IVm", 14.0f}, {"VI", "IIdim", 54.0f},
    {"VI", "VIIdim", 8.0f}, {"VI", "V", 19.0f}, {"VIIdim", "Im", 81.0f}, {"VIIdim", "V", 15.0f},
};

// The same four rows as the start of the harmonic minor set before it, total 48, kept in a
// separate array. An adjustment to one set does not reach the other.
constexpr BuiltinRule kTalvikHarmonicMinorScaleRulesStart[] = {
    {"", "Im", 20.0f}, {"", "IIdim", 2.0f}, {"", "IVm", 16.0f}, {"", "V", 10.0f},
};

// Equal to the closing rows of the previous harmonic minor set, total 48. V and IVm weigh 20 each
// and VIIdim 8, so V and IVm are level while Im cannot close at all.
constexpr BuiltinRule kTalvikHarmonicMinorScaleRulesEnd[] = {
    {"V", "", 20.0f}, {"IVm", "", 20.0f}, {"VIIdim", "", 8.0f},
};

// III has a single successor, IVm with 100, so its weight decides nothing: with one row, any
// positive figure leaves the same choice. The IVm group adds up to 43 + 10 + 9 + 39 = 101, one
// more than a true percentage could. Compared with the previous harmonic minor set, Im moves to V
// with 67 instead of 41, and V gains a row to VIIdim.
constexpr BuiltinRule kTalvikHarmonicMinorScaleRulesTransitions[] = {
    {"Im", "VI", 5.0f}, {"Im", "IVm", 8.0f}, {"Im", "IIdim", 9.0f}, {"Im", "VIIdim", 11.0f}, {"Im", "V", 67.0f},
    {"IIdim", "V", 71.0f}, {"IIdim", "VIIdim", 27.0f}, {"III", "IVm", 100.0f}, {"IVm", "Im", 43.0f},
    {"IVm", "IIdim", 10.0f}, {"IVm", "VIIdim", 9.0f}, {"IVm", "V", 39.0f}, {"V", "Im", 81.0f}, {"V", "VI", 8.0f},
    {"V", "IVm", 5.0f}, {"V", "VIIdim", 5.0f}, {"VI", "IVm", 19.0f}, {"VI", "IIdim", 58.0f},
    {"VI", "VIIdim", 13.0f}, {"VI", "V", 6.0f}, {"VIIdim", "Im", 74.0f}, {"VIIdim", "V", 25.0f},
};

// From this set on the weights are fractions with 1.0 as the highest, where the sets above use
// whole numbers. They still do not add up to 1: the total here is 3.46. A row copied from an
// earlier set needs rescaling first, since a weight of 10 would exceed this whole list. III and VI
// come with their seventh chords at equal weight, while IVm and Vm have no seventh version among
// the starts.
constexpr BuiltinRule kAeolianMinorScaleRulesV1Start[] = {
    {"", "Im", 1.0f}, {"", "Im7", 1.0f}, {"", "III", 0.1f}, {"", "IIImaj7", 0.1f}, {"", "IVm", 0.4f},
    {"", "Vm", 0.2f}, {"", "VI", 0.33f}, {"", "VImaj7", 0.33f},
};

// Im7 closes with 0.75, a little below Im at 1.0; where the other degrees list both a triad and a
// seventh, the two weigh the same. IIdim and IIm7b5 are absent, so a progression that reaches the
// second degree has to move on from there, and III may close while IIImaj7 may not. The total is
// 5.11.
constexpr BuiltinRule kAeolianMinorScaleRulesV1End[] = {
    {"Im", "", 1.0f}, {"Im7", "", 0.75f}, {"III", "", 0.5f}, {"IVm", "", 0.5f}, {"IVm7", "", 0.5f},
    {"Vm", "", 0.33f}, {"Vm7", "", 0.33f}, {"VI", "", 0.5f}, {"VImaj7", "", 0.5f}, {"VII", "", 0.1f},
    {"VII7", "", 0.1f},
};

constexpr BuiltinRule kAeolianMinorScaleRulesV1Transitions[] = {
    {"Im", "Im7", 0.5f}, {"Im", "IIdim", 0.2f}, {"Im", "IIm7b5", 0.2f}, {"Im", "III", 0.5f},
    {"Im", "IIImaj7", 0.5f}, {"Im", "IVm", 1.0f}, {"Im", "IVm7", 1.0f}, {"Im", "Vm", 0.33f}, {"Im", "Vm7", 0.33f},
    {"Im", "VI", 0.8f}, {"Im", "VImaj7", 0.8f}, {"Im", "VII", 0.5f}, {"Im", "VII7", 0.5f}, {"Im7", "Im", 0.5f},
    {"Im7", "IIdim", 0.2f}, {"Im7", "IIm7b5", 0.2f}, {"Im7", "III", 0.5f}, {"Im7", "IIImaj7", 0.5f},
    {"Im7", "IVm", 1.0f}, {"Im7", "IVm7", 1.0f}, {"Im7", "Vm7", 0.33f}, {"Im7", "VI", 0.33f},
    {"Im7", "VImaj7", 0.8f}, {"Im7", "VII", 0.8f}, {"Im7", "VII7", 0.5f}, {"IIdim", "Im", 1.0f},
    {"IIdim", "Im7", 1.0f}, {"IIdim", "IVm", 0.5f}, {"IIdim", "IVm7", 0.5f}, {"IIdim", "VII", 0.66f},
    {"IIdim", "VII7", 0.66f}, {"IIm7b5", "Im", 1.0f}, {"IIm7b5", "Im7", 1.0f}, {"IIm7b5", "IVm", 0.5f},
    {"IIm7b5", "IVm7", 0.5f}, {"IIm7b5", "VII", 0.66f}, {"IIm7b5", "VII7", 0.66f}, {"III", "Im", 0.8f},
    {"III", "Im7", 0.8f}, {"III", "IVm", 1.0f}, {"III", "IVm7", 1.0f}, {"III", "Vm", 0.33f}, {"III", "Vm7", 0.33f},
    {"III", "VI", 1.0f}, {"III", "VImaj7", 1.0f}, {"III", "VII", 0.33f}, {"III", "VII7", 0.33f},
    {"IIImaj7", "Im", 0.8f}, {"IIImaj7", "Im7", 0.8f}, {"IIImaj7", "IVm", 1.0f}, {"IIImaj7", "IVm7", 1.0f},
    {"IIImaj7", "Vm", 0.33f}, {"IIImaj7", "Vm7", 0.33f}, {"IIImaj7", "VI", 1.0f}, {"IIImaj7", "VImaj7", 1.0f},
    {"IIImaj7", "VII", 0.33f}, {"IIImaj7", "VII7", 0.33f}, {"IVm", "Im", 1.0f}, {"IVm", "Im7", 1.0f},
    {"IVm", "IIdim", 0.33f}, {"IVm", "IIm7b5", 0.33f}, {"IVm", "III", 0.33f}, {"IVm", "IIImaj7", 0.33f},
    {"IVm", "Vm", 0.8f}, {"IVm", "Vm7", 0.8f}, {"IVm", "VI", 0.66f}, {"IVm", "VImaj7", 0.66f},
    {"IVm", "VII", 0.33f}, {"IVm", "VII7", 0.33f}, {"IVm7", "Im", 1.0f}, {"IVm7", "Im7", 1.0f},
    {"IVm7", "IIdim", 0.33f}, {"IVm7", "IIm7b5", 0.33f}, {"IVm7", "III", 0.33f}, {"IVm7", "IIImaj7", 0.33f},
    {"IVm7", "Vm", 0.8f}, {"IVm7", "Vm7", 0.8f}, {"IVm7", "VI", 0.66f}, {"IVm7", "VImaj7", 0.66f},
    {"IVm7", "VII", 0.33f}, {"IVm7", "VII7", 0.33f}, {"Vm", "Im", 1.0f}, {"Vm", "Im7", 1.0f}, {"Vm", "IIdim", 0.2f},
    {"Vm", "IIm7b5", 0.2f}, {"Vm", "IIImaj7", 0.33f}, {"Vm", "IVm", 1.0f}, {"Vm", "IVm7", 1.0f}, {"Vm", "VI", 1.0f},
    {"Vm", "VImaj7", 1.0f}, {"Vm7", "Im", 1.0f}, {"Vm7", "Im7", 1.0f}, {"Vm7", "IIdim", 0.2f},
    {"Vm7", "IIm7b5", 0.2f}, {"Vm7", "IIImaj7", 0.33f}, {"Vm7", "IVm", 1.0f}, {"Vm7", "IVm7", 1.0f},
    {"Vm7", "VI", 1.0f}, {"Vm7", "VImaj7", 1.0f}, {"VI", "Im", 1.0f}, {"VI", "Im7", 1.0f}, {"VI", "IIdim", 0.2f},
    {"VI", "IIm7b5", 0.2f}, {"VI", "III", 0.2f}, {"VI", "IIImaj7", 0.2f}, {"VI", "IVm", 1.0f}, {"VI", "IVm7", 1.0f},
    {"VI", "Vm", 1.0f}, {"VI", "Vm7", 1.0f}, {"VI", "VII", 0.33f}, {"VI", "VII7", 0.33f}, {"VImaj7", "Im", 1.0f},
    {"VImaj7", "Im7", 1.0f}, {"VImaj7", "IIdim", 0.2f}, {"VImaj7", "IIm7b5", 0.2f}, {"VImaj7", "III", 0.2f},
    {"VImaj7", "IIImaj7", 0.2f}, {"VImaj7", "IVm", 1.0f}, {"VImaj7", "IVm7", 1.0f}, {"VImaj7", "Vm", 1.0f},
    {"VImaj7", "Vm7", 0.93f}, {"VImaj7", "VII", 0.33f}, {"VImaj7", "VII7", 0.33f}, {"VII", "Im", 1.0f},
    {"VII", "Im7", 1.0f}, {"VII", "IIdim", 0.2f}, {"VII", "IIm7b5", 0.2f}, {"VII", "IVm", 0.8f},
    {"VII", "IVm7", 0.8f}, {"VII", "Vm", 0.5f}, {"VII", "Vm7", 0.5f}, {"VII", "VI", 0.8f}, {"VII", "VImaj7", 0.8f},
    {"VII7", "Im", 1.0f}, {"VII7", "Im7", 1.0f}, {"VII7", "IIdim", 0.2f}, {"VII7", "IIm7b5", 0.2f},
    {"VII7", "IVm", 0.8f}, {"VII7", "IVm7", 0.8f}, {"VII7", "Vm", 0.5f}, {"VII7", "Vm7", 0.5f},
    {"VII7", "VI", 0.8f}, {"VII7", "VImaj7", 0.8f},
};

// Three degrees can open, each as triad and seventh with equal weight, for a total of 3.06. The
// second degree, IV and VII have no start row although transitions lead to all of them, so they
// appear from the second chord on at the earliest.
constexpr BuiltinRule kDorianScaleRulesV1Start[] = {
    {"", "Im", 1.0f}, {"", "Im7", 1.0f}, {"", "III", 0.2f}, {"", "IIImaj7", 0.2f}, {"", "Vm", 0.33f},
    {"", "Vm7", 0.33f},
};

// The seventh degree closes as VIImaj7 with 0.15, the smallest weight here, and has no closing row
// as plain VII. III and IIImaj7 can open a progression but not close one, and the diminished
// chords on the sixth degree do not close either. The total is 4.2.
constexpr BuiltinRule kDorianScaleRulesV1End[] = {
    {"Im", "", 1.0f}, {"Im7", "", 0.75f}, {"IIm", "", 0.5f}, {"IIm7", "", 0.5f}, {"IV", "", 0.4f},
    {"IV7", "", 0.4f}, {"Vm", "", 0.25f}, {"Vm7", "", 0.25f}, {"VIImaj7", "", 0.15f},
};

// IV is a major chord in this minor mode because the Dorian sixth is a semitone higher than in
// natural minor; for the same reason the sixth degree carries VIdim and VIm7b5. Direction matters:
// VII goes to IV with 1.0, but IV has no row back to VII. Triad and seventh targets share their
// weight with one exception, the step from Im or Im7 to the seventh degree, which is 0.66 for VII
// and 0.8 for VIImaj7. The two tonic chords also lead to each other with 0.5.
constexpr BuiltinRule kDorianScaleRulesV1Transitions[] = {
    {"Im", "Im7", 0.5f}, {"Im", "IIm", 1.0f}, {"Im", "IIm7", 1.0f}, {"Im", "III", 0.5f}, {"Im", "IIImaj7", 0.5f},
    {"Im", "IV", 1.0f}, {"Im", "IV7", 1.0f}, {"Im", "Vm", 0.8f}, {"Im", "Vm7", 0.8f}, {"Im", "VIdim", 0.33f},
    {"Im", "VIm7b5", 0.33f}, {"Im", "VII", 0.66f}, {"Im", "VIImaj7", 0.8f}, {"Im7", "Im", 0.5f},
    {"Im7", "IIm", 1.0f}, {"Im7", "IIm7", 1.0f}, {"Im7", "III", 0.5f}, {"Im7", "IIImaj7", 0.5f},
    {"Im7", "IV", 1.0f}, {"Im7", "IV7", 1.0f}, {"Im7", "Vm", 0.8f}, {"Im7", "Vm7", 0.8f}, {"Im7", "VIdim", 0.33f},
    {"Im7", "VIm7b5", 0.33f}, {"Im7", "VII", 0.66f}, {"Im7", "VIImaj7", 0.8f}, {"IIm", "Im", 1.0f},
    {"IIm", "Im7", 1.0f}, {"IIm", "III", 0.2f}, {"IIm", "IIImaj7", 0.2f}, {"IIm", "IV", 0.8f}, {"IIm", "IV7", 0.8f},
    {"IIm", "Vm", 0.5f}, {"IIm", "Vm7", 0.5f}, {"IIm", "VIdim", 0.33f}, {"IIm", "VIm7b5", 0.33f},
    {"IIm", "VII", 0.8f}, {"IIm", "VIImaj7", 0.8f}, {"IIm7", "Im", 1.0f}, {"IIm7", "Im7", 1.0f},
    {"IIm7", "III", 0.2f}, {"IIm7", "IIImaj7", 0.2f}, {"IIm7", "IV", 0.8f}, {"IIm7", "IV7", 0.8f},
    {"IIm7", "Vm", 0.5f}, {"IIm7", "Vm7", 0.5f}, {"IIm7", "VIdim", 0.33f}, {"IIm7", "VIm7b5", 0.33f},
    {"IIm7", "VII", 0.8f}, {"IIm7", "VIImaj7", 0.8f}, {"III", "Im", 1.0f}, {"III", "Im7", 1.0f},
    {"III", "IIm", 1.0f}, {"III", "IIm7", 1.0f}, {"III", "IV", 1.0f}, {"III", "IV7", 1.0f}, {"III", "Vm", 0.33f},
    {"III", "Vm7", 0.33f}, {"III", "VII", 0.33f}, {"III", "VIImaj7", 0.33f}, {"IIImaj7", "Im", 1.0f},
    {"IIImaj7", "Im7", 1.0f}, {"IIImaj7", "IIm", 1.0f}, {"IIImaj7", "IIm7", 1.0f}, {"IIImaj7", "IV", 1.0f},
    {"IIImaj7", "IV7", 1.0f}, {"IIImaj7", "Vm", 0.33f}, {"IIImaj7", "Vm7", 0.33f}, {"IIImaj7", "VII", 0.33f},
    {"IIImaj7", "VIImaj7", 0.33f}, {"IV", "Im", 1.0f}, {"IV", "Im7", 1.0f}, {"IV", "IIm", 1.0f},
    {"IV", "IIm7", 1.0f}, {"IV", "III", 0.33f}, {"IV", "IIImaj7", 0.33f}, {"IV", "Vm", 1.0f}, {"IV", "Vm7", 1.0f},
    {"IV", "VIdim", 0.5f}, {"IV", "VIm7b5", 0.5f}, {"IV7", "Im", 1.0f}, {"IV7", "Im7", 1.0f}, {"IV7", "IIm", 1.0f},
    {"IV7", "IIm7", 1.0f}, {"IV7", "III", 0.33f}, {"IV7", "IIImaj7", 0.33f}, {"IV7", "Vm", 1.0f},
    {"IV7", "Vm7", 1.0f}, {"IV7", "VIdim", 0.5f}, {"IV7", "VIm7b5", 0.5f}, {"Vm", "Im", 0.5f}, {"Vm", "Im7", 0.5f},
    {"Vm", "IIm", 1.0f}, {"Vm", "IIm7", 1.0f}, {"Vm", "III", 0.5f}, {"Vm", "IIImaj7", 0.5f}, {"Vm", "IV", 1.0f},
    {"Vm", "IV7", 1.0f}, {"Vm", "VIdim", 0.66f}, {"Vm", "VIm7b5", 0.66f}, {"Vm", "VII", 0.33f},
    {"Vm", "VIImaj7", 0.33f}, {"Vm7", "Im", 0.5f}, {"Vm7", "Im7", 0.5f}, {"Vm7", "IIm", 1.0f},
    {"Vm7", "IIm7", 1.0f}, {"Vm7", "III", 0.5f}, {"Vm7", "IIImaj7", 0.5f}, {"Vm7", "IV", 1.0f},
    {"Vm7", "IV7", 1.0f}, {"Vm7", "VIdim", 0.66f}, {"Vm7", "VIm7b5", 0.66f}, {"Vm7", "VII", 0.33f},
    {"Vm7", "VIImaj7", 0.33f}, {"VIdim", "Im", 1.0f}, {"VIdim", "Im7", 1.0f}, {"VIdim", "IIm", 1.0f},
    {"VIdim", "IIm7", 1.0f}, {"VIdim", "IV", 0.5f}, {"VIdim", "IV7", 0.5f}, {"VIdim", "Vm", 0.33f},
    {"VIdim", "Vm7", 0.33f}, {"VIm7b5", "Im", 1.0f}, {"VIm7b5", "Im7", 1.0f}, {"VIm7b5", "IIm", 1.0f},
    {"VIm7b5", "IIm7", 1.0f}, {"VIm7b5", "IV", 0.5f}, {"VIm7b5", "IV7", 0.5f}, {"VIm7b5", "Vm", 0.33f},
    {"VIm7b5", "Vm7", 0.33f}, {"VII", "Im", 1.0f}, {"VII", "Im7", 1.0f}, {"VII", "IIm", 1.0f},
    {"VII", "IIm7", 1.0f}, {"VII", "III", 0.33f}, {"VII", "IIImaj7", 0.33f}, {"VII", "IV", 1.0f},
    {"VII", "IV7", 1.0f}, {"VII", "Vm", 0.5f}, {"VII", "Vm7", 0.5f}, {"VII", "VIdim", 0.66f},
    {"VII", "VIm7b5", 0.66f}, {"VIImaj7", "Im", 1.0f}, {"VIImaj7", "Im7", 1.0f}, {"VIImaj7", "IIm", 1.0f},
    {"VIImaj7", "IIm7", 1.0f}, {"VIImaj7", "III", 0.33f}, {"VIImaj7", "IIImaj7", 0.33f}, {"VIImaj7", "IV", 1.0f},
    {"VIImaj7", "IV7", 1.0f}, {"VIImaj7", "Vm", 0.5f}, {"VIImaj7", "Vm7", 0.5f}, {"VIImaj7", "VIdim", 0.66f},
    {"VIImaj7", "VIm7b5", 0.66f},
};

constexpr BuiltinRule kLydianScaleRulesV1Start[] = {
    {"", "I", 1.0f}, {"", "Imaj7", 1.0f}, {"", "V", 0.33f}, {"", "Vmaj7", 0.33f},
};

// II is a major chord with a minor seventh, II7, because its third is the raised fourth of the
// mode. II and V close with equal weight, 0.5 in both forms, and the seventh degree with 0.25. The
// third, fourth and sixth degrees have no closing rows, so a progression that lands on one of them
// needs another step. The total is 4.25.
constexpr BuiltinRule kLydianScaleRulesV1End[] = {
    {"I", "", 1.0f}, {"Imaj7", "", 0.75f}, {"II", "", 0.5f}, {"II7", "", 0.5f}, {"V", "", 0.5f},
    {"Vmaj7", "", 0.5f}, {"VIIm", "", 0.25f}, {"VIIm7", "", 0.25f},
};

constexpr BuiltinRule kLydianScaleRulesV1Transitions[] = {
    {"I", "II", 1.0f}, {"I", "II7", 1.0f}, {"I", "IIIm", 0.33f}, {"I", "IIIm7", 0.33f}, {"I", "V", 0.66f},
    {"I", "Vmaj7", 1.0f}, {"I", "VIm", 0.33f}, {"I", "VIm7", 0.33f}, {"I", "VIIm", 1.0f}, {"I", "VIIm7", 1.0f},
    {"Imaj7", "II", 1.0f}, {"Imaj7", "II7", 1.0f}, {"Imaj7", "IIIm", 0.33f}, {"Imaj7", "IIIm7", 0.33f},
    {"Imaj7", "V", 0.66f}, {"Imaj7", "Vmaj7", 1.0f}, {"Imaj7", "VIm", 0.33f}, {"Imaj7", "VIm7", 0.33f},
    {"Imaj7", "VIIm", 1.0f}, {"Imaj7", "VIIm7", 1.0f}, {"II", "I", 1.0f}, {"II", "Imaj7", 1.0f},
    {"II", "IIIm", 0.5f}, {"II", "IIIm7", 0.5f}, {"II", "IVdim", 0.1f}, {"II", "IVm7b5", 0.1f}, {"II", "VIm", 0.2f},
    {"II", "VIm7", 0.2f}, {"II", "VIIm", 0.66f}, {"II", "VIIm7", 0.66f}, {"II7", "I", 1.0f}, {"II7", "Imaj7", 1.0f},
    {"II7", "IIIm", 0.5f}, {"II7", "IIIm7", 0.5f}, {"II7", "IVdim", 0.1f}, {"II7", "IVm7b5", 0.1f},
    {"II7", "VIm", 0.2f}, {"II7", "VIm7", 0.2f}, {"II7", "VIIm", 0.66f}, {"II7", "VIIm7", 0.66f},
    {"IIIm", "I", 0.66f}, {"IIIm", "Imaj7", 0.66f}, {"IIIm", "II", 1.0f}, {"IIIm", "II7", 1.0f},
    {"IIIm", "IVdim", 0.2f}, {"IIIm", "IVm7b5", 0.2f}, {"IIIm", "V", 1.0f}, {"IIIm", "Vmaj7", 1.0f},
    {"IIIm", "VIm", 0.33f}, {"IIIm", "VIm7", 0.33f}, {"IIIm", "VIIm", 1.0f}, {"IIIm", "VIIm7", 1.0f},
    {"IIIm7", "I", 0.66f}, {"IIIm7", "Imaj7", 0.66f}, {"IIIm7", "II", 1.0f}, {"IIIm7", "II7", 1.0f},
    {"IIIm7", "IVdim", 0.2f}, {"IIIm7", "IVm7b5", 0.2f}, {"IIIm7", "V", 1.0f}, {"IIIm7", "Vmaj7", 1.0f},
    {"IIIm7", "VIm", 0.33f}, {"IIIm7", "VIm7", 0.33f}, {"IIIm7", "VIIm", 1.0f}, {"IIIm7", "VIIm7", 1.0f},
    {"IVdim", "II", 1.0f}, {"IVdim", "II7", 1.0f}, {"IVdim", "IIIm", 0.5f}, {"IVdim", "IIIm7", 0.5f},
    {"IVm7b5", "II", 1.0f}, {"IVm7b5", "II7", 1.0f}, {"IVm7b5", "IIIm", 0.5f}, {"IVm7b5", "IIIm7", 0.5f},
    {"V", "I", 1.0f}, {"V", "Imaj7", 1.0f}, {"V", "II", 1.0f}, {"V", "II7", 1.0f}, {"V", "IIIm", 0.33f},
    {"V", "IIIm7", 0.33f}, {"V", "IVdim", 0.2f}, {"V", "IVm7b5", 0.2f}, {"V", "VIm", 0.5f}, {"V", "VIm7", 0.5f},
    {"V", "VIIm", 1.0f}, {"V", "VIIm7", 1.0f}, {"Vmaj7", "I", 1.0f}, {"Vmaj7", "Imaj7", 1.0f},
    {"Vmaj7", "II", 1.0f}, {"Vmaj7", "II7", 1.0f}, {"Vmaj7", "IIIm", 0.33f}, {"Vmaj7", "IIIm7", 0.33f},
    {"Vmaj7", "IVdim", 0.2f}, {"Vmaj7", "IVm7b5", 0.2f}, {"Vmaj7", "VIm", 0.5f}, {"Vmaj7", "VIm7", 0.5f},
    {"Vmaj7", "VIIm", 1.0f}, {"Vmaj7", "VIIm7", 1.0f}, {"VIm", "I", 1.0f}, {"VIm", "Imaj7", 1.0f},
    {"VIm", "II", 0.33f}, {"VIm", "II7", 0.33f}, {"VIm", "IIIm", 0.5f}, {"VIm", "IIIm7", 0.5f},
    {"VIm", "IVdim", 0.2f}, {"VIm", "IVm7b5", 0.2f}, {"VIm", "V", 1.0f}, {"VIm", "Vmaj7", 1.0f},
    {"VIm", "VIIm", 1.0f}, {"VIm", "VIIm7", 1.0f}, {"VIm7", "I", 1.0f}, {"VIm7", "Imaj7", 1.0f},
    {"VIm7", "II", 0.33f}, {"VIm7", "II7", 0.33f}, {"VIm7", "IIIm", 0.5f}, {"VIm7", "IIIm7", 0.5f},
    {"VIm7", "IVdim", 0.2f}, {"VIm7", "IVm7b5", 0.2f}, {"VIm7", "V", 1.0f}, {"VIm7", "Vmaj7", 1.0f},
    {"VIm7", "VIIm", 1.0f}, {"VIm7", "VIIm7", 1.0f}, {"VIIm", "I", 1.0f}, {"VIIm", "Imaj7", 1.0f},
    {"VIIm", "II", 1.0f}, {"VIIm", "II7", 1.0f}, {"VIIm", "IIIm", 0.66f}, {"VIIm", "IIIm7", 0.66f},
    {"VIIm", "V", 1.0f}, {"VIIm", "Vmaj7", 1.0f}, {"VIIm", "VIm", 0.33f}, {"VIIm", "VIm7", 0.33f},
    {"VIIm7", "I", 1.0f}, {"VIIm7", "Imaj7", 1.0f}, {"VIIm7", "II", 1.0f}, {"VIIm7", "II7", 1.0f},
    {"VIIm7", "IIIm", 0.66f}, {"VIIm7", "IIIm7", 0.66f}, {"VIIm7", "V", 1.0f}, {"VIIm7", "Vmaj7", 1.0f},
    {"VIIm7", "VIm", 0.33f}, {"VIIm7", "VIm7", 0.33f},
};

// The tonic seventh is I7, with the minor seventh that marks the mode, and the fifth degree is
// minor. Vm and Vm7 differ slightly, 0.38 against 0.37, so the two are separate settings and not
// copies of one figure. The total is 2.75.
constexpr BuiltinRule kMixolydianScaleRulesV1Start[] = {
    {"", "I", 1.0f}, {"", "I7", 1.0f}, {"", "Vm", 0.38f}, {"", "Vm7", 0.37f},
};

// I7 closes at the full 1.0, where the other four modal sets hold the tonic seventh chord at 0.75.
// The closing weight for IV and IVmaj7 is the lowest at 0.15, below VII and VIImaj7 with 0.33. The
// total is 3.96.
constexpr BuiltinRule kMixolydianScaleRulesV1End[] = {
    {"I", "", 1.0f}, {"I7", "", 1.0f}, {"IV", "", 0.15f}, {"IVmaj7", "", 0.15f}, {"Vm", "", 0.5f},
    {"Vm7", "", 0.5f}, {"VII", "", 0.33f}, {"VIImaj7", "", 0.33f},
};

constexpr BuiltinRule kMixolydianScaleRulesV1Transitions[] = {
    {"I", "IIm", 0.66f}, {"I", "IIm7", 0.66f}, {"I", "Vm", 1.0f}, {"I", "Vm7", 1.0f}, {"I", "VIm", 0.5f},
    {"I", "VIm7", 0.5f}, {"I", "VII", 1.0f}, {"I", "VIImaj7", 1.0f}, {"I7", "IIm", 0.66f}, {"I7", "IIm7", 0.66f},
    {"I7", "Vm", 1.0f}, {"I7", "Vm7", 1.0f}, {"I7", "VIm", 0.5f}, {"I7", "VIm7", 0.5f}, {"I7", "VII", 1.0f},
    {"I7", "VIImaj7", 1.0f}, {"IIm", "I", 1.0f}, {"IIm", "I7", 1.0f}, {"IIm", "IIIdim", 0.33f},
    {"IIm", "IIIm7b5", 0.33f}, {"IIm", "IV", 0.33f}, {"IIm", "IVmaj7", 0.33f}, {"IIm", "Vm", 1.0f},
    {"IIm", "Vm7", 1.0f}, {"IIm", "VIm", 0.33f}, {"IIm", "VIm7", 0.33f}, {"IIm", "VII", 1.0f},
    {"IIm", "VIImaj7", 1.0f}, {"IIm7", "I", 1.0f}, {"IIm7", "I7", 1.0f}, {"IIm7", "IIIdim", 0.33f},
    {"IIm7", "IIIm7b5", 0.33f}, {"IIm7", "IV", 0.33f}, {"IIm7", "IVmaj7", 0.33f}, {"IIm7", "Vm", 1.0f},
    {"IIm7", "Vm7", 1.0f}, {"IIm7", "VIm", 0.33f}, {"IIm7", "VIm7", 0.33f}, {"IIm7", "VII", 1.0f},
    {"IIm7", "VIImaj7", 1.0f}, {"IIIdim", "Vm", 0.66f}, {"IIIdim", "Vm7", 0.66f}, {"IIIm7b5", "Vm", 0.66f},
    {"IIIm7b5", "Vm7", 0.66f}, {"IV", "I", 1.0f}, {"IV", "I7", 1.0f}, {"IV", "IIm", 0.5f}, {"IV", "IIm7", 0.5f},
    {"IV", "IIIdim", 0.33f}, {"IV", "IIIm7b5", 0.33f}, {"IV", "Vm", 1.0f}, {"IV", "Vm7", 1.0f},
    {"IV", "VIm", 0.33f}, {"IV", "VIm7", 0.33f}, {"IV", "VII", 1.0f}, {"IV", "VIImaj7", 1.0f},
    {"IVmaj7", "I", 1.0f}, {"IVmaj7", "I7", 1.0f}, {"IVmaj7", "IIm", 0.5f}, {"IVmaj7", "IIm7", 0.5f},
    {"IVmaj7", "IIIdim", 0.33f}, {"IVmaj7", "IIIm7b5", 0.33f}, {"IVmaj7", "Vm", 1.0f}, {"IVmaj7", "Vm7", 1.0f},
    {"IVmaj7", "VIm", 0.33f}, {"IVmaj7", "VIm7", 0.33f}, {"IVmaj7", "VII", 1.0f}, {"IVmaj7", "VIImaj7", 1.0f},
    {"Vm", "I", 1.0f}, {"Vm", "I7", 1.0f}, {"Vm", "IIm", 0.5f}, {"Vm", "IIm7", 0.5f}, {"Vm", "IIIdim", 0.2f},
    {"Vm", "IIIm7b5", 0.2f}, {"Vm", "IV", 0.33f}, {"Vm", "IVmaj7", 0.33f}, {"Vm", "VIm", 0.66f},
    {"Vm", "VIm7", 0.66f}, {"Vm", "VII", 1.0f}, {"Vm", "VIImaj7", 1.0f}, {"Vm7", "I", 1.0f}, {"Vm7", "I7", 1.0f},
    {"Vm7", "IIm", 0.5f}, {"Vm7", "IIm7", 0.5f}, {"Vm7", "IIIdim", 0.2f}, {"Vm7", "IIIm7b5", 0.2f},
    {"Vm7", "IV", 0.33f}, {"Vm7", "IVmaj7", 0.33f}, {"Vm7", "VIm", 0.66f}, {"Vm7", "VIm7", 0.66f},
    {"Vm7", "VII", 1.0f}, {"Vm7", "VIImaj7", 1.0f}, {"VIm", "I", 0.33f}, {"VIm", "I7", 0.33f},
    {"VIm", "IIm", 0.33f}, {"VIm", "IIm7", 0.33f}, {"VIm", "IV", 0.2f}, {"VIm", "IVmaj7", 0.2f},
    {"VIm", "Vm", 1.0f}, {"VIm", "Vm7", 1.0f}, {"VIm", "VII", 1.0f}, {"VIm", "VIImaj7", 1.0f}, {"VIm7", "I", 0.33f},
    {"VIm7", "I7", 0.33f}, {"VIm7", "IIm", 0.33f}, {"VIm7", "IIm7", 0.33f}, {"VIm7", "IV", 0.2f},
    {"VIm7", "IVmaj7", 0.2f}, {"VIm7", "Vm", 1.0f}, {"VIm7", "Vm7", 1.0f}, {"VIm7", "VII", 1.0f},
    {"VIm7", "VIImaj7", 1.0f}, {"VII", "I", 1.0f}, {"VII", "I7", 1.0f}, {"VII", "IIm", 0.2f}, {"VII", "IIm7", 0.2f},
    {"VII", "IV", 0.5f}, {"VII", "IVmaj7", 0.5f}, {"VII", "Vm", 0.5f}, {"VII", "Vm7", 0.5f}, {"VII", "VIm", 0.33f},
    {"VII", "VIm7", 0.33f}, {"VIImaj7", "I", 1.0f}, {"VIImaj7", "I7", 1.0f}, {"VIImaj7", "IIm", 0.2f},
    {"VIImaj7", "IIm7", 0.2f}, {"VIImaj7", "IV", 0.5f}, {"VIImaj7", "IVmaj7", 0.5f}, {"VIImaj7", "Vm", 0.5f},
    {"VIImaj7", "Vm7", 0.5f}, {"VIImaj7", "VIm", 0.33f}, {"VIImaj7", "VIm7", 0.33f},
};

// The tonic is the sole opening degree, as Im or Im7 with equal weight, which makes this the
// shortest list of all. Every other chord of the set is reached by a transition.
constexpr BuiltinRule kPhrygianScaleRulesV1Start[] = {
    {"", "Im", 1.0f}, {"", "Im7", 1.0f},
};

// Besides the tonic, the closing chords are the neighbours on either side of it: II a semitone
// above and VIIm a whole tone below, each at 0.5 in triad and seventh form. The third to sixth
// degrees never close. The total is 3.75.
constexpr BuiltinRule kPhrygianScaleRulesV1End[] = {
    {"Im", "", 1.0f}, {"Im7", "", 0.75f}, {"II", "", 0.5f}, {"IImaj7", "", 0.5f}, {"VIIm", "", 0.5f},
    {"VIIm7", "", 0.5f},
};

// II is the major chord a semitone above the tonic, written without a flat sign because numerals
// count the degrees of the mode; the borrowed chord list calls it bII. Each row into II or IImaj7
// from another degree weighs 1.0, and so does each row into VIIm or VIIm7, which makes these two
// the main stations of the set. VI is entered from Im, II and IVm and their sevenths, but not from
// III, Vdim or VIIm. The rows into the fourth degree from II are uneven: 0.72 and 0.77 from the
// triad, 0.72 and 0.73 from IImaj7.
constexpr BuiltinRule kPhrygianScaleRulesV1Transitions[] = {
    {"Im", "II", 1.0f}, {"Im", "IImaj7", 1.0f}, {"Im", "III", 0.5f}, {"Im", "III7", 0.5f}, {"Im", "IVm", 0.33f},
    {"Im", "IVm7", 0.33f}, {"Im", "Vdim", 0.5f}, {"Im", "Vm7b5", 0.5f}, {"Im", "VI", 0.33f},
    {"Im", "VImaj7", 0.33f}, {"Im", "VIIm", 1.0f}, {"Im", "VIIm7", 1.0f}, {"Im7", "II", 1.0f},
    {"Im7", "IImaj7", 1.0f}, {"Im7", "III", 0.5f}, {"Im7", "III7", 0.5f}, {"Im7", "IVm", 0.33f},
    {"Im7", "IVm7", 0.33f}, {"Im7", "Vdim", 0.5f}, {"Im7", "Vm7b5", 0.5f}, {"Im7", "VI", 0.33f},
    {"Im7", "VImaj7", 0.33f}, {"Im7", "VIIm", 1.0f}, {"Im7", "VIIm7", 1.0f}, {"II", "Im", 1.0f},
    {"II", "Im7", 1.0f}, {"II", "III", 0.33f}, {"II", "III7", 0.33f}, {"II", "IVm", 0.72f}, {"II", "IVm7", 0.77f},
    {"II", "Vdim", 0.5f}, {"II", "Vm7b5", 0.5f}, {"II", "VI", 0.33f}, {"II", "VImaj7", 0.33f}, {"II", "VIIm", 1.0f},
    {"II", "VIIm7", 1.0f}, {"IImaj7", "Im", 1.0f}, {"IImaj7", "Im7", 1.0f}, {"IImaj7", "III", 0.33f},
    {"IImaj7", "III7", 0.33f}, {"IImaj7", "IVm", 0.72f}, {"IImaj7", "IVm7", 0.73f}, {"IImaj7", "Vdim", 0.5f},
    {"IImaj7", "Vm7b5", 0.5f}, {"IImaj7", "VI", 0.33f}, {"IImaj7", "VImaj7", 0.33f}, {"IImaj7", "VIIm", 1.0f},
    {"IImaj7", "VIIm7", 1.0f}, {"III", "Im", 0.33f}, {"III", "Im7", 0.33f}, {"III", "II", 1.0f},
    {"III", "IImaj7", 1.0f}, {"III", "IVm", 0.2f}, {"III", "IVm7", 0.2f}, {"III", "Vdim", 0.66f},
    {"III", "Vm7b5", 0.66f}, {"III", "VIIm", 1.0f}, {"III", "VIIm7", 1.0f}, {"III7", "Im", 0.33f},
    {"III7", "Im7", 0.33f}, {"III7", "II", 1.0f}, {"III7", "IImaj7", 1.0f}, {"III7", "IVm", 0.2f},
    {"III7", "IVm7", 0.2f}, {"III7", "Vdim", 0.66f}, {"III7", "Vm7b5", 0.66f}, {"III7", "VIIm", 1.0f},
    {"III7", "VIIm7", 1.0f}, {"IVm", "Im", 1.0f}, {"IVm", "Im7", 1.0f}, {"IVm", "II", 1.0f},
    {"IVm", "IImaj7", 1.0f}, {"IVm", "III", 0.33f}, {"IVm", "III7", 0.33f}, {"IVm", "Vdim", 0.5f},
    {"IVm", "Vm7b5", 0.5f}, {"IVm", "VI", 0.33f}, {"IVm", "VImaj7", 0.33f}, {"IVm", "VIIm", 1.0f},
    {"IVm", "VIIm7", 1.0f}, {"IVm7", "Im", 1.0f}, {"IVm7", "Im7", 1.0f}, {"IVm7", "II", 1.0f},
    {"IVm7", "IImaj7", 1.0f}, {"IVm7", "III", 0.33f}, {"IVm7", "III7", 0.33f}, {"IVm7", "Vdim", 0.5f},
    {"IVm7", "Vm7b5", 0.5f}, {"IVm7", "VI", 0.33f}, {"IVm7", "VImaj7", 0.33f}, {"IVm7", "VIIm", 1.0f},
    {"IVm7", "VIIm7", 1.0f}, {"Vdim", "Im", 1.0f}, {"Vdim", "Im7", 1.0f}, {"Vdim", "II", 1.0f},
    {"Vdim", "IImaj7", 1.0f}, {"Vdim", "III", 0.33f}, {"Vdim", "III7", 0.33f}, {"Vdim", "IVm", 0.5f},
    {"Vdim", "IVm7", 0.5f}, {"Vdim", "VIIm", 1.0f}, {"Vdim", "VIIm7", 1.0f}, {"Vm7b5", "Im", 1.0f},
    {"Vm7b5", "Im7", 1.0f}, {"Vm7b5", "II", 1.0f}, {"Vm7b5", "IImaj7", 1.0f}, {"Vm7b5", "III", 0.33f},
    {"Vm7b5", "III7", 0.33f}, {"Vm7b5", "IVm", 0.5f}, {"Vm7b5", "IVm7", 0.5f}, {"Vm7b5", "VIIm", 1.0f},
    {"Vm7b5", "VIIm7", 1.0f}, {"VI", "Im", 1.0f}, {"VI", "Im7", 1.0f}, {"VI", "II", 1.0f}, {"VI", "IImaj7", 1.0f},
    {"VI", "III", 0.33f}, {"VI", "III7", 0.33f}, {"VI", "IVm", 0.2f}, {"VI", "IVm7", 0.2f}, {"VI", "Vdim", 0.5f},
    {"VI", "Vm7b5", 0.5f}, {"VI", "VIIm", 1.0f}, {"VI", "VIIm7", 1.0f}, {"VImaj7", "Im", 1.0f},
    {"VImaj7", "Im7", 1.0f}, {"VImaj7", "II", 1.0f}, {"VImaj7", "IImaj7", 1.0f}, {"VImaj7", "III", 0.33f},
    {"VImaj7", "III7", 0.33f}, {"VImaj7", "IVm", 0.2f}, {"VImaj7", "IVm7", 0.2f}, {"VImaj7", "Vdim", 0.5f},
    {"VImaj7", "Vm7b5", 0.5f}, {"VImaj7", "VIIm", 1.0f}, {"VImaj7", "VIIm7", 1.0f}, {"VIIm", "Im", 1.0f},
    {"VIIm", "Im7", 1.0f}, {"VIIm", "II", 1.0f}, {"VIIm", "IImaj7", 1.0f}, {"VIIm", "III", 0.33f},
    {"VIIm", "III7", 0.33f}, {"VIIm", "IVm", 0.5f}, {"VIIm", "IVm7", 0.5f}, {"VIIm", "Vdim", 0.2f},
    {"VIIm", "Vm7b5", 0.2f}, {"VIIm7", "Im", 1.0f}, {"VIIm7", "Im7", 1.0f}, {"VIIm7", "II", 1.0f},
    {"VIIm7", "IImaj7", 1.0f}, {"VIIm7", "III", 0.33f}, {"VIIm7", "III7", 0.33f}, {"VIIm7", "IVm", 0.5f},
    {"VIIm7", "IVm7", 0.5f}, {"VIIm7", "Vdim", 0.2f}, {"VIIm7", "Vm7b5", 0.2f},
};

} // namespace

// Ties each set's name to its three arrays, in the order start, end, transitions, each followed by
// its number of rows. The numbers are written out by hand-sized literals that the compiler does
// not compare with the arrays: one too small hides the last rows, one too large lets a reader run
// past the end. A pointer paired with the wrong array would compile as well. More entries than
// kBuiltinRuleSetCount fail to compile, while fewer leave zeroed entries at the end. The closing
// flag is true for the first eight sets and false for the five modal ones.
const BuiltinRuleSetTable kBuiltinRuleSetTables[kBuiltinRuleSetCount] = {
    {"Default Major Scale Rules",
        kDefaultMajorScaleRulesStart, 8,
        kDefaultMajorScaleRulesEnd, 5,
        kDefaultMajorScaleRulesTransitions, 50, true},
    {"Default Minor Scale Rules",
        kDefaultMinorScaleRulesStart, 4,
        kDefaultMinorScaleRulesEnd, 3,
        kDefaultMinorScaleRulesTransitions, 20, true},
    {"Pop Major Scale Rules",
        kPopMajorScaleRulesStart, 12,
        kPopMajorScaleRulesEnd, 25,
        kPopMajorScaleRulesTransitions, 167, true},
    {"Pop Minor Scale Rules",
        kPopMinorScaleRulesStart, 8,
        kPopMinorScaleRulesEnd, 19,
        kPopMinorScaleRulesTransitions, 128, true},
    {"Evrin Major Scale Rules",
        kEvrinMajorScaleRulesStart, 6,
        kEvrinMajorScaleRulesEnd, 5,
        kEvrinMajorScaleRulesTransitions, 25, true},
    {"Talvik Major Scale Rules",
        kTalvikMajorScaleRulesStart, 6,
        kTalvikMajorScaleRulesEnd, 5,
        kTalvikMajorScaleRulesTransitions, 22, true},
    {"Evrin Harmonic Minor Scale Rules",
        kEvrinHarmonicMinorScaleRulesStart, 4,
        kEvrinHarmonicMinorScaleRulesEnd, 3,
        kEvrinHarmonicMinorScaleRulesTransitions, 26, true},
    {"Talvik Harmonic Minor Scale Rules",
        kTalvikHarmonicMinorScaleRulesStart, 4,
        kTalvikHarmonicMinorScaleRulesEnd, 3,
        kTalvikHarmonicMinorScaleRulesTransitions, 22, true},
    {"Aeolian Minor Scale Rules v1",
        kAeolianMinorScaleRulesV1Start, 8,
        kAeolianMinorScaleRulesV1End, 11,
        kAeolianMinorScaleRulesV1Transitions, 143, false},
    {"Dorian Scale Rules v1",
        kDorianScaleRulesV1Start, 6,
        kDorianScaleRulesV1End, 9,
        kDorianScaleRulesV1Transitions, 154, false},
    {"Lydian Scale Rules v1",
        kLydianScaleRulesV1Start, 4,
        kLydianScaleRulesV1End, 8,
        kLydianScaleRulesV1Transitions, 140, false},
    {"Mixolydian Scale Rules v1",
        kMixolydianScaleRulesV1Start, 4,
        kMixolydianScaleRulesV1End, 8,
        kMixolydianScaleRulesV1Transitions, 132, false},
    {"Phrygian Scale Rules v1",
        kPhrygianScaleRulesV1Start, 2,
        kPhrygianScaleRulesV1End, 6,
        kPhrygianScaleRulesV1Transitions, 156, false},
};
