// Context: the own looper, delivery of messages to the context through it ('Mssg' with
// its bounded wait) and publications posted to it for later ('Evnt').
#include "core/Context.h"

#include "core/PLooper.h"
#include "core/PMessage.h"
#include "core/SystemTime.h"

namespace {

constexpr uint32 kAnyCode = '****';
constexpr uint32 kDeliveredMessage = 'Mssg';
constexpr uint32 kEventMessage = 'Evnt';

Context* sendingContext(const PMessage& message)
{
    void* sender = nullptr;
    message.FindPointer("sending_context", &sender);
    return static_cast<Context*>(sender);
}

void publishPosted(Context* publisher, const PMessage& message)
{
    const char* event = message.GetString("name");
    const char* objectName = nullptr;
    message.FindString("objname", &objectName);
    publisher->Publish(event != nullptr ? event : "", objectName, message.GetPointer("object"),
        message.GetInt32("state"), message.GetMessage("data"), message.GetPointer("self") != nullptr);
}

} // namespace

void Context::CreateLooper()
{
    if (fLooper.load() != nullptr)
        return;
    auto* looper = new PLooper(Name());
    looper->AddHandler(kAnyCode, LooperDispatch, this);
    // Two threads may both find no looper: only the first one's is kept and run.
    PLooper* expected = nullptr;
    if (!fLooper.compare_exchange_strong(expected, looper)) {
        looper->Quit();
        return;
    }
    looper->Run();
}

bool Context::DeliverMessage(PMessage* message, bool asynchronous, int32 wait)
{
    if (message == nullptr)
        return false;
    if (PLooper* looper = fLooper.load()) {
        looper->PostMessage(*message);
        return true;
    }
    if (!asynchronous)
        return MessageReceived(message);
    CreateLooper();
    message->AddPointer("sending_context", this);
    message->AddInt32("original_what", int32(message->what));
    message->AddInt32("wait", wait);
    message->what = kDeliveredMessage;
    fLooper.load()->PostMessage(*message);
    return false;
}

bool Context::DeliverWhat(uint32 what, bool asynchronous, int32 wait)
{
    PMessage message(what);
    return DeliverMessage(&message, asynchronous, wait);
}

bool Context::LooperDispatch(void* userData, PMessage* message)
{
    Context* sender = sendingContext(*message);
    if (sender == nullptr) {
        auto* context = static_cast<Context*>(userData);
        if (context == nullptr)
            return false;
        // A context that lets go of itself while receiving takes its looper with it: the
        // looper must then be told to look at no further handler.
        context->AcquireReference();
        const bool taken = context->MessageReceived(message);
        return context->ReleaseReference() || taken;
    }
    if (message->what == kEventMessage) {
        publishPosted(sender, *message);
    } else if (message->what == kDeliveredMessage) {
        message->what = uint32(message->GetInt32("original_what"));
        const int32 wait = message->GetInt32("wait");
        // The wait delays this looper's thread only; the sender went on long ago.
        if (wait >= 1 && wait <= kMaxDeliveryWait)
            Snooze(wait);
        sender->MessageReceived(message);
    }
    return true;
}

void Context::PublishLater(const char* event, const char* objectName, void* object, int32 state,
    const PMessage* data, bool includeSelf)
{
    CreateLooper();
    PMessage message(kEventMessage);
    message.AddPointer("sending_context", this);
    message.AddString("name", event != nullptr ? event : "");
    if (objectName != nullptr)
        message.AddString("objname", objectName);
    message.AddPointer("object", object);
    message.AddInt32("state", state);
    if (data != nullptr)
        message.AddMessage("data", *data);
    if (includeSelf)
        message.AddPointer("self", this);
    fLooper.load()->PostMessage(message);
}
