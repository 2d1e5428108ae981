// What a generator's or variation's apply function works on: one placed phrase, or, when a
// track applies its own controllers, a range request over the track's phrases. The target
// says which it is; nothing is read as the other kind.
#pragma once

#include <functional>

#include "core/TList.h"
#include "core/Types.h"

class HarmonyContext;
class PhraseController;
class PhraseInstance;
class Track;

// A track-level application: the track's phrases (sorted by position), the track, and the
// tick range [from, to) to work on. Not owned by the request.
struct PhraseRangeRequest {
    TList<PhraseInstance*>* phrases = nullptr;
    Track* track = nullptr;
    int32 from = 0;
    int32 to = 0;
};

class PhraseApplyTarget {
public:
    PhraseApplyTarget(PhraseInstance* instance) : fInstance(instance) {}
    PhraseApplyTarget(PhraseRangeRequest* request) : fRange(request) {}

    bool IsRange() const { return fRange != nullptr; }
    // Null for a range request.
    PhraseInstance* Instance() const { return fInstance; }
    // Null for a phrase.
    PhraseRangeRequest* Range() const { return fRange; }

private:
    PhraseInstance* fInstance = nullptr;
    PhraseRangeRequest* fRange = nullptr;
};

// The body of a generator or variation. The harmony context may be null where the caller has
// none.
using PhraseApplyFunction = void (*)(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony);

// Hands `visit` the phrases of the request that reach into its range, in list order: the walk
// stops at the first phrase whose earliest note (its position plus GetEarliestStart) lies at
// or after `to`, and passes over those whose end (position plus GetCachedLength) lies before
// `from`. Every range application goes through here.
void VisitPhrasesInRange(const PhraseRangeRequest& request, const std::function<void(PhraseInstance*)>& visit);
