// XDND source on a raw X11 connection.
#include "platform/XdndSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

#include "platform/TrashInfo.h"

namespace platform {

namespace {

// Windows announcing a version below 3 are passed over as drop targets; newer ones than 5 are
// spoken to as version 5.
constexpr int kLowestVersion = 3;
constexpr int kOurVersion = 5;

Display* displayOf(void* display)
{
    return static_cast<Display*>(display);
}

// Reads the protocol version a window announces in its XdndAware property. A missing property, or
// one of another type, format or length, gives 0, which is below kLowestVersion.
int xdndVersion(Display* display, Window window, Atom aware)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int version = 0;
    // Xlib hands over format 32 data as an array of long, even where long has 64 bits, hence the
    // cast to unsigned long.
    if (XGetWindowProperty(display, window, aware, 0, 1, False, XA_ATOM, &type, &format, &count,
            &after, &data) == Success
        && type == XA_ATOM && format == 32 && count == 1 && data != nullptr)
        version = int(reinterpret_cast<unsigned long*>(data)[0]);
    if (data != nullptr)
        XFree(data);
    return version;
}

// What one ChangeProperty request may carry: the server's limit (in 4-byte units) less
// the request's own fields.
size_t requestLimit(Display* display)
{
    // With the usual 65535 units this gives 65535 * 4 - 100 = 262040 bytes. The constant stands in
    // for a null display, because the constructor calls this before Start can refuse one.
    const long units = display != nullptr ? XMaxRequestSize(display) : 65535;
    return size_t(units) * 4 - 100;
}

int modifierBits(unsigned int state)
{
    // Shift gives 1, Control 2 and both together 3; other modifiers and the button bits are
    // dropped.
    return ((state & ShiftMask) != 0 ? 1 : 0) | ((state & ControlMask) != 0 ? 2 : 0);
}

} // namespace

// Builds the text/uri-list data: one URI a line, each ended by CR LF. Relative and empty paths are
// left out, since a file URI needs an absolute path; if none remains the list is empty and Over
// offers nothing.
std::string FileUriList(const std::vector<std::string>& paths)
{
    std::string list;
    for (const std::string& path : paths) {
        if (path.empty() || path[0] != '/')
            continue;
        list += "file://" + PercentEncodePath(path) + "\r\n";
    }
    return list;
}

XdndSource::XdndSource(void* display, unsigned long grabWindow, std::string uriList)
    : fDisplay(display), fGrabWindow(grabWindow), fUriList(std::move(uriList)),
      fPieceSize(requestLimit(displayOf(display)))
{
}

XdndSource::~XdndSource()
{
    Display* display = displayOf(fDisplay);
    if (display == nullptr)
        return;
    // A target that was entered but got no drop must hear XdndLeave while fWindow still exists,
    // because the message names that window as the source. After a drop it must not be sent.
    if (fTarget != 0 && !fDropSent)
        Leave();
    if (fGrabbed)
        XUngrabPointer(display, CurrentTime);
    if (fWindow != 0)
        XDestroyWindow(display, fWindow);
    XFlush(display);
}

unsigned long XdndSource::atom(const char* name)
{
    return XInternAtom(displayOf(fDisplay), name, False);
}

// Makes the hidden window that owns the selection and receives the targets' answers, then grabs
// the pointer. A refused grab does not make Start fail; fGrabbed records it, and SetCursor then
// does nothing.
bool XdndSource::Start(unsigned long cursor)
{
    Display* display = displayOf(fDisplay);
    if (display == nullptr)
        return false;
    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from managing this 1 by 1 window, which is never
    // mapped.
    attributes.override_redirect = True;
    fWindow = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0,
        CopyFromParent, InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
    if (fWindow == 0)
        return false;
    if (!fUriList.empty())
        XSetSelectionOwner(display, atom("XdndSelection"), fWindow, CurrentTime);
    fGrabbed = XGrabPointer(display, fGrabWindow, False,
                   ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                   GrabModeAsync, None, cursor, CurrentTime)
        == GrabSuccess;
    XFlush(display);
    return true;
}

void XdndSource::SetCursor(unsigned long cursor)
{
    if (!fGrabbed)
        return;
    XChangeActivePointerGrab(displayOf(fDisplay),
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask, cursor, CurrentTime);
    XFlush(displayOf(fDisplay));
}

// Lists the windows under a root position from the outermost inwards, and names the first one that
// speaks XDND as the target. The chain is filled even when no target is found.
XdndWindowsAt XdndSource::WindowsAt(int rootX, int rootY)
{
    XdndWindowsAt under;
    Display* display = displayOf(fDisplay);
    const Window root = DefaultRootWindow(display);
    const Atom aware = atom("XdndAware");
    Window current = root;
    // Down from the root through the mapped windows that hold the point; a window manager's
    // frame comes before the program's own window.
    for (int depth = 0; depth < 32; depth++) {
        int x = 0;
        int y = 0;
        Window child = None;
        // The call also reports which mapped child of current holds the point. None means that
        // current is the innermost window there, and the descent ends.
        if (!XTranslateCoordinates(display, root, current, rootX, rootY, &x, &y, &child)
            || child == None)
            break;
        current = child;
        under.chain.push_back(child);
        const int version = xdndVersion(display, child, aware);
        if (version >= kLowestVersion) {
            under.target = child;
            // Both sides must use the lower of their versions: a target announcing 4 is spoken to
            // in 4, one announcing 6 in 5.
            under.version = version < kOurVersion ? version : kOurVersion;
            break;
        }
    }
    return under;
}

