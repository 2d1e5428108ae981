// The icon editor: its controls, their handlers, the move and zoom drags and the preview.
#include "app/IconEditor.h"

#include <algorithm>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/UIColorManager.h"
#include "files/ContentCache.h"
#include "files/IconRepresentation.h"
#include "ui/platform/MouseCursor.h"
#include "ui/values/UIColorControl.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Builds the editor's rows of controls and writes each edit straight into the IconRepresentation
// that fIcon points to. A handler changes the fields, brings the affected controls in line, mostly
// through showControls(), and then calls changed(), which redraws the preview and calls onChange.
// SetIconRepresentation goes the other way and loads the controls from the representation. The
// move and zoom buttons follow the mouse for as long as TrackMouseMoves runs. The SVG selector
// reports back through fChosen, which the callback of its layer reads.
constexpr uint32 kHoverToken = 0xa30000;
constexpr uint32 kTextFieldFlags = 195;
constexpr int32 kHandCursor = 6;
constexpr int32 kUpDownCursor = 2;
// Limits of trackZoom() for both the overlay scale and the text size; the lower one keeps a drag
// from reaching zero or a negative size.
constexpr float kMinZoom = 0.05f;
constexpr float kMaxZoom = 3;
// Colours above this are literal ARGB colours the user chose.
constexpr uint32 kLastSpecialColour = 0xFEFFFFFF;

using ColourChoice = UIUniversalControllerT<unsigned int>;

// An icon button a text line high without face, highlighted round under the mouse.
void makeIconButton(UIButton* button, int32 icon, const char* help, bool momentary)
{
    const float line = FontManager::Get()->LineHeight(nullptr, nullptr);
    button->SetIconButton(icon, icon, momentary, help, int32(line), 1.0f, 0, 0);
    button->SetRoundHighlight(kHoverToken, int32(line / 2), false);
    button->SetFaceColor(0);
}

// A button that runs its function while it is held down (on the mouse thread).
class HeldButton : public UIButton {
public:
    HeldButton(int32 icon, const char* help, std::function<void()> held) : UIButton("", nullptr), fHeld(std::move(held))
    {
        makeIconButton(this, icon, help, true);
    }
    // Runs the function inside the press, so a drag started by trackMove() or trackZoom() happens
    // within this call. The event is not passed on to UIButton. The comparison is exact: a press
    // with a second button held as well does nothing.
    void MouseDown(PPoint, uint32 buttons, int32, uint32) override
    {
        if (buttons == 1 && fHeld)
            fHeld();
    }

private:
    std::function<void()> fHeld;
};

UIButton* newIconButton(int32 icon, const char* help, UIButtonHandler handler)
{
    auto* button = new UIButton("", std::move(handler));
    makeIconButton(button, icon, help, false);
    return button;
}

UIColorControl* newSwatch(const char* help)
{
    const float line = FontManager::Get()->LineHeight(nullptr, nullptr);
    auto* swatch = new UIColorControl(UIColorManager::Get(), line, line, false, false, true, nullptr, 0);
    swatch->SetHelpText(help);
    return swatch;
}

UIElement* newGroup(int32 kind)
{
    auto* group = new UIElement(kind, "group", 0, 0);
    group->SetSpacing(UIScale(0.25f));
    return group;
}

UIElement* labelled(const char* label, UIElement* child)
{
    return new UILabelGroup(label, UILabelGroup::kOwnWidth, child, 0, nullptr, UILabelGroup::kLabelColor);
}

// Fills the alpha byte so that the special values 0 and 1 can be given to a swatch as well: 1
// becomes 0xFF000001, a visible near-black.
uint32 opaque(uint32 colour)
{
    return colour | 0xFF000000;
}

} // namespace

UIIconEditor::UIIconEditor(IconRepresentation* icon, const PString* fileName, FileFlags flags, ContentCache* cache)
    : UIElement(2, "icon_editor", 0, 0), fIcon(icon), fCache(cache), fFileName(fileName), fFlags(flags)
{
    SetSpacing(UIScale(0.25f));
    AddChild(buildKindRow());
    fSVGGroup = newGroup(2);
    fSVGGroup->AddChild(labelled("Color:", buildColourRow()));
    fSVGGroup->AddChild(labelled("Overlay:", buildOverlayRow()));
    fSVGGroup->AddChild(labelled("Text:", buildTextRow()));
    AddChild(fSVGGroup);
    // Has to come last: it writes into the controls that the build methods above create, and those
    // pointers are null until then. It also draws the first preview.
    SetIconRepresentation(icon);
}

