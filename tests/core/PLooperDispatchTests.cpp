// PLooper dispatch without its thread: the order of reply function, callback, context
// and handlers, the '_QRQ' forms, names, and the fields PostFields builds.
#include "core/PLooper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/ConcurrencyTestSupport.h"

namespace {

// The shared log of calls, in order. Handlers, callbacks and reply functions append to it, and
// tests compare it with the expected sequence. SetUp clears it, and tests with several rounds
// clear it in between.
std::vector<std::string> heard;

// The user data doubles as the answer: a non-null pointer takes the message, null passes it on to
// the next handler.
bool handlerA(void* answer, PMessage*)
{
    heard.push_back("A");
    return answer != nullptr;
}

bool handlerB(void* answer, PMessage*)
{
    heard.push_back("B");
    return answer != nullptr;
}

// Logs the message code as a decimal number and takes everything, so no handler behind it is
// reached.
bool anyHandler(void*, PMessage* message)
{
    heard.push_back("any " + std::to_string(message->what));
    return true;
}

bool callbackTakes(void*, PMessage*)
{
    heard.push_back("callback");
    return true;
}

bool callbackDeclines(void*, PMessage*)
{
    heard.push_back("callback");
    return false;
}

// Only compared with null and never dereferenced, so any non-null value would do.
void* const kTake = reinterpret_cast<void*>(1);
void* const kDecline = nullptr;

// Dispatches as the looper thread does: under the looper lock.
bool dispatch(PLooper* looper, PMessage& message)
{
    EXPECT_TRUE(looper->Lock());
    // True means that the looper has quit. It may be deleted by then, so it is unlocked only when
    // it goes on; after true the caller must not use the pointer either, unless the looper is the
    // application's.
    const bool quit = looper->DispatchMessage(&message);
    if (!quit)
        looper->Unlock();
    return quit;
}

// Gives each test a looper whose thread is never started, so all dispatching happens in the test
// itself. Quit also deletes it, so a test that ends the looper must set fLooper to null before
// TearDown. The context delivery is shared by all loopers and is reset to keep it out of other
// tests.
class PLooperDispatch : public testing::Test {
protected:
    void SetUp() override { heard.clear(); }
    void TearDown() override
    {
        if (fLooper)
            fLooper->Quit();
        PLooper::SetContextDelivery(nullptr);
    }

