// UIIconEditor: edits how a file type or a file is drawn (an IconRepresentation): the
// default icon, the desktop's icon of a name or an SVG icon with its colour, an overlay SVG
// and an overlay text with their colours, places and sizes; with a live 128-pixel preview
// and a selector of the SVG files of "SVG" and "SVGOverlay" in the data folder.
#pragma once

#include <functional>

#include "app/SettingsFileDialog.h"
#include "files/FileFlags.h"
#include "ui/widgets/UIButton.h"

class ContentCache;
class IconRepresentation;
class UIColorControl;
class UIImage;
class UITextControl;
template <class T> class UIUniversalControllerT;

// An element of its window's threads; it writes into the representation at once.
class UIIconEditor : public UIElement {
public:
    using ChangeHandler = std::function<void(UIIconEditor*)>;

    // fileName (not owned) is read when "Windows" is chosen, so it is the text as it is then.
    UIIconEditor(IconRepresentation* icon, const PString* fileName, FileFlags flags, ContentCache* cache);
    ~UIIconEditor() override;

    void DetachedFromWindow() override;

    // Edits that representation from now on; calls no change handler.
    void SetIconRepresentation(IconRepresentation* icon);
    // The selector of the SVG files of "SVG", or of "SVGOverlay" for the overlay; the
    // caller shows it in a modal layer.
    UIElement* PrepareSVGSelector(bool overlay);

    IconRepresentation* Icon() const { return fIcon; }
    UIImage* Preview() const { return fPreview; }
    bool IsSVGGroupShown() const;

    // Called after every change made through the editor.
    ChangeHandler onChange;

    static constexpr uint32 kDefaultCustomColour = 0xFFA08040;
    static constexpr uint32 kDefaultOverlayColour = 0xFF7FC9FF;

private:
    UIElement* buildKindRow();
    UIElement* buildColourRow();
    UIElement* buildOverlayRow();
    UIElement* buildTextRow();
    void renderPreview();
    void changed();
    void showControls();
    void rememberCustomColour();
    void chooseNone();
    void chooseWindows();
    void openSelector(UIButton* button, bool overlay);
    void chooseColour(uint32 choice);
    void chooseFile(const PString& path, bool overlay, bool relative);
    void trackMove(bool overlay);
    void trackZoom(bool overlay);
    PString svgFolder(bool overlay) const;

    IconRepresentation* fIcon; // not owned
    ContentCache* fCache;      // not owned
    const PString* fFileName;  // not owned
    FileFlags fFlags;
    float fPreviewSize = 128;
    uint32 fCustomColour = 0;
    UIImage* fPreview = nullptr;
    bool fChosen = false;
    int32 fKindAtOpening = 0;
    UIButton* fNoneButton = nullptr;
    UIButton* fWindowsButton = nullptr;
    UIButton* fSelectButton = nullptr;
    UIElement* fSVGGroup = nullptr;
    UIColorControl* fColourSwatch = nullptr;
    UIUniversalControllerT<unsigned int>* fColourChoice = nullptr;
    UIButton* fOverlayNoneButton = nullptr;
    UIButton* fOverlaySelectButton = nullptr;
    UIColorControl* fOverlaySwatch = nullptr;
    UIButton* fTextNoneButton = nullptr;
    UITextControl* fTextField = nullptr;
    UIColorControl* fTextSwatch = nullptr;
    ElementAlive fAlive = NewElementAlive();
};