UIIconEditor::~UIIconEditor()
{
    // The flag is shared with callbacks that can outlive the editor, such as the one
    // openSelector() sets on its layer; they test it before they touch any member.
    fAlive->store(false);
}

void UIIconEditor::DetachedFromWindow()
{
    // Cleared as soon as the editor leaves its window, not only at destruction, so a selector
    // layer that closes afterwards changes nothing.
    fAlive->store(false);
    UIElement::DetachedFromWindow();
}

UIElement* UIIconEditor::buildKindRow()
{
    fNoneButton = newIconButton('clos', "Use the default SVG 'file' icon", [this](UIButton*) { chooseNone(); });
    fWindowsButton = newIconButton('Wind', "Use the desktop's icon for this kind of file", [this](UIButton*) { chooseWindows(); });
    fSelectButton = newIconButton('Modl', "Select or load an SVG icon.\nBrowse icons in the Documents/Plimo/SVG folder.",
        [this](UIButton* button) { openSelector(button, false); });
    UIElement* kinds = newGroup(2);
    kinds->AddChild(fNoneButton);
    kinds->AddChild(fWindowsButton);
    kinds->AddChild(fSelectButton);
    // Starts without a bitmap; renderPreview() supplies it. The equal limits below hold the image
    // at fPreviewSize, so the row keeps its size even when nothing can be rendered.
    fPreview = new UIImage(PRect(0, 0, fPreviewSize, fPreviewSize), nullptr, false);
    fPreview->SetSizeLimits(fPreviewSize, fPreviewSize, fPreviewSize, fPreviewSize, 0, 0);
    UIElement* row = newGroup(1);
    row->AddChild(kinds);
    row->AddChild(fPreview);
    return row;
}

UIElement* UIIconEditor::buildColourRow()
{
    fColourChoice = new ColourChoice(UIChoiceController::MODE_ONE_VALUE, 1028);
    // The values are the ones stored in the representation's colour: 1 and 0 are stored as they
    // are, while 2 only stands for "some literal colour" and is replaced by a real ARGB value in
    // chooseColour().
    fColourChoice->AddChoice("Original", 1)->AddChoice("Settings", 0)->AddChoice("Custom:", 2);
    fColourChoice->SetHelpText(
        "Set SVG icon color.\n\n[m]Original[/m]: use the original colors in the SVG file (no change).\n[m]Settings[/m]: "
        "use the icon color specified in the settings.\n[m]Custom[/m]: use a custom color. This may not work for "
        "every SVG file.\n");
    fColourChoice->SetChangeHandler([this](ColourChoice* choice, bool) { chooseColour(choice->Value()); });
    fColourSwatch = newSwatch("Select SVG icon color");
    fColourSwatch->SetChangeHandler([this](UIColorControl* swatch) {
        fIcon->colour = swatch->CurrentColor();
        // Remembered at once, so that going to Original or Settings and back to Custom brings this
        // colour back.
        rememberCustomColour();
        changed();
    });
    UIElement* row = newGroup(1);
    row->AddChild(fColourChoice);
    row->AddChild(fColourSwatch);
    return row;
}