    // Declared before the looper, which is given its address on construction. It must outlive the
    // looper, which reports its deletion to it.
    Semaphore fDeleted;
    PLooper* fLooper = new ReportingLooper("dispatch", &fDeleted);
};

TEST_F(PLooperDispatch, NewestHandlerFirstUntilOneTakesTheMessage)
{
    fLooper->AddHandler('dump', handlerA, kTake);
    fLooper->AddHandler('dump', handlerB, kDecline);
    // The same code, function and user data a second time adds nothing: later "B" is heard once,
    // and a single removal is enough.
    fLooper->AddHandler('dump', handlerB, kDecline);
    fLooper->AddHandler('****', anyHandler, nullptr);
    PMessage dump('dump');
    dispatch(fLooper, dump);
    // The '****' handler receives every code. As the newest one it comes first and takes the
    // message, so neither B nor A runs.
    EXPECT_EQ(heard, (std::vector<std::string>{"any " + std::to_string('dump')}));

    EXPECT_EQ(fLooper->RemoveHandler('****', anyHandler, nullptr), P_OK);
    EXPECT_EQ(fLooper->RemoveHandler('****', anyHandler, nullptr), P_ERROR);
    heard.clear();
    dispatch(fLooper, dump);
    // B is newer and declines, then A takes the message.
    EXPECT_EQ(heard, (std::vector<std::string>{"B", "A"}));

    EXPECT_EQ(fLooper->RemoveHandler('dump', handlerB, kDecline), P_OK);
    EXPECT_EQ(fLooper->RemoveHandler('dump', handlerB, kDecline), P_ERROR);
    heard.clear();
    PMessage other('othr');
    dispatch(fLooper, other);
    EXPECT_TRUE(heard.empty());
}

TEST_F(PLooperDispatch, ReplyFunctionThenCallbackThenContextThenHandlers)
{
    static std::vector<std::string>* delivered = &heard;
    PLooper::SetContextDelivery([](Context*, PMessage*) { delivered->push_back("context"); });
    fLooper->AddHandler('****', anyHandler, nullptr);
    auto* context = reinterpret_cast<Context*>(&fDeleted);
    // Builds a reply function with a fixed answer. It also checks that the message's user data
    // reaches it.
    const auto reply = [](bool answer) {
        return [answer](PMessage*, void* userData) {
            EXPECT_EQ(userData, &heard);
            heard.push_back("reply");
            return answer;
        };
    };
    struct Case {
        const char* name;
        bool hasReply;
        bool replyAnswer;
        PMessage::Callback callback;
        bool hasContext;
        std::vector<std::string> expected;
    };
    const std::string any = "any " + std::to_string('ping');
    // Each row lets the message get one step further. Delivery to a context has no answer to give,
    // so it always ends the chain, and handlers run only when no context is set.
    const Case cases[] = {
        {"reply takes", true, true, callbackTakes, true, {"reply"}},
        {"callback takes", true, false, callbackTakes, true, {"reply", "callback"}},
        {"context takes", true, false, callbackDeclines, true, {"reply", "callback", "context"}},
        {"handlers last", true, false, callbackDeclines, false, {"reply", "callback", any}},
        {"nothing but handlers", false, false, nullptr, false, {any}},
    };
    for (const Case& c : cases) {
        heard.clear();
        PMessage message('ping');
        // SetFunction stores the user data along with the function; without a function it is set
        // on its own.
        if (c.hasReply)
            message.SetFunction(reply(c.replyAnswer), &heard);
        else
            message.SetUserData(&heard);
        message.SetCallback(c.callback);
        if (c.hasContext)
            message.SetContext(context);
        EXPECT_FALSE(dispatch(fLooper, message)) << c.name;
        EXPECT_EQ(heard, c.expected) << c.name;
    }
}

bool refuseQuit(void*, PMessage* message)
{
    // The posted request holds a field, so an empty message here shows that handlers are asked
    // with a fresh message and not with the posted one.
    heard.push_back(message->IsEmpty() ? "asked" : "asked with the posted message");
    return false;
}

bool allowQuit(void*, PMessage* message)
{
    heard.push_back(message->IsEmpty() ? "asked" : "asked with the posted message");
    return true;
}

TEST_F(PLooperDispatch, QuitRequestForms)
{
    enum QuitField { kNoField, kFalse, kTrue };
    struct Case {
        const char* name;
        QuitField field;
        PLooper::HandlerCallback handler;
        bool quits;
        std::vector<std::string> expected;
    };
    // A "quit" field decides alone: false drops the request and true quits, both without asking.
    // Only a request without the field goes to the handlers, and with no handler the answer is
    // yes.
    const Case cases[] = {
        {"quit false without handlers", kFalse, nullptr, false, {}},
        {"quit false with an allowing handler", kFalse, allowQuit, false, {}},
        {"quit true is not asked", kTrue, refuseQuit, true, {}},
        {"handler refuses", kNoField, refuseQuit, false, {"asked"}},
        {"handler allows", kNoField, allowQuit, true, {"asked"}},
        {"no handler", kNoField, nullptr, true, {}},
    };
    for (const Case& c : cases) {
        heard.clear();
        Semaphore deleted;
        PLooper* looper = new ReportingLooper("quitter", &deleted);
        if (c.handler)
            looper->AddHandler('_QRQ', c.handler, nullptr);
        PMessage request('_QRQ');
        request.AddInt32("posted", 1);
        if (c.field != kNoField)
            request.AddBool("quit", c.field == kTrue);
        EXPECT_EQ(dispatch(looper, request), c.quits) << c.name;
        EXPECT_EQ(heard, c.expected) << c.name;
        // The semaphore tells whether the looper was deleted without touching the looper, whose
        // pointer is dangling if it quit.
        EXPECT_EQ(deleted.TryAcquire(), c.quits) << c.name;
        if (!c.quits) {
            // A direct question follows the handlers only: with none, or with one that allows it,
            // the answer is true. The Quit call after it does not ask and deletes the looper even
            // where the handler refuses.
            EXPECT_EQ(looper->QuitRequested(), c.handler != refuseQuit) << c.name;
            looper->Quit();
            EXPECT_TRUE(deleted.TryAcquire()) << c.name;
        }
    }
}

TEST_F(PLooperDispatch, ApplicationLooperIsNotDeletedByItsQuit)
{
    Semaphore deleted;
    // The name "APP" makes the difference: the looper quits and can no longer be locked, but it
    // stays allocated until its owner deletes it.
    auto* app = new ReportingLooper("APP", &deleted);
    PMessage request('_QRQ');
    request.AddBool("quit", true);
    EXPECT_TRUE(dispatch(app, request));
    EXPECT_FALSE(deleted.TryAcquire());
    EXPECT_FALSE(app->Lock());
    delete app;
    EXPECT_TRUE(deleted.TryAcquire());
}

TEST_F(PLooperDispatch, Names)
{
    EXPECT_STREQ(fLooper->Name(), "dispatch");
    fLooper->SetName(std::string(70, 'n').c_str());
    // Names are cut to 63 characters. A null name becomes an empty one, while a looper created
    // without a name gets a default text.
    EXPECT_EQ(std::string(fLooper->Name()), std::string(63, 'n'));
    fLooper->SetName(nullptr);
    EXPECT_STREQ(fLooper->Name(), "");
    PLooper* unnamed = new PLooper();
    EXPECT_STREQ(unnamed->Name(), "unnamed looper");
    unnamed->Quit();
}

TEST_F(PLooperDispatch, ReferenceCountQuitsAtZero)
{
    // A looper starts with one reference. The first release brings the count from 2 to 1, the
    // second to 0, which quits and deletes it.
    fLooper->AcquireReference();
    EXPECT_FALSE(fLooper->ReleaseReference());
    EXPECT_FALSE(fDeleted.TryAcquire());
    EXPECT_TRUE(fLooper->ReleaseReference());
    EXPECT_TRUE(fDeleted.TryAcquire());
    fLooper = nullptr;
}

TEST_F(PLooperDispatch, PendingMessagesAreFreedWhenANeverRunLooperQuits)
{
    Semaphore destroyed;
    std::atomic<int> runs{0};
    {
        // The inner scope drops the test's own share, so the queued lambda holds the last one. The
        // signal can then fire only when the queue frees its message.
        auto signal = std::make_shared<DestroySignal>(&destroyed);
        fLooper->PostLambda([signal, &runs] { ++runs; });
    }
    fLooper->PostWhat('ping');
    EXPECT_TRUE(fLooper->HasPendingMessage('ping'));
    // A posted lambda waits in the queue as a message with the code 'LMBD', so it can be looked up
    // like any other.
    EXPECT_TRUE(fLooper->HasPendingMessage('LMBD'));
    EXPECT_FALSE(fLooper->HasPendingMessage('pong'));
    fLooper->Quit();
    fLooper = nullptr;
    EXPECT_TRUE(destroyed.TryAcquire());
    // Pending lambdas are destroyed on quitting, not run, so work that has to happen must not rely
    // on a post made shortly before the end.
    EXPECT_EQ(runs, 0);
}

} // namespace
