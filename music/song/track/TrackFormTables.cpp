// The built-in forms, written as letters (A the first pool phrase) and turned into count-prefixed
// byte lists when compiled.
#include <cstddef>

#include "music/song/track/TrackForms.h"

namespace {

// Holds the ready-made forms as constant byte lists, grouped by the number of phrases they use.
// Each form is a count byte followed by phrase indices, and each group ends with a null pointer.
// GetBuiltInForms picks the group for a pool size and counts its entries; chooseForm then picks
// one and copies its indices. The data is static, so the returned pointers stay valid and must not
// be freed.
template <size_t N>
struct FormBytes {
    // N includes the literal's closing zero, which leaves exactly one byte for the count besides
    // the letters.
    uint8 bytes[N];

    // "AABA" has N = 5 and becomes 4, 0, 0, 1, 0. Letters must be capitals from A on, since the
    // index is the distance from 'A'.
    consteval FormBytes(const char (&letters)[N]) : bytes{}
    {
        bytes[0] = uint8(N - 1);
        for (size_t i = 0; i + 1 < N; ++i)
            bytes[i + 1] = uint8(letters[i] - 'A');
    }
};

constexpr FormBytes kA{"A"};
// The filler wraps round at a form's end, so a single A repeats the one phrase through the line.
constexpr const uint8* kFormsOf1[] = {kA.bytes, nullptr};

constexpr FormBytes kAB{"AB"};
constexpr FormBytes kAAAB{"AAAB"};
constexpr FormBytes kAABA{"AABA"};
constexpr FormBytes kAABB{"AABB"};
constexpr FormBytes kABAA{"ABAA"};
constexpr FormBytes kABBA{"ABBA"};
constexpr FormBytes kABBB{"ABBB"};
constexpr FormBytes kAAB{"AAB"};
constexpr FormBytes kABA{"ABA"};
constexpr FormBytes kABB{"ABB"};
// A form is chosen by its position here: 0 is AB, 7 is AAB. Reordering or inserting entries
// changes what an existing form index plays.
constexpr const uint8* kFormsOf2[] = {kAB.bytes, kAAAB.bytes, kAABA.bytes, kAABB.bytes, kABAA.bytes, kABBA.bytes,
    kABBB.bytes, kAAB.bytes, kABA.bytes, kABB.bytes, nullptr};

constexpr FormBytes kABCA{"ABCA"};
constexpr FormBytes kABCB{"ABCB"};
constexpr FormBytes kABCC{"ABCC"};
constexpr FormBytes kABAC{"ABAC"};
constexpr FormBytes kABBC{"ABBC"};
constexpr FormBytes kAABC{"AABC"};
constexpr FormBytes kABC{"ABC"};
constexpr FormBytes kAABACA{"AABACA"};
constexpr FormBytes kABACAB{"ABACAB"};
constexpr FormBytes kABCCBA{"ABCCBA"};
constexpr FormBytes kABCBAB{"ABCBAB"};
// No form uses a letter beyond its group's size, here C; a higher one would be pulled back to the
// last pool phrase by the filler. An index past the end is clamped by chooseForm, so 15 selects
// ABCBAB.
constexpr const uint8* kFormsOf3[] = {kABCA.bytes, kABCB.bytes, kABCC.bytes, kABAC.bytes, kABBC.bytes, kAABC.bytes,
    kABC.bytes, kAABACA.bytes, kABACAB.bytes, kABCCBA.bytes, kABCBAB.bytes, nullptr};

constexpr FormBytes kABCD{"ABCD"};
constexpr FormBytes kABACAD{"ABACAD"};
constexpr FormBytes kABABCD{"ABABCD"};
constexpr FormBytes kAABBCD{"AABBCD"};
constexpr FormBytes kAABBCCDD{"AABBCCDD"};
constexpr FormBytes kAABACADA{"AABACADA"};
constexpr FormBytes kABCDCB{"ABCDCB"};
constexpr FormBytes kABCDCBA{"ABCDCBA"};
constexpr FormBytes kABCDDCBA{"ABCDDCBA"};
constexpr FormBytes kABBACCADD{"ABBACCADD"};
constexpr FormBytes kAABAACAAD{"AABAACAAD"};
constexpr const uint8* kFormsOf4[] = {kABCD.bytes, kABACAD.bytes, kABABCD.bytes, kAABBCD.bytes, kAABBCCDD.bytes,
    kAABACADA.bytes, kABCDCB.bytes, kABCDCBA.bytes, kABCDDCBA.bytes, kABBACCADD.bytes, kAABAACAAD.bytes, nullptr};

constexpr FormBytes kABCDE{"ABCDE"};
constexpr FormBytes kABACADAE{"ABACADAE"};
constexpr FormBytes kABACDCED{"ABACDCED"};
constexpr FormBytes kABCDED{"ABCDED"};
constexpr FormBytes kABCDEDCBA{"ABCDEDCBA"};
constexpr const uint8* kFormsOf5[] = {
    kABCDE.bytes, kABACADAE.bytes, kABACDCED.bytes, kABCDED.bytes, kABCDEDCBA.bytes, nullptr};

// Groups six to eight share one layout: 0 runs straight through, 1 returns to A between the
// others, and 3 mirrors itself. In the group of five the mirror is at 4.
constexpr FormBytes kABCDEF{"ABCDEF"};
constexpr FormBytes kABACADAEAF{"ABACADAEAF"};
constexpr FormBytes kABACDCEFE{"ABACDCEFE"};
constexpr FormBytes kABCDEFEDCBA{"ABCDEFEDCBA"};
constexpr const uint8* kFormsOf6[] = {kABCDEF.bytes, kABACADAEAF.bytes, kABACDCEFE.bytes, kABCDEFEDCBA.bytes, nullptr};

constexpr FormBytes kABCDEFG{"ABCDEFG"};
constexpr FormBytes kABACADAEAFAG{"ABACADAEAFAG"};
constexpr FormBytes kABACDCEFEFGF{"ABACDCEFEFGF"};
constexpr FormBytes kABCDEFGFEDCBA{"ABCDEFGFEDCBA"};
constexpr const uint8* kFormsOf7[] = {
    kABCDEFG.bytes, kABACADAEAFAG.bytes, kABACDCEFEFGF.bytes, kABCDEFGFEDCBA.bytes, nullptr};

constexpr FormBytes kABCDEFGH{"ABCDEFGH"};
constexpr FormBytes kABACADAEAFAGAH{"ABACADAEAFAGAH"};
constexpr FormBytes kABACDCEFEGHG{"ABACDCEFEGHG"};
constexpr FormBytes kABCDEFGHGFEDCBA{"ABCDEFGHGFEDCBA"};
constexpr const uint8* kFormsOf8[] = {
    kABCDEFGH.bytes, kABACADAEAFAGAH.bytes, kABACDCEFEGHG.bytes, kABCDEFGHGFEDCBA.bytes, nullptr};

// Entry i serves pools of i + 1 phrases. The limit of 8 in GetBuiltInForms has to match the number
// of groups.
constexpr const uint8* const* kFormLists[] = {
    kFormsOf1, kFormsOf2, kFormsOf3, kFormsOf4, kFormsOf5, kFormsOf6, kFormsOf7, kFormsOf8};

} // namespace

const uint8* const* GetBuiltInForms(int32 poolSize, int32* count)
{
    // Cleared first, so a pool of more than 8 reports no forms along with the null result, and
    // chooseForm falls back to pool order.
    if (count != nullptr)
        *count = 0;
    if (poolSize > 8)
        return nullptr;
    // A size below 1 gets the group for one phrase instead of a negative index.
    const uint8* const* forms = kFormLists[poolSize < 1 ? 0 : poolSize - 1];
    if (count != nullptr) {
        // The closing null is not counted: a pool of 6 gives 4.
        while (forms[*count] != nullptr)
            ++*count;
    }
    return forms;
}
