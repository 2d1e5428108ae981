// The walk over the phrases of a range request.
#include "music/phrases/PhraseApplyTarget.h"

#include "music/phrases/PhraseInstance.h"

// Walks the request's phrases once; stopping early relies on their order by position, and a null
// list visits nothing.
void VisitPhrasesInRange(const PhraseRangeRequest& request, const std::function<void(PhraseInstance*)>& visit)
{
    if (request.phrases == nullptr)
        return;
    for (PhraseInstance* phrase : *request.phrases) {
        const int64 position = phrase->GetPosition();
        if (position + phrase->GetEarliestStart() >= request.to)
            break;
        // A phrase ending exactly at `from` is still visited.
        if (position + phrase->GetCachedLength() >= request.from)
            visit(phrase);
    }
}
