// PreferenceCollectionItem: the description of one setting (name, label, help text, the
// variable that holds it, its kind and limits, an optional change handler) from which a
// settings page can generate the control that edits it. Each item joins a collection: its
// owner's, kept under the owner's data item "PreferenceCollection", or the process-wide one.
#pragma once

#include <functional>
#include <vector>

#include "core/PArchivable.h"
#include "core/PString.h"
#include "core/TList.h"

class PreferenceCollectionItem;
class UIElement;

// One choice of a choice list. A null text ends the list; a text beginning with ':' ends it
// too and gives the rest of it as the item's help text.
struct PreferenceChoice {
    const char* text;
    int32 value;
};
using PreferenceChoices = std::vector<PreferenceChoice>;

// The items of one owner (or of the process). It does not own them: an item leaves its
// collection when it is destroyed, and a collection that goes first lets its items go.
class PreferenceCollection : public PArchivable {
public:
    PreferenceCollection();
    ~PreferenceCollection() override;
    PreferenceCollection(const PreferenceCollection&) = delete;
    PreferenceCollection& operator=(const PreferenceCollection&) = delete;

    int32 CountItems() const { return fItems.Count(); }
    PreferenceCollectionItem* ItemAt(int32 index) const { return fItems.ItemAt(index); }

    // The owner's collection, made and hung off its data items on first use (freed with
    // the owner); null gives the process-wide collection.
    static PreferenceCollection* Of(PArchivable* owner);

private:
    friend class PreferenceCollectionItem;
    TList<PreferenceCollectionItem*> fItems; // not owned
    PArchivable* fSelf;                      // the owner's adopted pointer to this collection
};

// No lock: items are made, used and destroyed on one thread, as their owner is.
class PreferenceCollectionItem {
public:
    using ChangeHandler = std::function<void(int32 value)>;
    enum Kind : int32 {
        kOnOff = 0,
        kRange = 1,
        kChoice = 2,
        kFloatRange = 3,
        kBits = 4,
        kFormattedRange = 5,
        kText = 6,
        kByteChoice = 7,
    };

    // Kind 0: an int variable holding 0 or 1.
    PreferenceCollectionItem(PArchivable* owner, int32* variable, const char* name,
        const char* label, const char* helpText);
    PreferenceCollectionItem(PArchivable* owner, int32* variable, const char* name,
        const char* label, ChangeHandler handler, const char* helpText);
    // Kind 1: an integer in a range.
    PreferenceCollectionItem(PArchivable* owner, int32* variable, const char* name,
        const char* label, int32 minimum, int32 maximum, const char* helpText);
    PreferenceCollectionItem(PArchivable* owner, int32* variable, const char* name,
        const char* label, ChangeHandler handler, int32 minimum, int32 maximum,
        const char* helpText);
    // Kind 2: one of the choices.
    PreferenceCollectionItem(PArchivable* owner, int32* variable, const char* name,
        const char* label, const PreferenceChoices& choices);
    PreferenceCollectionItem(PArchivable* owner, int32* variable, const char* name,
        const char* label, ChangeHandler handler, const PreferenceChoices& choices);
    // Kind 3: a float in a range, shown in the format.
    PreferenceCollectionItem(PArchivable* owner, float* variable, const char* name,
        const char* label, const char* format, float minimum, float maximum,
        const char* helpText);
    PreferenceCollectionItem(PArchivable* owner, float* variable, const char* name,
        const char* label, ChangeHandler handler, const char* format, float minimum,
        float maximum, const char* helpText);
    // Kind 4: a set of bits, one per choice (the int32 argument is not used).
    PreferenceCollectionItem(PArchivable* owner, int32* variable, const char* name,
        const char* label, int32 unused, const PreferenceChoices& choices);
    // Kind 5: an integer in a range, shown in the format.
    PreferenceCollectionItem(PArchivable* owner, int32* variable, const char* name,
        const char* label, ChangeHandler handler, const char* format, int32 minimum,
        int32 maximum, const char* helpText);
    // Kind 6: a text.
    PreferenceCollectionItem(PArchivable* owner, PString* variable, const char* name,
        const char* label, const char* helpText);
    // Kind 7: one of the choices, in a signed byte.
    PreferenceCollectionItem(PArchivable* owner, signed char* variable, const char* name,
        const char* label, const PreferenceChoices& choices);
    ~PreferenceCollectionItem();
    PreferenceCollectionItem(const PreferenceCollectionItem&) = delete;
    PreferenceCollectionItem& operator=(const PreferenceCollectionItem&) = delete;

    // The element that edits the setting, bound to its variable, with its label (the
    // caller adds it to a page); null for an unknown kind. Built by the value controls.
    UIElement* GenerateUI(float labelWidth);

    const PString& Name() const { return fName; }
    const PString& Label() const { return fLabel; }
    const PString& HelpText() const { return fHelpText; }
    const PString& Format() const { return fFormat; }
    int32 GetKind() const { return fKind; }
    void SetKind(int32 kind) { fKind = kind; }
    int32 Minimum() const { return fMinimum; }
    int32 Maximum() const { return fMaximum; }
    float FloatMinimum() const { return fFloatMinimum; }
    float FloatMaximum() const { return fFloatMaximum; }
    int32* IntVariable() const { return fIntVariable; }
    signed char* ByteVariable() const { return fByteVariable; }
    float* FloatVariable() const { return fFloatVariable; }
    PString* TextVariable() const { return fTextVariable; }
    int32 CountChoices() const { return int32(fChoices.size()); }
    const PString& ChoiceText(int32 index) const { return fChoices[size_t(index)].text; }
    int32 ChoiceValue(int32 index) const { return fChoices[size_t(index)].value; }
    const ChangeHandler& Handler() const { return fHandler; }
    PreferenceCollection* Collection() const { return fCollection; }

private:
    friend class PreferenceCollection;
    struct Choice {
        PString text;
        int32 value;
    };
    void init(PArchivable* owner, const char* name, const char* label, const char* helpText,
        int32 kind);
    void takeChoices(const PreferenceChoices& choices);

    PString fName;
    PString fLabel;
    PString fHelpText;
    PString fFormat;
    int32* fIntVariable = nullptr;        // not owned
    signed char* fByteVariable = nullptr; // not owned
    float* fFloatVariable = nullptr;      // not owned
    PString* fTextVariable = nullptr;     // not owned
    int32 fMinimum = 0, fMaximum = 0;
    float fFloatMinimum = 0, fFloatMaximum = 0;
    int32 fKind = kOnOff;
    std::vector<Choice> fChoices;
    ChangeHandler fHandler;
    PreferenceCollection* fCollection = nullptr; // not owned; null once it is gone
};
