// The source side of XDND, the X11 drag-and-drop protocol: our own window owns the
// XdndSelection and offers a file list as text/uri-list to the window under the pointer,
// while a pointer grab on one of the program's windows shows the drag cursor. It runs on
// the connection the program's windows use, fed with that connection's raw events.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// "file://" URIs of the absolute paths, percent-encoded, each ended by CR LF; other paths
// are left out.
std::string FileUriList(const std::vector<std::string>& paths);

// The windows under a root point, from the top-level one down to the first that takes
// drops (target; 0 when none does) with the protocol version it speaks.
struct XdndWindowsAt {
    std::vector<unsigned long> chain;
    unsigned long target = 0;
    int version = 0;
};

// Threads: one thread (the one that reads the connection's events) uses it.
class XdndSource {
public:
    // What a raw event meant to the drag. For kMotion and kRelease the pointer fields are
    // set; for kFinished the effect.
    enum class Event { kOther, kHandled, kMotion, kRelease, kFinished };
    struct Pointer {
        int rootX = 0;
        int rootY = 0;
        int modifiers = 0; // 1 Shift, 2 Ctrl
        int effect = 0;    // 1 copy, 2 move, 4 link; 0 refused
    };

    // display: not owned; grabWindow: a mapped window of the program. An empty uriList
    // offers nothing to other programs.
    XdndSource(void* display, unsigned long grabWindow, std::string uriList);
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    // Makes the owner window and grabs the pointer with the cursor (0: the window's own).
    // False when the window cannot be made; a refused grab is not fatal, since the press
    // that started the drag already holds the pointer.
    bool Start(unsigned long cursor);
    void SetCursor(unsigned long cursor);
    XdndWindowsAt WindowsAt(int rootX, int rootY);
    Event HandleEvent(const void* xevent, Pointer* pointer);
    // Offers the data to the target (leaving an earlier one) at the point, asking for
    // the effect.
    void Over(unsigned long target, int version, int rootX, int rootY, int effect);
    void Leave();
    // Drops on the current target: false when there is none or it refused.
    bool Drop();
    unsigned long OwnerWindow() const { return fWindow; }

private:
    // A list too large for one request, handed over piece by piece: the requestor deletes
    // the property to ask for the next one, and an empty piece ends it.
    struct Transfer {
        unsigned long requestor;
        unsigned long property;
        size_t offset;
    };

    void sendClientMessage(unsigned long type, long l1, long l2, long l3, long l4);
    void sendPosition();
    void serveSelection(const void* request);
    bool sendNextPiece(const void* propertyEvent);
    unsigned long atom(const char* name);

    void* fDisplay; // not owned
    unsigned long fGrabWindow;
    std::string fUriList;
    unsigned long fWindow = 0;
    bool fGrabbed = false;
    unsigned long fTime = 0;
    unsigned long fTarget = 0;
    int fVersion = 0;
    bool fWaitingStatus = false;
    bool fPositionPending = false;
    int fRootX = 0;
    int fRootY = 0;
    unsigned long fAction = 0;
    bool fAccepted = false;
    bool fDropPending = false;
    bool fDropSent = false;
    // The most bytes one property write carries (the server's request limit); a larger
    // list goes in pieces of this size.
    size_t fPieceSize;
    std::vector<Transfer> fTransfers;
};

} // namespace platform
