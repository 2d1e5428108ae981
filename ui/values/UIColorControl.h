// UIColorControl: a colour swatch. The colour is a literal ARGB value, or a colour token
// of the colour manager, whose entry the control edits so that everything drawn with the
// token follows. With pop-ups it also shows the token's name and what the token is set to
// ("Custom", or "Same As '...'" another token, with one transformation). A press on the
// swatch opens a selector layer of sliders beside it; every move applies at once.
#pragma once

#include <functional>

#include "draw/ColorOKLab.h"
#include "ui/UIElement.h"

class UIColorManager;
class UIMenuField;
class UIMenuItem;
class UIPopUp;
class UIWindowBase;

// Transformation amounts of token links from percentages shown to the user, in steps of
// 5 % = 13: 5 % gives 13, 100 % gives 255; negative percentages count down from 255
// (-10 % gives 229), -100 % and below give 1.
int32 PercentToAmount(int32 percent);
// The inverse: 255 gives 100, 1 gives -100, multiples of 13 are positive percentages and
// other amounts negative ones.
int32 AmountToPercent(int32 amount);

// Belongs to its window's threads: drawing on the main thread, the press (which opens the
// selector) and the menus on the mouse job thread; colour changes take the window lock.
// The colour manager is changed on those threads too, as the theme editor does.
class UIColorControl : public UIElement {
public:
    using ChangeHandler = std::function<void(UIColorControl*)>;
    using HSVHandler = std::function<void(UIColorControl*, uint32 packedHSV)>;
    using HCLHandler = std::function<void(UIColorControl*, ui_hcl_color)>;

    // A swatch width of 0 draws a disc as wide as the swatch height. With pop-ups the
    // caption (null: none) names the token pop-up, popUpWidth sets its caption column.
    UIColorControl(UIColorManager* colors, float swatchWidth, float swatchHeight,
        bool allowTransparency, bool withPopUps, bool horizontal, const char* caption,
        float popUpWidth);
    ~UIColorControl() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;

    // Edits the token (an id 0xNN0000) from now on.
    void SetColorToken(uint32 token);
    void SetColor(uint32 color, bool invalidate);
    // In HCL mode the ARGB of the HCL colour; else the stored value (the token in token
    // mode).
    uint32 CurrentColor() const;
    void SetHCLColor(ui_hcl_color color, bool invalidate);
    ui_hcl_color HCLColor() const { return fHCLColor; }
    // No relayout, no redraw.
    void SetSwatchSize(float width, float height);
    // Called after a colour was chosen in the selector.
    void SetChangeHandler(ChangeHandler handler) { fChangeHandler = std::move(handler); }

    // Set before the swatch is pressed: the selector then shows only the hue (and the
    // transparency when allowed), with the fixed values for the rest.
    void SetHueOnly(bool hueOnly, int32 fixedSaturation, int32 fixedValue);
    void SetHueOnlyHCL(bool hueOnly, float fixedChroma, float fixedLightness);
    // Keeps a literal colour as HCL and opens the HCL selector.
    void SetHCLMode(bool hclMode) { fHCLMode = hclMode; }

    bool IsTokenMode() const { return fTokenMode; }
    UIMenuField* TokenPopUp() const { return fTokenPopUp; }
    UIMenuField* TransformationPopUp() const { return fTransformationPopUp; }
    // Where the swatch is drawn and pressed, in window coordinates.
    PRect SwatchRect(bool forPress) const;

    // Refills the token menu with the tokens this one may take, marked as it stands.
    void BuildTokenMenu(UIPopUp* menu);
    void BuildTransformationMenu(UIPopUp* menu);
    void TransformationChosen(UIMenuItem* item);

    // The selector layers, opened at the anchor (window coordinates, where the arrow
    // points); the handler gets every change.
    void OpenHSVColorSelectorLayer(uint32 packedHSV, UIWindowBase* window, PPoint anchor,
        bool showSaturationAndBrightness, bool showTransparency, HSVHandler handler);
    void OpenHCLColorSelectorLayer(ui_hcl_color color, UIWindowBase* window, PPoint anchor,
        bool showChromaAndLightness, bool showTransparency, HCLHandler handler);
    uint32 SelectorHSV() const { return fSelectorHSV; }
    ui_hcl_color SelectorHCL() const { return fSelectorHCL; }

private:
    void tokenChosen(UIMenuItem* item);
    // The token became a literal colour: "Custom:" marked, no transformation.
    void showCustom();
    void hsvChosen(uint32 packedHSV);
    void hclChosen(ui_hcl_color color);
    // The control and, in token mode, the whole window (the token is drawn elsewhere too),
    // drawn at once.
    void showChange();
    // Whether linking this control's token to the other would close a cycle.
    bool leadsBackHere(uint32 otherToken) const;
    PString tokenName(uint32 token) const;

    uint32 fSelectorHSV = 0;
    ui_hcl_color fSelectorHCL;
    UIColorManager* fColors; // not owned
    bool fTokenMode = false;
    bool fAllowTransparency;
    bool fHueOnly = false;
    bool fHorizontal;
    int32 fFixedSaturation = 128;
    int32 fFixedValue = 128;
    uint32 fColorValue = 0xFFFFFFFF;
    float fSwatchWidth;
    float fSwatchHeight;
    bool fWithPopUps;
    bool fHCLMode = false;
    float fFixedChroma = 0;
    float fFixedLightness = 0;
    ui_hcl_color fHCLColor;
    UIMenuField* fTokenPopUp = nullptr;          // a child
    UIMenuField* fTransformationPopUp = nullptr; // a child
    ChangeHandler fChangeHandler;
};
