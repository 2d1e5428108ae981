// The XDND target of the tests: a plain X window answering the protocol on its own thread.
#include "tests/support/XdndTarget.h"

#include <chrono>

// Last: their macros (None, Status) would clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace testing_support {

namespace {

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

// The connection and its window, used by the serving thread only once it runs.
struct XdndTarget::Connection {
    Display* display = nullptr;
    Window window = 0;
    // Kept from XdndDrop until the data has arrived, because the SelectionNotify event does not
    // name the source window that XdndFinished must go to.
    Window source = 0;

    Atom atom(const char* name) { return XInternAtom(display, name, False); }

    // The first data field of each answer is the target's own window, by which the source knows
    // who is answering; the caller fills the other four.
    void reply(Window to, const char* type, long l1, long l2, long l3, long l4)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = to;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(window);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(display, to, False, NoEventMask, &event);
        XFlush(display);
    }

    // Reads and deletes the property; its type comes back in type.
    std::string takeProperty(Atom property, Atom* type)
    {
        std::string text;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        *type = None;
        // The length counts 32-bit units, so up to 16 MiB come in one request. The True deletes
        // the property once it has been read to its end, which is also the signal for a source
        // sending in pieces to go on.
        if (XGetWindowProperty(display, window, property, 0, 1 << 22, True, AnyPropertyType, type, &format, &count,
                &after, &data)
                == Success
            && data != nullptr)
            text.assign(reinterpret_cast<char*>(data), count * size_t(format / 8));
        if (data != nullptr)
            XFree(data);
        return text;
    }

    // A value too large for one request comes in pieces: each deletion asks for the next,
    // an empty piece ends it. pieces counts them.
    std::string takeInPieces(Atom property, int* pieces)
    {
        std::string text;
        // The five seconds cover the whole transfer, not each piece.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < giveUp) {
            XEvent event;
            // Takes only property events out of the queue; other events stay there for serve to
            // handle later.
            if (!XCheckTypedWindowEvent(display, window, PropertyNotify, &event)) {
                pause(1);
                continue;
            }
            // The deletions made by takeProperty raise events here too, with the state
            // PropertyDelete, and must not be taken for new pieces.
            if (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue)
                continue;
            Atom type = None;
            const std::string piece = takeProperty(property, &type);
            if (piece.empty())
                return text;
            text += piece;
            (*pieces)++;
        }
        // A transfer that does not finish in time gives nothing rather than a part, so serve
        // reports it to the source as failed.
        return std::string();
    }
};

XdndTarget::XdndTarget(const std::string& displayName, int x, int y, int width, int height)
    : fConnection(std::make_unique<Connection>())
{
    Connection& c = *fConnection;
    c.display = XOpenDisplay(displayName.c_str());
    // Without a display no thread is started. Ready then answers false, and the destructor has
    // nothing to join or close.
    if (c.display == nullptr)
        return;
    c.window = XCreateSimpleWindow(c.display, DefaultRootWindow(c.display), x, y, unsigned(width),
        unsigned(height), 0, 0, 0xFFFFFF);
    // Xlib takes format 32 data as an array of longs, whatever their size, so the version must be
    // an Atom and not a 32-bit integer.
    const Atom version = 5;
    XChangeProperty(c.display, c.window, c.atom("XdndAware"), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&version), 1);
    // Selected before the window is mapped, or the MapNotify awaited below could be missed. The
    // property events are what takeInPieces runs on.
    XSelectInput(c.display, c.window, StructureNotifyMask | PropertyChangeMask);
    XMapWindow(c.display, c.window);
    XFlush(c.display);
    XEvent event;
    do
        XNextEvent(c.display, &event);
    while (event.type != MapNotify);
    // From here on only the thread uses the connection, so Xlib needs no locking between threads.
    // The window is already mapped, and a test can drag to it at once.
    fThread = std::thread([this] { serve(); });
}

XdndTarget::~XdndTarget()
{
    // The order is stop, join, close: the thread may be using the display until it has ended.
    fStop.store(true);
    if (fThread.joinable())
        fThread.join();
    if (fConnection->display != nullptr)
        XCloseDisplay(fConnection->display);
}

bool XdndTarget::Ready() const
{
    return fConnection->display != nullptr;
}

XdndTarget::Seen XdndTarget::WaitForDrop(int timeoutMilliseconds)
{
    std::unique_lock<std::mutex> lock(fMutex);
    // The predicate is checked first, so a drop that came before the call returns at once. After a
    // timeout the caller gets what was seen so far, with dropped still false.
    fChanged.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), [this] { return fSeen.dropped; });
    return fSeen;
}

void XdndTarget::serve()
{
    Connection& c = *fConnection;
    while (!fStop.load()) {
        // XNextEvent would block without an event and the thread would not notice fStop, so the
        // queue is polled instead.
        if (XPending(c.display) == 0) {
            pause(2);
            continue;
        }
        XEvent event;
        XNextEvent(c.display, &event);
        if (event.type == ClientMessage) {
            const XClientMessageEvent& message = event.xclient;
            std::lock_guard<std::mutex> lock(fMutex);
            const Window source = Window(message.data.l[0]);
            if (message.message_type == c.atom("XdndEnter")) {
                fSeen.enters++;
            } else if (message.message_type == c.atom("XdndPosition")) {
                fSeen.positions++;
                char* name = XGetAtomName(c.display, Atom(message.data.l[4]));
                fSeen.askedAction = name != nullptr ? name : "";
                XFree(name);
                // Accepts the drop at any position with the very action the source asked for. The
                // empty rectangle leaves the source free to keep sending positions.
                c.reply(source, "XdndStatus", 1, 0, 0, message.data.l[4]);
            } else if (message.message_type == c.atom("XdndLeave")) {
                fSeen.leaves++;
            } else if (message.message_type == c.atom("XdndDrop")) {
                c.source = source;
                // Only asks for the data: the source writes it to the PLIMO_TEST_DROP property,
                // and the SelectionNotify branch picks it up. The time is the one the source sent
                // with the drop.
                XConvertSelection(c.display, c.atom("XdndSelection"), c.atom("text/uri-list"),
                    c.atom("PLIMO_TEST_DROP"), c.window, Time(message.data.l[2]));
                XFlush(c.display);
            }
        } else if (event.type == SelectionNotify) {
            std::string text;
            int pieces = 0;
            // No property means that the source could not convert the data; the text stays empty
            // and the drop is answered as failed.
            if (event.xselection.property != None) {
                Atom type = None;
                text = c.takeProperty(event.xselection.property, &type);
                // An INCR property only announces a transfer in pieces. Reading it has deleted it,
                // which tells the source to send the first piece.
                if (type == c.atom("INCR"))
                    text = c.takeInPieces(event.xselection.property, &pieces);
            }
            c.reply(c.source, "XdndFinished", text.empty() ? 0 : 1, long(c.atom("XdndActionCopy")), 0, 0);
            // Locked only now, since takeInPieces can run for seconds and WaitForDrop needs the
            // mutex to return on time.
            std::lock_guard<std::mutex> lock(fMutex);
            fSeen.uriList = text;
            fSeen.pieces += pieces;
            // Set under the same lock as the list, so a waiter that sees dropped also sees the
            // result. It is set after a failed transfer too, with uriList empty.
            fSeen.dropped = true;
            fChanged.notify_all();
        }
    }
}

} // namespace testing_support
