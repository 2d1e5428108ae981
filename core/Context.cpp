// Context: life, reference count, the tree of children, registration and saving.
#include "core/Context.h"

#include <algorithm>
#include <cstring>

#include "core/ContextRegistry.h"
#include "core/PLooper.h"
#include "core/PMessage.h"
#include "core/ReferenceCount.h"

namespace {

// Loopers hand a message that names a context to it.
void deliverToNamedContext(Context* context, PMessage* message)
{
    context->MessageReceived(message);
}

void installLooperDelivery()
{
    static const bool installed = (PLooper::SetContextDelivery(deliverToNamedContext), true);
    (void)installed;
}

} // namespace

Context::Context(Context* parent, const char* name, bool ownLooper, int32 order)
    : fParent(parent), fOrder(order), fName(name != nullptr ? name : "")
{
    construct(ownLooper);
    if (fParent != nullptr)
        fParent->AddChild(this);
    if (Context* keeper = ancestorWithState()) {
        ensureState();
        keeper->fState->FindMessage(Name(), fState);
        LoadValues(*this);
    }
    registerSelf();
}

Context::Context(PMessage* state, const char* name, bool ownLooper, int32 order)
    : fState(state), fOrder(order), fStateNotOwned(state != nullptr), fName(name != nullptr ? name : "")
{
    construct(ownLooper);
    if (fState != nullptr)
        LoadValues(*this);
    registerSelf();
}

void Context::construct(bool ownLooper)
{
    installLooperDelivery();
    if (ownLooper)
        CreateLooper();
}

Context::~Context()
{
    unregisterSelf();
    // Before anything is dismantled: a dispatch in progress on the own looper finishes
    // first, and messages still queued for this context are dropped.
    if (PLooper* looper = fLooper.exchange(nullptr))
        looper->Quit();
    ReleaseChildren();
    if (fParent != nullptr) {
        if (!fTransient)
            storeStateInAncestor();
        fParent->RemoveChild(this);
    }
    if (!fStateNotOwned)
        delete fState;
}

void Context::AcquireReference()
{
    fReferences.fetch_add(1);
}

bool Context::ReleaseReference()
{
    if (fReferences.fetch_sub(1) != 1)
        return false;
    delete this;
    return true;
}

// A context whose count already reached 0 is being destroyed and is not revived.
bool Context::tryAcquireReference()
{
    return AddReferenceIfHeld(fReferences);
}

Context* Context::ChildAt(int32 index) const
{
    if (index < 0 || index >= CountChildren())
        return nullptr;
    return fChildren[size_t(index)];
}

void Context::AddChild(Context* child)
{
    if (child == nullptr)
        return;
    fChildren.push_back(child);
    std::stable_sort(fChildren.begin(), fChildren.end(),
        [](const Context* a, const Context* b) { return a->fOrder > b->fOrder; });
}

void Context::RemoveChild(Context* child)
{
    const auto found = std::find(fChildren.begin(), fChildren.end(), child);
    if (found != fChildren.end())
        fChildren.erase(found);
}

void Context::ReleaseChildren()
{
    while (!fChildren.empty()) {
        Context* child = fChildren.back();
        fChildren.pop_back();
        child->ReleaseChildren();
        // The child forgets its parent here, so one that lives on (a detached child, or
        // one somebody else still holds) never writes into a parent that is gone.
        if (!child->fTransient)
            child->storeStateInAncestor();
        child->fParent = nullptr;
        if (child->fOrder >= kReleasedOrder)
            child->ReleaseReference();
    }
}

Context* Context::FindChild(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (Context* child : fChildren) {
        if (std::strcmp(child->Name(), name) == 0)
            return child;
        if (Context* found = child->FindChild(name))
            return found;
    }
    return nullptr;
}

Context* Context::Root()
{
    Context* context = this;
    while (context->fParent != nullptr)
        context = context->fParent;
    return context;
}

void Context::registerSelf()
{
    ContextRegistry& registry = TheContextRegistry();
    PMutexLocker lock(registry.lock);
    fRegistrationSerial = registry.nextSerial++;
    registry.contexts.push_back({this, fRegistrationSerial});
}

void Context::unregisterSelf()
{
    ContextRegistry& registry = TheContextRegistry();
    PMutexLocker lock(registry.lock);
    auto& contexts = registry.contexts;
    const auto found = std::find_if(contexts.begin(), contexts.end(),
        [this](const ContextRegistry::Entry& entry) { return entry.context == this; });
    if (found != contexts.end())
        contexts.erase(found);
}

Context* Context::FindRegistered(const char* name)
{
    if (name == nullptr)
        return nullptr;
    ContextRegistry& registry = TheContextRegistry();
    PMutexLocker lock(registry.lock);
    for (const ContextRegistry::Entry& entry : registry.contexts) {
        if (std::strcmp(entry.context->Name(), name) == 0)
            return entry.context;
    }
    return nullptr;
}

void Context::LockRegistry()
{
    PMutexLocker lock(TheContextRegistry().lock);
}

Context* Context::ancestorWithState() const
{
    for (Context* ancestor = fParent; ancestor != nullptr; ancestor = ancestor->fParent) {
        if (ancestor->fState != nullptr)
            return ancestor;
    }
    return nullptr;
}

void Context::storeStateInAncestor()
{
    if (fState == nullptr)
        return;
    if (Context* keeper = ancestorWithState())
        keeper->fState->SetMessage(Name(), *fState);
}

void Context::SaveState(PMessage* out)
{
    for (Context* child : fChildren) {
        if (!child->fTransient)
            child->SaveState(out);
    }
    WillSaveState();
    StoreValues(*this);
    if (fParent != nullptr)
        storeStateInAncestor();
    else if (out != nullptr && out != fState && fState != nullptr)
        *out = *fState;
}

bool Context::MessageReceived(PMessage* message)
{
    return fMessageCallback ? fMessageCallback(this, message) : false;
}
