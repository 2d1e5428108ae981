// UIContentView: the base of the previews in a file list row's Content cell (audio, text
// and image views): the view's own copy of the file's content record, the entry of the
// row it stands in, and the content overlay that the image and audio views draw (the
// column's information template in a box over the preview).
#pragma once

#include <memory>
#include <mutex>

#include "browser/ContentRecord.h"
#include "files/FileHeaders.h"
#include "ui/UIElement.h"

class RichText;
class UIButton;
class UIWindowBase;
struct FileInfo;

// The size of the previews' texts: "content_font_size" of the application (the interface
// size less 2, at least 8, before it is set).
int32 ContentFontSize();

// Where the overlay box of a text tw x th with margin m lies in a view of width x height,
// from the view's top-left, for a position 0 to 8 (three per horizontal place: left,
// centre, right; inside each top, middle, bottom).
PPoint ContentOverlayOffset(int32 position, float width, float height, float textWidth, float textHeight,
    float margin);

// Belongs to its window's threads like its row: attached, drawn and asked for help under
// the window lock. The record is copied at construction, so the view never reads a tag
// value that the file cache replaces or frees later. The players' end functions run on the
// player's side (the render thread, or whichever thread stops the sound): they reach PLAY
// only through the play switch, which the view clears when it leaves its window, and change
// PLAY by posting to the window.
class UIContentView : public UIElement {
public:
    // content: the view's own copy of the record (CopyContentTagValue of the "Content"
    // tag's value, or the block the content-view table hands a maker). maxHeight: the
    // view's largest height.
    UIContentView(ContentBytes content, uint32 flags, float maxHeight);
    ~UIContentView() override;

    const ContentBytes& Content() const { return fContent; }
    uint32 Kind() const { return ContentKind(fContent); }
    // The entry of the row the view stands in; null outside a file list row.
    FileInfo* Entry() const { return fEntry; }
    // The column of the cell (the view's user data), or null.
    FileHeaders::FileHeader* Column() const { return static_cast<FileHeaders::FileHeader*>(UserData()); }

    // The bytes the view holds: its record and what it made of it (for the bound on the
    // previews a list keeps).
    virtual int64 HeldBytes() const;
    // A preview whose PLAY is on is playing, or about to: it is kept.
    virtual bool KeepsPlaying() const { return false; }

    // The entry becomes the parent row's.
    void AttachedToParent() override;
    // Passed on to the parent.
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;

protected:
    // What an end function may reach: the PLAY button and its window while the view is in
    // one, and the number of the start it belongs to. Guarded by lock.
    struct PlaySwitch : std::enable_shared_from_this<PlaySwitch> {
        std::mutex lock;
        UIButton* play = nullptr;       // not owned
        UIWindowBase* window = nullptr; // not owned
        uint64 start = 0;
    };

    // The previews' PLAY ('PLAY') and LOOP ('REPE') icon toggles.
    static UIButton* IconToggle(int32 icon, const char* helpText);
    // A new start: the switch reaches PLAY in the window from now on; answers the start's
    // number, which the end function passes to SwitchPlayOff.
    uint64 ArmPlaySwitch(UIButton* play, UIWindowBase* window);
    // The view leaves its window or goes, or a new start begins: no end function reaches
    // PLAY any more, and what one posted before is dropped.
    void ClearPlaySwitch();
    const std::shared_ptr<PlaySwitch>& PlaySwitchHandle() const { return fPlaySwitch; }
    // For an end function, on any thread: posts PLAY's switching off to the window when the
    // start is still the switch's last one. It never waits for the window lock.
    static void SwitchPlayOff(const std::shared_ptr<PlaySwitch>& target, uint64 start);
    // The same for an end function that carries no start: the last start is switched off.
    static void SwitchLastPlayOff(PlaySwitch* target);
    // Whether PLAY is on, read under the window's lock: the window's thread switches it off
    // when a start ends, while its press runs on the pointer's thread.
    bool PlayIsOn(const UIButton* play) const;

    // Preferred 16 x 16, height from 1 to maxHeight.
    void ResetSizes(float maxHeight);
    // Takes the parent row's entry again (it may have changed since the view was attached).
    FileInfo* RefreshEntry();
    // The column's information template in a box over the view's top-left corner, placed
    // by the column's position within width x height; nothing when the column's overlay is
    // off.
    void DrawContentOverlay(PBitmap& bitmap, float width, float height);
    // The help text "{text}\n{picture}" whose picture is the bitmap, shown through rich
    // text's registry: the bitmap stays registered until ForgetHelpBitmap or destruction.
    void SetHelpTextWithBitmap(const PString& text, PBitmap* bitmap);
    // Unregisters the help bitmap; call before freeing it.
    void ForgetHelpBitmap();
    static int64 BitmapBytes(const PBitmap* bitmap);

private:
    ContentBytes fContent;
    FileInfo* fEntry = nullptr;            // not owned
    std::unique_ptr<RichText> fOverlayText; // made on first use
    const PBitmap* fHelpBitmap = nullptr;   // not owned; registered with rich text
    std::shared_ptr<PlaySwitch> fPlaySwitch = std::make_shared<PlaySwitch>();
};
