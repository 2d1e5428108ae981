// UIBorder: a frame of one to four colours or of coloured rings around one child, a
// separator of coloured lines, or a panel painted by DrawPanelFrame around one child.
#pragma once

#include <vector>

#include "ui/UIElement.h"

class UIBorder : public UIElement {
public:
    enum Style : int32 { SINGLE = 0, FOUR_COLORS = 1, RINGS = 2, LINES = 3, PANEL = 4 };
    static constexpr int32 kGroupKind = 103;

    // Style 0: bars of one literal colour.
    UIBorder(uint32 color, int32 thickness);
    // Style 1: rings in four colour values.
    UIBorder(int32 thickness, uint32 left, uint32 top, uint32 right, uint32 bottom);
    // Style 2: count rings, one colour value per ring and side, outermost first.
    UIBorder(int32 count, const uint32* left, const uint32* top, const uint32* right,
        const uint32* bottom);
    // Style 3: count lines; overlay (not owned) is drawn over them.
    UIBorder(int32 count, bool vertical, const uint32* colors, float startInset,
        float endInset, UIElement* overlay);
    // The separator: a dark and a light line in the middle of a 12-pixel strip;
    // orientation 1 is horizontal.
    UIBorder(int32 orientation, float minimumLength, float maximumLength);
    // Style 4: a panel with margins around its child.
    UIBorder(float horizontalMargin, float verticalMargin, int32 edgeWidth, uint32 edgeColor,
        int32 radius, uint32 faceColor, int32 shading);
    ~UIBorder() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void ResetPreferredSize() override;
    bool Layout(float width, float height) override;
    void CalculateLimits() override;

    int32 BorderStyle() const { return fStyle; }
    // The ring or line count (the width in pixels of the frame styles).
    int32 Thickness() const { return fThickness; }

private:
    void insets(float* left, float* top, float* right, float* bottom) const;
    void ring(PBitmap& bitmap, int32 i, uint32 left, uint32 top, uint32 right,
        uint32 bottom) const;

    int32 fStyle;
    int32 fThickness;
    uint32 fColor = 0;
    uint32 fSides[4] = {0, 0, 0, 0}; // left, top, right, bottom
    std::vector<uint32> fRingColors[4];
    bool fVertical = false;
    float fStartInset = 0;
    float fEndInset = 0;
    std::vector<uint32> fLineColors;
    UIElement* fOverlay = nullptr; // not owned
    int32 fEdgeWidth = 0;
    uint32 fEdgeColor = 0;
    int32 fRadius = 0;
    uint32 fFaceColor = 0;
    int32 fShading = 0;
};