// Sends one XDND message to fTarget, so that must be set first. The first data item is always the
// source window, which the target uses as the address of its answers.
void XdndSource::sendClientMessage(unsigned long type, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = displayOf(fDisplay);
    event.xclient.window = fTarget;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(fWindow);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(displayOf(fDisplay), fTarget, False, NoEventMask, &event);
    XFlush(displayOf(fDisplay));
}

void XdndSource::sendPosition()
{
    fPositionPending = false;
    fWaitingStatus = true;
    // The position packs x into the high and y into the low 16 bits: 300, 200 gives 0x012C00C8.
    // The mask keeps a negative y from spilling into x.
    sendClientMessage(atom("XdndPosition"), 0, (long(fRootX) << 16) | (fRootY & 0xFFFF),
        long(fTime), long(fAction));
}

// Called for each pointer move with the target found there, 0 for none. A new target gets
// XdndLeave to the old one, then XdndEnter, then a position. Nothing happens with an empty list or
// once the drop was sent.
void XdndSource::Over(unsigned long target, int version, int rootX, int rootY, int effect)
{
    if (fUriList.empty() || fDropSent)
        return;
    if (target != fTarget) {
        Leave();
        fTarget = target;
        fVersion = version;
        if (fTarget == 0)
            return;
        // The version sits in the top byte: 5 gives 0x05000000. The lowest bit stays 0, meaning
        // that the offered types, at most three, are all in the message itself.
        sendClientMessage(atom("XdndEnter"), long(fVersion) << 24, long(atom("text/uri-list")),
            0, 0);
    }
    if (fTarget == 0)
        return;
    fRootX = rootX;
    fRootY = rootY;
    fAction = atom(effect == 4 ? "XdndActionLink"
            : effect == 2      ? "XdndActionMove"
                               : "XdndActionCopy");
    // One position at a time is on its way. Moves made before XdndStatus arrives overwrite fRootX,
    // fRootY and fAction, so only the newest is sent once the answer comes.
    if (fWaitingStatus)
        fPositionPending = true;
    else
        sendPosition();
}

void XdndSource::Leave()
{
    if (fTarget != 0 && !fDropSent)
        sendClientMessage(atom("XdndLeave"), 0, 0, 0, 0);
    // The answers awaited belong to the old target, so all flags are cleared with it; a stale
    // fWaitingStatus would hold back the next target's first position.
    fTarget = 0;
    fWaitingStatus = false;
    fPositionPending = false;
    fAccepted = false;
    fDropPending = false;
}

// True means that the drop was sent or still waits for a status, and the outcome follows through
// HandleEvent as kFinished. False means that nothing was dropped.
bool XdndSource::Drop()
{
    if (fTarget == 0 || fDropSent)
        return false;
    // The target has not yet said whether it accepts. HandleEvent calls Drop again when the status
    // arrives, after clearing fWaitingStatus, so this branch is not taken twice.
    if (fWaitingStatus) {
        fDropPending = true;
        return true;
    }
    if (!fAccepted) {
        Leave();
        return false;
    }
    fDropSent = true;
    sendClientMessage(atom("XdndDrop"), 0, long(fTime), 0, 0);
    return true;
}