UIElement* UIIconEditor::buildOverlayRow()
{
    fOverlayNoneButton = newIconButton('clos', "Do not use another SVG icon for overlay", [this](UIButton*) {
        // Place and scale are reset along with the kind, so an overlay chosen later does not
        // inherit the old drags. The overlay colour is kept.
        fIcon->overlayKind = IconRepresentation::kNoOverlay;
        fIcon->overlayX = 0;
        fIcon->overlayY = 0;
        fIcon->overlayScale = 0.5f;
        fIcon->overlayFourth = 0;
        showControls();
        changed();
    });
    fOverlaySelectButton = newIconButton('Modl',
        "Select or load an SVG icon overlay.\nBrowse icons in the Documents/Plimo/SVGOverlay folder.",
        [this](UIButton* button) { openSelector(button, true); });
    fOverlaySwatch = newSwatch("Select overlay color");
    fOverlaySwatch->SetChangeHandler([this](UIColorControl* swatch) {
        fIcon->overlayColour = swatch->CurrentColor();
        changed();
    });
    UIElement* row = newGroup(1);
    row->AddChild(fOverlayNoneButton);
    row->AddChild(fOverlaySelectButton);
    row->AddChild(fOverlaySwatch);
    row->AddChild(new HeldButton('move', "Move overlay", [this] { trackMove(true); }));
    row->AddChild(new HeldButton('zoom', "Set overlay size (zoom)", [this] { trackZoom(true); }));
    // The same width as the grid in PrepareSVGSelector(); the formula is written out in both
    // places, so changing one does not change the other.
    const float gap = UIScale(1) * 15 + 32;
    row->AddChild(new UIElement(PRect(0, 0, gap, 1), "gap", 0, gap, gap, 1, 1, 0, 0));
    return row;
}

UIElement* UIIconEditor::buildTextRow()
{
    fTextNoneButton = newIconButton('clos', "Do not use text for overlay.\nResets position and scale.", [this](UIButton*) {
        fIcon->text = "";
        fIcon->textX = 0;
        fIcon->textY = 0;
        fIcon->textSize = 0.5f;
        fIcon->textFourth = 0;
        fTextField->SetText("");
        showControls();
        changed();
    });
    fTextField = new UITextControl(UIScale(1) * 4, kTextFieldFlags);
    fTextField->SetHelpText("Enter text to overlay");
    fTextField->FixHeightToPreferred();
    fTextField->SetTypingHandler([this](UITextControl* field) {
        fIcon->text = field->Text();
        // Only the button that depends on the text is updated; showControls() would also request a
        // layout for each change typed.
        fTextNoneButton->SetValueQuietly(fIcon->text.IsEmpty() ? 1 : 0);
        changed();
    });
    fTextSwatch = newSwatch("Select text overlay color");
    fTextSwatch->SetChangeHandler([this](UIColorControl* swatch) {
        fIcon->textColour = swatch->CurrentColor();
        changed();
    });
    UIElement* row = newGroup(1);
    row->AddChild(fTextNoneButton);
    row->AddChild(fTextField);
    row->AddChild(fTextSwatch);
    row->AddChild(new HeldButton('move', "Move text overlay", [this] { trackMove(false); }));
    row->AddChild(new HeldButton('zoom', "Set text overlay size (zoom)", [this] { trackZoom(false); }));
    return row;
}

void UIIconEditor::SetIconRepresentation(IconRepresentation* icon)
{
    // Switched first, because everything below reads the new representation through fIcon.
    fIcon = icon;
    rememberCustomColour();
    // 0 and 1 select their own entries; a literal colour such as 0xFFA08040 is cut to 2, Custom.
    // The value is set silently so that chooseColour() does not run and alter the representation
    // that is just being loaded.
    fColourChoice->SetValueSilently(std::min<uint32>(fIcon->colour, 2));
    fColourSwatch->SetColor(opaque(fIcon->colour), false);
    // An overlay colour of 0 is shown as opaque black, but the stored value stays 0, which is what
    // the callback in openSelector() looks for when it applies the default colour.
    fOverlaySwatch->SetColor(opaque(fIcon->overlayColour), false);
    fTextSwatch->SetColor(fIcon->textColour, false);
    fTextField->SetText(fIcon->text.String());
    showControls();
    renderPreview();
}

bool UIIconEditor::IsSVGGroupShown() const
{
    return !fSVGGroup->IsHidden(this);
}

