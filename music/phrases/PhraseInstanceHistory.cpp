// PhraseInstance: the past states of its definition, each a full copy with the generator and
// the rhythm generator, so that the user can step back to an earlier generation.
#include "music/phrases/PhraseInstance.h"

namespace {

// Keeps a list of definition copies and an index to the current one, both guarded by a recursive
// lock so that locked methods can call each other. Appending moves the index to the new last
// entry, and the other methods replace, update, restore or delete the entry at the index. An index
// outside the list means that there is no current entry.
PhraseDef* copyOfDefinition(const PhraseDef& definition)
{
    auto* copy = new PhraseDef;
    copy->CopyFrom(definition, true);
    return copy;
}

} // namespace

// Takes no lock itself, so callers hold historyLock. The pointer is to the stored entry, not a
// copy.
PhraseDef* PhraseInstance::currentHistoryEntry() const
{
    if (historyIndex < 0 || historyIndex >= history.Count())
        return nullptr;
    return history.ItemAt(historyIndex);
}

void PhraseInstance::AppendDefinitionToHistory()
{
    {
        std::lock_guard<std::recursive_mutex> locker(historyLock);
        history.Add(copyOfDefinition(def));
        historyIndex = history.Count() - 1;
    }
    TrimDefinitionHistory(kHistoryLimit);
}

void PhraseInstance::SaveDefinitionToHistory()
{
    {
        std::lock_guard<std::recursive_mutex> locker(historyLock);
        if (currentHistoryEntry() != nullptr) {
            const PhraseDef* replaced = history.ItemAt(historyIndex);
            history.ReplaceItem(historyIndex, copyOfDefinition(def));
            delete replaced;
            return;
        }
    }
    AppendDefinitionToHistory();
}

// Unlike SaveDefinitionToHistory, this does nothing when there is no current entry.
void PhraseInstance::StoreDefinitionInHistory()
{
    std::lock_guard<std::recursive_mutex> locker(historyLock);
    if (PhraseDef* entry = currentHistoryEntry())
        entry->CopyFrom(def, true);
}

void PhraseInstance::RestoreDefinitionFromHistory()
{
    std::lock_guard<std::recursive_mutex> locker(historyLock);
    if (const PhraseDef* entry = currentHistoryEntry())
        def.CopyFrom(*entry, true);
}

void PhraseInstance::DeleteCurrentHistoryEntry()
{
    std::lock_guard<std::recursive_mutex> locker(historyLock);
    if (currentHistoryEntry() == nullptr)
        return;
    history.RemoveItemAt(historyIndex);
    // The index now names the following entry, or the new last one if the end was removed;
    // emptying the list gives -1.
    if (historyIndex >= history.Count())
        historyIndex = history.Count() - 1;
}

// A negative maximum means no limit. The oldest entries go first but the current one is never
// removed, so more than maximum may remain: 5 entries at index 1 with a maximum of 3 end as 4 at
// index 0.
void PhraseInstance::TrimDefinitionHistory(int32 maximum)
{
    if (maximum < 0)
        return;
    if (maximum == 0) {
        ClearDefinitionHistory();
        return;
    }
    std::lock_guard<std::recursive_mutex> locker(historyLock);
    while (history.Count() > maximum && historyIndex > 0) {
        history.RemoveItemAt(0);
        --historyIndex;
    }
}

void PhraseInstance::ClearDefinitionHistory()
{
    std::lock_guard<std::recursive_mutex> locker(historyLock);
    history.MakeEmpty();
    historyIndex = 0;
}