// Answers a request for the dragged data: the list of types, the URI list in one property, or the
// start of an INCR transfer when the list exceeds fPieceSize. The reply is sent in every case.
void XdndSource::serveSelection(const void* request)
{
    const XSelectionRequestEvent& asked = *static_cast<const XSelectionRequestEvent*>(request);
    Display* display = displayOf(fDisplay);
    const Atom uriList = atom("text/uri-list");
    const Atom targets = atom("TARGETS");
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = asked.requestor;
    reply.xselection.selection = asked.selection;
    reply.xselection.target = asked.target;
    // A property of None in the reply tells the requestor that its request was refused; the
    // branches below overwrite it when they have stored data.
    reply.xselection.property = None;
    reply.xselection.time = asked.time;
    // Old clients may leave the property None; the convention is then to use the target's atom as
    // the property name.
    const Atom property = asked.property != None ? asked.property : asked.target;
    if (asked.target == targets) {
        const Atom offered[2] = {targets, uriList};
        XChangeProperty(display, asked.requestor, property, XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(offered), 2);
        reply.xselection.property = property;
    } else if (asked.target == uriList && fUriList.size() > fPieceSize) {
        // The requestor's deletions of the property arrive as PropertyNotify events.
        XSelectInput(display, asked.requestor, PropertyChangeMask);
        const long size = long(fUriList.size());
        // Only the total size goes out here, under the type INCR. The data follows from
        // sendNextPiece, one piece for each time the requestor deletes the property.
        XChangeProperty(display, asked.requestor, property, atom("INCR"), 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&size), 1);
        fTransfers.push_back(Transfer{asked.requestor, property, 0});
        reply.xselection.property = property;
    } else if (asked.target == uriList) {
        XChangeProperty(display, asked.requestor, property, uriList, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(fUriList.data()), int(fUriList.size()));
        reply.xselection.property = property;
    }
    XSendEvent(display, asked.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

// Continues the INCR transfer that a deleted property belongs to, and returns false for other
// property events. With pieces of 262040 bytes, a list of 300000 goes out as 262040, then 37960,
// then 0 bytes.
bool XdndSource::sendNextPiece(const void* propertyEvent)
{
    const XPropertyEvent& changed = *static_cast<const XPropertyEvent*>(propertyEvent);
    if (changed.state != PropertyDelete)
        return false;
    for (size_t i = 0; i < fTransfers.size(); i++) {
        Transfer& transfer = fTransfers[i];
        if (transfer.requestor != changed.window || transfer.property != changed.atom)
            continue;
        Display* display = displayOf(fDisplay);
        const size_t length = std::min(fPieceSize, fUriList.size() - transfer.offset);
        XChangeProperty(display, transfer.requestor, transfer.property, atom("text/uri-list"),
            8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(fUriList.data() + transfer.offset),
            int(length));
        transfer.offset += length;
        // The empty piece just written marks the end of the data for the requestor, so the
        // transfer is forgotten only after it.
        if (length == 0) {
            XSelectInput(display, transfer.requestor, NoEventMask);
            fTransfers.erase(fTransfers.begin() + long(i));
        }
        XFlush(display);
        return true;
    }
    return false;
}

// Takes one X event, advances the drag's state and tells the caller what it meant. The pointer is
// filled for motion and button release; its effect is the result when kFinished is returned.
XdndSource::Event XdndSource::HandleEvent(const void* xevent, Pointer* pointer)
{
    const XEvent& event = *static_cast<const XEvent*>(xevent);
    switch (event.type) {
        case MotionNotify:
            // The time of the last pointer event is kept because the XdndPosition and XdndDrop
            // messages carry it.
            fTime = event.xmotion.time;
            *pointer = Pointer{event.xmotion.x_root, event.xmotion.y_root,
                modifierBits(event.xmotion.state), 0};
            return Event::kMotion;
        case ButtonRelease: {
            fTime = event.xbutton.time;
            *pointer = Pointer{event.xbutton.x_root, event.xbutton.y_root,
                modifierBits(event.xbutton.state), 0};
            // The state in a release event still includes the button let go, so its bit is
            // removed. Left and right held give 0x500; releasing the left leaves 0x400 and the
            // drag goes on. Wheel steps come as buttons 4 and 5 and end nothing while a button is
            // held.
            const unsigned int held =
                event.xbutton.state & (Button1Mask | Button3Mask) & ~(Button1Mask << (event.xbutton.button - 1));
            return held == 0 ? Event::kRelease : Event::kHandled;
        }
        case SelectionRequest:
            if (event.xselectionrequest.owner != fWindow)
                return Event::kOther;
            serveSelection(&event.xselectionrequest);
            return Event::kHandled;
        case PropertyNotify:
            return sendNextPiece(&event.xproperty) ? Event::kHandled : Event::kOther;
        case ClientMessage:
            break;
        default:
            return Event::kOther;
    }
    // A late answer from a window that is no longer the target is swallowed, so it cannot change
    // the state of the present one.
    if (event.xclient.window != fWindow || fTarget == 0
        || Window(event.xclient.data.l[0]) != fTarget)
        return event.xclient.window == fWindow ? Event::kHandled : Event::kOther;
    if (event.xclient.message_type == atom("XdndStatus")) {
        fWaitingStatus = false;
        fAccepted = (event.xclient.data.l[1] & 1) != 0;
        if (fDropPending) {
            fDropPending = false;
            // Drop now either sends the message or, when the target refused, leaves it. A refusal
            // ends the drag with effect 0.
            if (Drop())
                return Event::kHandled;
            pointer->effect = 0;
            return Event::kFinished;
        }
        if (fPositionPending)
            sendPosition();
        return Event::kHandled;
    }
    if (event.xclient.message_type == atom("XdndFinished") && fDropSent) {
        // XdndFinished carries a success bit and the performed action only from version 5 on; for
        // older targets the drop counts as done with the action last proposed.
        const bool done = fVersion < 5 || (event.xclient.data.l[1] & 1) != 0;
        const Atom action = fVersion < 5 ? fAction : Atom(event.xclient.data.l[2]);
        pointer->effect = !done                             ? 0
            : action == atom("XdndActionLink")             ? 4
            : action == atom("XdndActionMove")             ? 2
                                                           : 1;
        // fDropSent stays true, so Over and Drop do nothing more: one object serves one drag.
        fTarget = 0;
        return Event::kFinished;
    }
    return Event::kHandled;
}

} // namespace platform