// The kind buttons, the SVG group and the buttons and swatches inside it as the
// representation says.
void UIIconEditor::showControls()
{
    // The tests below rely on the order of the kinds: everything from kBuiltInIcon upwards is
    // treated as an SVG icon and gets the SVG group.
    const int32 kind = fIcon->kind;
    fNoneButton->SetValueQuietly(kind == IconRepresentation::kDefaultIcon ? 1 : 0);
    fWindowsButton->SetValueQuietly(kind == IconRepresentation::kShellIcon ? 1 : 0);
    fSelectButton->SetValueQuietly(kind >= IconRepresentation::kBuiltInIcon ? 1 : 0);
    const bool svg = kind >= IconRepresentation::kBuiltInIcon;
    // Show and Hide are called only when the state differs, so repeated calls of showControls()
    // leave an element that is already right alone.
    if (svg && fSVGGroup->IsHidden(this))
        fSVGGroup->Show();
    else if (!svg && !fSVGGroup->IsHidden(this))
        fSVGGroup->Hide();
    // Original (1) and Settings (0) have no colour of their own to edit, so the swatch appears
    // only for larger values.
    const bool swatch = fIcon->colour > 1;
    if (swatch && fColourSwatch->IsHidden(this))
        fColourSwatch->Show();
    else if (!swatch && !fColourSwatch->IsHidden(this))
        fColourSwatch->Hide();
    fOverlayNoneButton->SetValueQuietly(fIcon->HasOverlay() ? 0 : 1);
    fOverlaySelectButton->SetValueQuietly(fIcon->HasOverlay() ? 1 : 0);
    fTextNoneButton->SetValueQuietly(fIcon->text.IsEmpty() ? 1 : 0);
    // The constructor gets here through SetIconRepresentation() before the editor is in a window,
    // when there is nothing to lay out.
    if (Window() != nullptr)
        RequestLayout(0, PPoint());
}

void UIIconEditor::renderPreview()
{
    // Rendered before the window is locked, so the lock covers only the exchange of the bitmap.
    // Without a cache, or when rendering gives null, the preview is emptied.
    std::unique_ptr<PBitmap> bitmap = fCache != nullptr ? fCache->RenderIcon(*fIcon, int32(fPreviewSize), fFlags) : nullptr;
    UIWindowLocker locker(Window());
    if (bitmap != nullptr) {
        // The sizes are read before the SetBitmap call because release() empties the pointer, and
        // C++ does not fix the order in which arguments are evaluated.
        const int32 width = bitmap->Width();
        const int32 height = bitmap->Height();
        fPreview->SetBitmap(bitmap.release(), true, PPoint(), width, height);
    } else {
        fPreview->SetBitmap(nullptr, false, PPoint(), 0, 0);
    }
    fPreview->Invalidate();
}

void UIIconEditor::changed()
{
    // The preview is drawn from fIcon, so callers write their fields first. The handler runs last
    // and finds the preview already renewed.
    renderPreview();
    if (onChange)
        onChange(this);
}

void UIIconEditor::rememberCustomColour()
{
    // Only fully opaque colours count: 0xFFA08040 is remembered, while 0, 1 or 0x80A08040 leave
    // the earlier colour in place.
    if (fIcon->colour > kLastSpecialColour)
        fCustomColour = fIcon->colour;
}

void UIIconEditor::chooseNone()
{
    fIcon->kind = IconRepresentation::kDefaultIcon;
    fIcon->code = fFlags;
    // Must run before the colour is set to 0, or a custom colour would be lost to a later choice
    // of Custom.
    rememberCustomColour();
    fIcon->colour = 0;
    fColourChoice->SetValueSilently(0);
    showControls();
    changed();
}

void UIIconEditor::chooseWindows()
{
    fIcon->kind = IconRepresentation::kShellIcon;
    fIcon->code = fFlags;
    if (fFileName != nullptr)
        fIcon->name = *fFileName;
    showControls();
    changed();
}

void UIIconEditor::chooseColour(uint32 choice)
{
    if (choice < 2) {
        rememberCustomColour();
        fIcon->colour = choice;
    } else {
        // Custom brings back the last remembered colour; while fCustomColour is still 0, the
        // default 0xFFA08040 is taken.
        fIcon->colour = fCustomColour > kLastSpecialColour ? fCustomColour : kDefaultCustomColour;
        fColourSwatch->SetColor(opaque(fIcon->colour), false);
    }
    showControls();
    changed();
}

