// DataItem: contexts as listeners, told of a change by a message.
#include "core/Context.h"
#include "core/DataItem.h"
#include "core/PLooper.h"
#include "core/PMessage.h"

void DataItem::AddListener(Context* context, int32 messageCode)
{
    DataItemListener& listener = appendListener();
    listener.context = context;
    listener.messageCode = messageCode;
}

void DataItem::RemoveListener(Context* context, int32 messageCode)
{
    if (fListeners == nullptr)
        return;
    for (int32 i = 0; i < fListeners->Count(); ++i) {
        const DataItemListener* listener = fListeners->ItemAt(i);
        if (listener->context == context && listener->messageCode == messageCode) {
            fListeners->RemoveItemAt(i);
            return;
        }
    }
}

void DataItem::notifyContext(const DataItemListener& listener)
{
    PMessage message(uint32(listener.messageCode));
    message.AddPointer("dataitem", this);
    if (PLooper* looper = listener.context->Looper())
        looper->PostMessage(message);
    else
        listener.context->MessageReceived(&message);
}
