// UILinkLabel: a clickable text that calls its handler, posts its message, or opens its
// target (a web address, a file or a folder with its program; an e-mail address in the
// mail program); and the two free functions that open targets for other callers.
#pragma once

#include <functional>
#include <memory>

#include "core/PString.h"
#include "draw/RichText.h"
#include "ui/UIElement.h"

class PFont;
class PMessage;

// Opens the document, folder or address with its program and returns at once; a relative
// path is taken from the current folder. P_OK once the opener started, else P_ERROR (the
// opener's own failure is logged when it ends).
status_t ShellOpen(const char* target);
// Opens a new mail in the mail program: "mailto:address?subject=...&body=..." with the
// texts inserted as given (callers encode line breaks as "%0D%0A"), cut to 2020 bytes.
status_t SendMail(const char* address, const char* subject, const char* body);

// Belongs to its window's threads like every element: drawing and MouseMoved on the main
// thread, MouseDown on the mouse job thread.
class UILinkLabel : public UIElement {
public:
    static constexpr uint32 kDefaultHoverColor = 0xff9bc0ff;
    static constexpr uint32 kNormalText = 0xf30000;

    // text is markup: outside text goes through RichText::Escape first. url: the target,
    // copied; null or empty makes the text the target. font null: the default font.
    UILinkLabel(const char* text, const char* url, PFont* font, uint32 color,
        uint32 hoverColor, bool fullLineHeight);
    UILinkLabel(const char* text, PFont* font, uint32 color, uint32 hoverColor,
        bool fullLineHeight);
    // message: copied; posted on a press when no handler takes it.
    UILinkLabel(const char* text, const PMessage* message, PFont* font, uint32 color);
    UILinkLabel(const char* text, bool fullLineHeight);
    UILinkLabel(const char* text, std::function<void(UILinkLabel*)> click,
        bool fullLineHeight);
    ~UILinkLabel() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void ResetPreferredSize() override;

    void SetText(const char* text);
    const char* Text() const { return fText->Text(); }
    void SetFont(PFont* font);
    PFont* Font() const { return fText->Font(); }
    void UpdateSize();
    void TextSize(int32* width, int32* height);
    RichText* TextObject() { return fText.get(); }
    const char* Url() const { return fUrl.String(); }
    void SetBackgroundColor(uint32 color) { fBackgroundColor = color; }
    bool IsHovered() const { return fHovered; }
    // Buttons and modifier keys of the last press, for the handlers.
    int32 LastButtons() const { return fLastButtons; }
    int32 LastModifiers() const { return fLastModifiers; }

    // Assigned by the owner; onDoubleClick hears the further presses of a multi-click.
    std::function<void(UILinkLabel*)> onClick;
    std::function<void(UILinkLabel*)> onDoubleClick;

private:
    void initLink(const char* text, PFont* font);
    void openTarget();

    std::unique_ptr<RichText> fText;
    PString fUrl;
    bool fFullLineHeight;
    uint32 fBackgroundColor = 0;
    uint32 fHoverColor;
    uint32 fColor;
    bool fHovered = false;
    std::unique_ptr<PMessage> fMessage;
    int32 fLastButtons = 0;
    int32 fLastModifiers = 0;
};