void UIIconEditor::openSelector(UIButton* button, bool overlay)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    // Kept in members because the layer's callback needs them after this method has returned.
    // fChosen becomes true only in chooseFile(), so false at closing means that no file was
    // picked.
    fKindAtOpening = fIcon->kind;
    fChosen = false;
    UIElement* selector = PrepareSVGSelector(overlay);
    const layer_id layer = window->OpenStandardModalLayer(button->Frame(), SIDE_BELOW, selector, nullptr,
        MODAL_NO_BUTTONS, 0, nullptr, true);
    // The callback carries its own copy of the shared flag; reading fAlive through "this" would
    // already touch an editor that may be gone.
    ElementAlive alive = fAlive;
    window->SetLayerCallback(layer, [this, alive, overlay](layer_id) {
        if (!alive->load())
            return;
        if (fChosen) {
            // A first overlay arrives with colour 0 and would have no usable colour, so it gets
            // the default one. A colour set earlier is kept.
            if (overlay && fIcon->overlayColour == 0) {
                fIcon->overlayColour = kDefaultOverlayColour;
                fOverlaySwatch->SetColor(fIcon->overlayColour, false);
            }
            showControls();
            changed();
            return;
        }
        // Closed without a choice: the kind is put back and the buttons are set to match it.
        // onChange is not called, as nothing was edited.
        if (!overlay)
            fIcon->kind = fKindAtOpening;
        showControls();
    });
}

void UIIconEditor::chooseFile(const PString& path, bool overlay, bool relative)
{
    PString name(path);
    // The slash makes the prefix end at a folder boundary; without it a path in "SVGOverlay" would
    // also match "SVG". A file "star.svg" directly in the folder is stored as just "star.svg",
    // while a path outside it stays whole.
    const PString folder = svgFolder(overlay).Plus("/");
    if (relative && path.StartsWith(folder.String()))
        name = PString(path.String() + folder.Length());
    if (overlay) {
        fIcon->overlayKind = IconRepresentation::kOverlaySVGFile;
        fIcon->overlayName = name;
    } else {
        fIcon->kind = IconRepresentation::kSVGFileIcon;
        fIcon->name = name;
    }
    // Tells the layer's callback to refresh the controls and the preview, so callers must call
    // this method before they close the layer.
    fChosen = true;
}

void UIIconEditor::trackMove(bool overlay)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    SetMouseCursor(kHandCursor, window);
    PPoint mouse;
    int32 buttons = 0;
    window->GetMouse(&mouse, &buttons);
    // References let one drag routine serve both the overlay and the text. They point into the
    // current representation, which must therefore outlive the drag.
    float& x = overlay ? fIcon->overlayX : fIcon->textX;
    float& y = overlay ? fIcon->overlayY : fIcon->textY;
    // Offsets are fractions of the preview size, and start is the mouse position at which the
    // offset would be 0, so nothing jumps at the press. With x = 0.25 and a press at 200, start.x
    // is 200 - 32 = 168; moving to 232 gives 64 / 128 = 0.5. The result is not limited to the
    // preview.
    const PPoint start(mouse.x - x * fPreviewSize, mouse.y - y * fPreviewSize);
    // The function refers to local variables, so it must not be called once TrackMouseMoves has
    // returned.
    window->TrackMouseMoves(
        [&](PPoint point) {
            x = (point.x - start.x) / fPreviewSize;
            y = (point.y - start.y) / fPreviewSize;
            changed();
        },
        true);
    SetMouseCursor(0, window);
}

void UIIconEditor::trackZoom(bool overlay)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    SetMouseCursor(kUpDownCursor, window);
    PPoint mouse;
    int32 buttons = 0;
    window->GetMouse(&mouse, &buttons);
    float& zoom = overlay ? fIcon->overlayScale : fIcon->textSize;
    // The height at which the zoom would be 0, with 100 units of mouse travel for 1.0. At zoom 0.5
    // and a press at 300 it is 350: dragging up to 250 gives 1.0, and dragging down to 348 gives
    // 0.02, which is raised to 0.05.
    const float startHeight = mouse.y + zoom * 100;
    window->TrackMouseMoves(
        [&](PPoint point) {
            zoom = std::clamp((startHeight - point.y) * 0.01f, kMinZoom, kMaxZoom);
            changed();
        },
        true);
    SetMouseCursor(0, window);
}
