// PLooper's posting operations: copies of messages, fields built from name prefixes,
// functions and lambdas.
#include "core/PLooper.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint32 kLambdaMessage = 'LMBD';
constexpr uint32 kFunctionMessage = 'temp';
constexpr const char* kLambdaField = "lambda";

using Lambda = std::function<void()>;

// The user data of every posted lambda: it tells the looper's own lambdas from a message
// that merely has the same code, so only those are ever freed as functions.
char lambdaMarker;

// Takes the function out of the message, so that it runs and is freed exactly once.
std::unique_ptr<Lambda> takeLambda(PMessage* message)
{
    if (message->what != kLambdaMessage || message->UserData() != &lambdaMarker)
        return nullptr;
    auto* lambda = static_cast<Lambda*>(message->GetPointer(kLambdaField));
    if (lambda)
        message->ReplacePointer(kLambdaField, nullptr);
    return std::unique_ptr<Lambda>(lambda);
}

bool runLambda(PMessage* message, void*)
{
    if (std::unique_ptr<Lambda> lambda = takeLambda(message))
        (*lambda)();
    return true;
}

bool startsWith(const char* text, const char* prefix, const char** rest)
{
    const size_t length = strlen(prefix);
    if (strncmp(text, prefix, length) != 0)
        return false;
    *rest = text + length;
    return true;
}

void addPostField(PMessage& message, const PostField& field)
{
    const char* name = nullptr;
    if (startsWith(field.name, "s:", &name))
        message.AddString(name, reinterpret_cast<const char*>(intptr_t(field.value)));
    else if (startsWith(field.name, "b:", &name))
        message.AddBool(name, field.value != 0);
    else if (startsWith(field.name, "p:", &name))
        message.AddPointer(name, reinterpret_cast<const void*>(intptr_t(field.value)));
    else if (startsWith(field.name, "f:", &name))
        message.AddFloat(name, *reinterpret_cast<const float*>(intptr_t(field.value)));
    else if (startsWith(field.name, "i:", &name) || startsWith(field.name, "i32:", &name))
        message.AddInt32(name, int32(field.value));
    else if (startsWith(field.name, "i16:", &name))
        message.AddInt16(name, int16(field.value));
    else if (startsWith(field.name, "i8:", &name))
        message.AddInt8(name, int8(field.value));
}

} // namespace

// A posted lambda whose message is freed without having run is destroyed with it.
void PLooper::freeEntry(QueueEntry& entry)
{
    if (entry.message) {
        takeLambda(entry.message);
        delete entry.message;
        entry.message = nullptr;
    }
}

status_t PLooper::PostMessage(const PMessage& message)
{
    queue({'MSGP', new PMessage(message)});
    return P_OK;
}

status_t PLooper::PostWhat(uint32 what)
{
    return PostMessage(PMessage(what));
}

status_t PLooper::PostMessageFrom(PMessage& message, Context* context)
{
    if (!message.GetContext() && !message.GetCallback())
        message.SetContext(context);
    return PostMessage(message);
}

status_t PLooper::PostWhatFrom(uint32 what, Context* context)
{
    PMessage message(what);
    if (context)
        message.SetContext(context);
    return PostMessage(message);
}

status_t PLooper::PostFields(uint32 what, std::initializer_list<PostField> fields)
{
    return PostFields(what, nullptr, nullptr, fields);
}

status_t PLooper::PostFields(uint32 what, PMessage::Callback callback, void* userData,
    std::initializer_list<PostField> fields)
{
    PMessage message(what);
    if (callback) {
        message.SetCallback(callback);
        message.SetUserData(userData);
    }
    int32 read = 0;
    for (const PostField& field : fields) {
        if (!field.name || read++ == kMaxPostFields)
            break;
        addPostField(message, field);
    }
    return PostMessage(message);
}

status_t PLooper::PostMessageWithFunction(PMessage& message, PMessage::ReplyFunction function,
    void* userData)
{
    message.SetFunction(std::move(function), userData);
    return PostMessage(message);
}

status_t PLooper::PostFunction(PMessage::ReplyFunction function)
{
    PMessage message(kFunctionMessage);
    message.SetFunction(std::move(function), nullptr);
    return PostMessage(message);
}

status_t PLooper::PostLambda(std::function<void()> function)
{
    PMessage message(kLambdaMessage);
    message.AddPointer(kLambdaField, new Lambda(std::move(function)));
    message.SetFunction(runLambda, &lambdaMarker);
    // Moved, not copied: exactly one message ever holds the function's address.
    queue({'MSGP', new PMessage(std::move(message))});
    return P_OK;
}
