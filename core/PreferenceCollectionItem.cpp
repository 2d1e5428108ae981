// Preference descriptions: their constructors, the choice lists with their end rules, and
// the collections they join and leave.
#include "core/PreferenceCollectionItem.h"

#include "core/DataItem.h"

namespace {

// Builds setting descriptions and files each one in a collection that can be listed later. Each
// constructor stores the pointer to the variable it edits and the limits, format or handler it was
// given, then calls init() with its kind, and init() sets the texts and joins the collection found
// by PreferenceCollection::Of(). Constructors with a choice list run takeChoices() first, because
// the list may carry the help text. Item and collection point at each other, and whichever is
// destroyed first undoes the link.
constexpr const char* kCollectionName = "PreferenceCollection";

} // namespace

// fSelf holds this object as a PArchivable pointer, so that Of() can hand the owner the address of
// a pointer stored inside the collection.
PreferenceCollection::PreferenceCollection() : fSelf(this) {}

PreferenceCollection::~PreferenceCollection()
{
    // Items may outlive their collection. Clearing their back pointers keeps their destructors
    // from reaching into a list that is gone.
    for (PreferenceCollectionItem* item : fItems)
        item->fCollection = nullptr;
}

PreferenceCollection* PreferenceCollection::Of(PArchivable* owner)
{
    if (owner == nullptr) {
        // Built on the first call with a null owner, and shared by every later one.
        static PreferenceCollection processWide;
        return &processWide;
    }
    // The data item holds a bare void pointer, so the cast must name exactly the type that was
    // stored below. Any other data item of this name on the owner would be misread here.
    if (DataItem* found = owner->FindDataItem(kCollectionName))
        return static_cast<PreferenceCollection*>(found->PointerValue());
    auto* collection = new PreferenceCollection();
    owner->AddDataItem(new DataItem(static_cast<void*>(collection)), kCollectionName, false);
    // The owner deletes the collection when it goes.
    owner->AdoptObject(&collection->fSelf);
    return collection;
}

void PreferenceCollectionItem::init(PArchivable* owner, const char* name, const char* label,
    const char* helpText, int32 kind)
{
    fName.SetTo(name != nullptr ? name : "");
    fLabel.SetTo(label != nullptr ? label : "");
    // A null help text leaves fHelpText alone instead of emptying it: the choice constructors pass
    // null here after takeChoices() may already have set it.
    if (helpText != nullptr)
        fHelpText.SetTo(helpText);
    fKind = kind;
    fCollection = PreferenceCollection::Of(owner);
    fCollection->fItems.Add(this);
}

// Must run before init() and reads the list only up to its end mark. For example, {"Low", 0},
// {"High", 1}, {":Sets the detail", 0} gives two choices and the help text "Sets the detail"; the
// value of the ending entry is ignored. A list without an end mark is taken whole.
void PreferenceCollectionItem::takeChoices(const PreferenceChoices& choices)
{
    for (const PreferenceChoice& choice : choices) {
        // This test has to come first, since the next one reads the first character of the text.
        if (choice.text == nullptr)
            break;
        if (choice.text[0] == ':') {
            fHelpText.SetTo(choice.text + 1);
            break;
        }
        fChoices.push_back({PString(choice.text), choice.value});
    }
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, int32* variable,
    const char* name, const char* label, const char* helpText)
    : fIntVariable(variable)
{
    init(owner, name, label, helpText, kOnOff);
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, int32* variable,
    const char* name, const char* label, ChangeHandler handler, const char* helpText)
    : fIntVariable(variable), fHandler(std::move(handler))
{
    init(owner, name, label, helpText, kOnOff);
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, int32* variable,
    const char* name, const char* label, int32 minimum, int32 maximum, const char* helpText)
    : fIntVariable(variable), fMinimum(minimum), fMaximum(maximum)
{
    init(owner, name, label, helpText, kRange);
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, int32* variable,
    const char* name, const char* label, ChangeHandler handler, int32 minimum, int32 maximum,
    const char* helpText)
    : fIntVariable(variable), fMinimum(minimum), fMaximum(maximum), fHandler(std::move(handler))
{
    init(owner, name, label, helpText, kRange);
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, int32* variable,
    const char* name, const char* label, const PreferenceChoices& choices)
    : fIntVariable(variable)
{
    takeChoices(choices);
    init(owner, name, label, nullptr, kChoice);
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, int32* variable,
    const char* name, const char* label, ChangeHandler handler, const PreferenceChoices& choices)
    : fIntVariable(variable), fHandler(std::move(handler))
{
    takeChoices(choices);
    init(owner, name, label, nullptr, kChoice);
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, float* variable,
    const char* name, const char* label, const char* format, float minimum, float maximum,
    const char* helpText)
    : fFormat(format != nullptr ? format : ""), fFloatVariable(variable), fFloatMinimum(minimum),
      fFloatMaximum(maximum)
{
    init(owner, name, label, helpText, kFloatRange);
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, float* variable,
    const char* name, const char* label, ChangeHandler handler, const char* format,
    float minimum, float maximum, const char* helpText)
    : fFormat(format != nullptr ? format : ""), fFloatVariable(variable), fFloatMinimum(minimum),
      fFloatMaximum(maximum), fHandler(std::move(handler))
{
    init(owner, name, label, helpText, kFloatRange);
}

// The unnamed int32 serves only to tell this constructor from the kChoice one, whose parameters
// are otherwise the same.
PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, int32* variable,
    const char* name, const char* label, int32, const PreferenceChoices& choices)
    : fIntVariable(variable)
{
    takeChoices(choices);
    init(owner, name, label, nullptr, kBits);
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, int32* variable,
    const char* name, const char* label, ChangeHandler handler, const char* format,
    int32 minimum, int32 maximum, const char* helpText)
    : fFormat(format != nullptr ? format : ""), fIntVariable(variable), fMinimum(minimum),
      fMaximum(maximum), fHandler(std::move(handler))
{
    init(owner, name, label, helpText, kFormattedRange);
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, PString* variable,
    const char* name, const char* label, const char* helpText)
    : fTextVariable(variable)
{
    init(owner, name, label, helpText, kText);
}

PreferenceCollectionItem::PreferenceCollectionItem(PArchivable* owner, signed char* variable,
    const char* name, const char* label, const PreferenceChoices& choices)
    : fByteVariable(variable)
{
    takeChoices(choices);
    init(owner, name, label, nullptr, kByteChoice);
}

PreferenceCollectionItem::~PreferenceCollectionItem()
{
    // Null when the collection went first; otherwise the item must leave the list, or the
    // collection would keep a dangling pointer.
    if (fCollection != nullptr)
        fCollection->fItems.RemoveItem(this);
}
