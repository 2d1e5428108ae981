// UIElement's size limits: declared and current limits, layout rules, and the limits a
// group derives from its children.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "draw/FontManager.h"
#include "ui/UIElement.h"

namespace {

// Installed by every label group made, on whichever window's thread makes it, and read by
// every window's layout.
std::atomic<UIElement::AlignLabelsFunction> sAlignLabels{nullptr};

// The maximum is applied last, so it wins when the two limits contradict each other: preferred 50
// with minimum 80 and maximum 60 gives 60.
float clampPreferred(float preferred, float minimum, float maximum)
{
    return std::min(std::max(preferred, minimum), maximum);
}

} // namespace

void UIElement::SetAlignLabelsFunction(AlignLabelsFunction function)
{
    sAlignLabels.store(function);
}

// A negative size leaves that limit as it is, so a caller can change one limit and pass -1 for the
// others. The weight has its own threshold of -3 because negative weights carry meaning;
// ApplyLimits treats -2 as a fixed size. The declared and current values are set together, and the
// preferred size is not clamped until ApplyLimits or ClampToDeclaredLimits runs.
void UIElement::SetSizeLimits(float minWidth, float maxWidth, float minHeight,
    float maxHeight, float weight, float ortho)
{
    if (minWidth >= 0)
        fMinWidth = fDeclaredMinWidth = minWidth;
    if (maxWidth >= 0)
        fMaxWidth = fDeclaredMaxWidth = maxWidth;
    if (minHeight >= 0)
        fMinHeight = fDeclaredMinHeight = minHeight;
    if (maxHeight >= 0)
        fMaxHeight = fDeclaredMaxHeight = maxHeight;
    if (weight >= -3)
        fWeight = weight;
    if (ortho >= 0)
        fOrtho = ortho;
}

void UIElement::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
    float* maxHeight, float* weight, float* ortho) const
{
    if (minWidth != nullptr)
        *minWidth = fMinWidth;
    if (maxWidth != nullptr)
        *maxWidth = fMaxWidth;
    if (minHeight != nullptr)
        *minHeight = fMinHeight;
    if (maxHeight != nullptr)
        *maxHeight = fMaxHeight;
    if (weight != nullptr)
        *weight = fWeight;
    if (ortho != nullptr)
        *ortho = fOrtho;
}

// Stores the size without clamping it. A negative width also acts as a request: CalculateLimits on
// a group reads it as an order to reset the preferred sizes of its leaf children.
void UIElement::SetPreferredSize(float width, float height)
{
    fPreferredWidth = width;
    fPreferredHeight = height;
}

void UIElement::GetPreferredSize(float* width, float* height) const
{
    if (width != nullptr)
        *width = fPreferredWidth;
    if (height != nullptr)
        *height = fPreferredHeight;
}

void UIElement::GetDeclaredLimits(float* minWidth, float* maxWidth, float* minHeight,
    float* maxHeight) const
{
    if (minWidth != nullptr)
        *minWidth = fDeclaredMinWidth;
    if (maxWidth != nullptr)
        *maxWidth = fDeclaredMaxWidth;
    if (minHeight != nullptr)
        *minHeight = fDeclaredMinHeight;
    if (maxHeight != nullptr)
        *maxHeight = fDeclaredMaxHeight;
}

// Records what the content needs, then lets the adjust flags turn that size into a current limit.
// The declared limits stay untouched, so the next ApplyLimits still brings the result back into
// the declared range.
void UIElement::SetMeasuredSize(float width, float height)
{
    fPreferredWidth = width;
    fPreferredHeight = height;
    if ((fFlags & UI_ADJUST_MINIMUM_WIDTH) != 0)
        fMinWidth = width;
    if ((fFlags & UI_ADJUST_MINIMUM_HEIGHT) != 0)
        fMinHeight = height;
    if ((fFlags & UI_ADJUST_MAXIMUM_WIDTH) != 0)
        fMaxWidth = width;
    if ((fFlags & UI_ADJUST_MAXIMUM_HEIGHT) != 0)
        fMaxHeight = height;
}

// Changes the current limits and not the declared ones. With a declared maximum of 100,
// PinWidth(150) lasts until ApplyLimits, which brings both limits down to 100.
void UIElement::PinWidth(float width)
{
    fMinWidth = fMaxWidth = width;
}

void UIElement::PinHeight(float height)
{
    fMinHeight = fMaxHeight = height;
}

void UIElement::SetMargins(float left, float top, float right, float bottom)
{
    fMarginLeft = left;
    fMarginTop = top;
    fMarginRight = right;
    fMarginBottom = bottom;
}

void UIElement::GetMargins(float* left, float* top, float* right, float* bottom) const
{
    if (left != nullptr)
        *left = fMarginLeft;
    if (top != nullptr)
        *top = fMarginTop;
    if (right != nullptr)
        *right = fMarginRight;
    if (bottom != nullptr)
        *bottom = fMarginBottom;
}

float UIElement::StandardMargin()
{
    return UIScale(1.5f);
}

void UIElement::SetDefaultMargins()
{
    const float margin = StandardMargin();
    SetMargins(margin, margin, margin, margin);
}

// Rules fill the slots from the front, and a code of 0 marks the end of the list. Setting a code
// that is already stored replaces its value in place and so keeps its position in the running
// order. When eight different codes are stored, a ninth is ignored.
void UIElement::SetLayoutRule(int16 code, float value)
{
    Sparse& rules = sparse();
    for (int32 i = 0; i < 8; i++) {
        if (rules.ruleCodes[i] == 0 || rules.ruleCodes[i] == code) {
            rules.ruleCodes[i] = code;
            rules.ruleValues[i] = value;
            return;
        }
    }
}

int16 UIElement::LayoutRuleCode(int32 index) const
{
    return index >= 0 && index < 8 && fSparse != nullptr ? fSparse->ruleCodes[index] : int16(0);
}

void UIElement::ClearLayoutRules()
{
    if (fSparse == nullptr)
        return;
    // Clearing the codes is enough, because ApplyLimits stops at the first zero code and never
    // reads the value beside it.
    for (int16& code : fSparse->ruleCodes)
        code = 0;
}

void UIElement::FixSizeToPreferred()
{
    // 0x0C10 reads as operation 0 (copy), source 1 (preferred width), targets 0x400 and 0x800
    // (minimum and maximum width). 0x3020 does the same for the height, with source 2 and targets
    // 0x1000 and 0x2000. The value 0 goes unused, since the source is a field.
    SetLayoutRule(0x0C10, 0);
    SetLayoutRule(0x3020, 0);
}

void UIElement::FixWidthToPreferred()
{
    SetLayoutRule(0x0C10, 0);
}

void UIElement::FixHeightToPreferred()
{
    SetLayoutRule(0x3020, 0);
}

void UIElement::SetFixedWidth(float width)
{
    // Source 0 means the rule's own value, and the targets 0x100, 0x400 and 0x800 are the
    // preferred, minimum and maximum width. A second call with another width reuses the same slot.
    SetLayoutRule(0x0D00, width);
}

void UIElement::SetFixedHeight(float height)
{
    SetLayoutRule(0x3200, height);
}

// Starts again from the smallest size and lets ApplyLimits raise or replace it, so layout rules
// still have their say in the final preferred size.
void UIElement::ResetPreferredSize()
{
    fPreferredWidth = fMinWidth;
    fPreferredHeight = fMinHeight;
    ApplyLimits();
}

// Works in a fixed order: fixed-size weight, declared range, preferred size, then the layout
// rules. The rules come last and their results are not clamped here, so a rule can take a size
// outside the declared limits.
void UIElement::ApplyLimits()
{
    // A weight of -2 means the element does not stretch, so both limits collapse onto the
    // preferred size before the declared range is applied.
    if (fWeight == -2) {
        fMinWidth = fMaxWidth = fPreferredWidth;
        fMinHeight = fMaxHeight = fPreferredHeight;
    }
    // Both current limits are forced into the declared range. With a declared width of 10 to 100,
    // a current minimum of 5 becomes 10 and a current maximum of 500 becomes 100.
    fMinWidth = std::min(std::max(fMinWidth, fDeclaredMinWidth), fDeclaredMaxWidth);
    fMinHeight = std::min(std::max(fMinHeight, fDeclaredMinHeight), fDeclaredMaxHeight);
    fMaxWidth = std::max(std::min(fMaxWidth, fDeclaredMaxWidth), fDeclaredMinWidth);
    fMaxHeight = std::max(std::min(fMaxHeight, fDeclaredMaxHeight), fDeclaredMinHeight);
    fPreferredWidth = clampPreferred(fPreferredWidth, fMinWidth, fMaxWidth);
    fPreferredHeight = clampPreferred(fPreferredHeight, fMinHeight, fMaxHeight);

    // Rules run in slot order, and one rule sees the sizes left by those before it, so reordering
    // them can change the result.
    for (int32 i = 0; fSparse != nullptr && i < 8 && fSparse->ruleCodes[i] != 0; i++) {
        const int32 code = fSparse->ruleCodes[i];
        const float ruleValue = fSparse->ruleValues[i];
        // The lowest four bits choose the operation, the next four the source, and the bits from
        // 0x100 up the fields to write.
        const int32 operation = code & 0xF;
        float source = ruleValue;
        switch ((code >> 4) & 0xF) {
        case 1: source = fPreferredWidth; break;
        case 2: source = fPreferredHeight; break;
        case 3: source = fMinWidth; break;
        case 4: source = fMaxWidth; break;
        case 5: source = fMinHeight; break;
        case 6: source = fMaxHeight; break;
        default: break;
        }
        const float* targets[6] = {&fPreferredWidth, &fPreferredHeight, &fMinWidth,
            &fMaxWidth, &fMinHeight, &fMaxHeight};
        const int32 targetBits[6] = {0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000};
        float result;
        switch (operation) {
        case 0: result = source; break;
        case 2: result = source + ruleValue; break;
        // Rounds down to a whole unit: a source of 101 with a rule value of 0.5 gives 50.
        case 3: result = std::floor(source * ruleValue); break;
        case 4: result = std::min(ruleValue, source); break;
        case 5: result = std::max(ruleValue, source); break;
        case 6:
        case 7:
            // For these two operations the target bits name inputs as well as outputs. Code 0x0317
            // takes the larger of preferred width and height and writes it to both, so 40 by 24
            // becomes 40 by 40.
            result = source;
            for (int32 t = 0; t < 6; t++) {
                if ((code & targetBits[t]) != 0)
                    result = operation == 6 ? std::min(result, *targets[t])
                                            : std::max(result, *targets[t]);
            }
            break;
        // An unknown operation has no result, so the rule must be skipped before the writes below.
        default: continue;
        }
        if (code & UI_SET_PREFW)
            fPreferredWidth = result;
        if (code & UI_SET_PREFH)
            fPreferredHeight = result;
        // Moving one width limit drags the other width fields along, which keeps minimum,
        // preferred and maximum in order. If a rule sets both limits, as 0x0D00 does, all three
        // widths end up at the result.
        if (code & UI_SET_MINW) {
            fMinWidth = result;
            fMaxWidth = std::max(fMaxWidth, result);
            fPreferredWidth = std::max(fPreferredWidth, result);
        }
        if (code & UI_SET_MAXW) {
            fMaxWidth = result;
            fMinWidth = std::min(fMinWidth, result);
            fPreferredWidth = std::min(fPreferredWidth, result);
        }
        if (code & UI_SET_MINH)
            fMinHeight = result;
        if (code & UI_SET_MAXH)
            fMaxHeight = result;
    }
}

// Hide counts include the hides inherited from ancestors, so a child is hidden in its own right
// when its count exceeds this element's. With both at 1, the child is hidden just through its
// parent and keeps its place in the layout.
bool UIElement::IsLayoutEligible(const UIElement* child) const
{
    if ((child->fFlags & UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT) != 0)
        return false;
    return (child->fFlags & UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN) == 0
        || child->fHideCount <= fHideCount;
}

int32 UIElement::CountLayoutChildren()
{
    int32 count = 0;
    for (int32 i = 0; i < CountChildren(); i++)
        count += IsLayoutEligible(ChildAt(i)) ? 1 : 0;
    return count;
}

namespace {

// Brings one child's limits up to date and then adds them to the sums. Nested groups go back
// through CalculateLimits, so limits are worked out from the leaves upward.
void addChildLimits(UIElement* child, bool reset, bool eligible, ChildLimitSums& sums)
{
    if (child->GroupType() != 0) {
        child->CalculateLimits();
    } else {
        float preferredWidth;
        child->GetPreferredSize(&preferredWidth, nullptr);
        // A preferred width of zero or less counts as not yet measured, so the leaf is reset even
        // when the caller did not ask for it.
        if (reset || preferredWidth <= 0) {
            child->ResetPreferredSize();
            child->ApplyLimits();
            child->GetPreferredSize(&preferredWidth, nullptr);
            if (preferredWidth < 0) {
                child->ResetPreferredSize();
                child->ApplyLimits();
            }
        }
    }
    // Layout rules may have pushed the child outside its declared range, so it is clamped again
    // before its parent reads the limits.
    child->ClampToDeclaredLimits();
    float minW, maxW, minH, maxH, weight, prefW, prefH;
    child->GetSizeLimits(&minW, &maxW, &minH, &maxH, &weight, nullptr);
    child->GetPreferredSize(&prefW, &prefH);
    if (weight == -2) {
        minW = maxW = prefW;
        minH = maxH = prefH;
    }
    // An excluded child leaves here with fresh limits of its own, ready for when it takes part
    // again, but adds nothing to the sums.
    if (!eligible)
        return;
    sums.maxMinWidth = std::max(sums.maxMinWidth, minW);
    sums.maxMinHeight = std::max(sums.maxMinHeight, minH);
    sums.maxMaxWidth = std::max(sums.maxMaxWidth, maxW);
    sums.maxMaxHeight = std::max(sums.maxMaxHeight, maxH);
    sums.maxPrefWidth = std::max(sums.maxPrefWidth, prefW);
    sums.maxPrefHeight = std::max(sums.maxPrefHeight, prefH);
    sums.sumMinWidth += minW;
    sums.sumMinHeight += minH;
    sums.sumMaxWidth += maxW;
    sums.sumMaxHeight += maxH;
    sums.sumPrefWidth += prefW;
    sums.sumPrefHeight += prefH;
    sums.sumWeight += weight;
    sums.smallestMaxWidth = std::min(sums.smallestMaxWidth, maxW);
    sums.smallestMaxHeight = std::min(sums.smallestMaxHeight, maxH);
}

} // namespace

// A lighter step than ApplyLimits: it runs no layout rules and ignores the weight, so it can
// follow them without undoing them by running them again.
void UIElement::ClampToDeclaredLimits()
{
    fMinWidth = std::max(fMinWidth, fDeclaredMinWidth);
    fMaxWidth = std::min(fMaxWidth, fDeclaredMaxWidth);
    fMinHeight = std::max(fMinHeight, fDeclaredMinHeight);
    fMaxHeight = std::min(fMaxHeight, fDeclaredMaxHeight);
    fPreferredWidth = clampPreferred(fPreferredWidth, fMinWidth, fMaxWidth);
    fPreferredHeight = clampPreferred(fPreferredHeight, fMinHeight, fMaxHeight);
}

// Treats the element as if it were its own single child, so the largest, summed and smallest
// figures are the same.
void UIElement::fillSumsFromOwnLimits(ChildLimitSums& sums) const
{
    sums = ChildLimitSums();
    sums.maxMinWidth = sums.sumMinWidth = fMinWidth;
    sums.maxMinHeight = sums.sumMinHeight = fMinHeight;
    sums.maxMaxWidth = sums.sumMaxWidth = sums.smallestMaxWidth = fMaxWidth;
    sums.maxMaxHeight = sums.sumMaxHeight = sums.smallestMaxHeight = fMaxHeight;
    sums.maxPrefWidth = sums.sumPrefWidth = fPreferredWidth;
    sums.maxPrefHeight = sums.sumPrefHeight = fPreferredHeight;
}

void UIElement::SumChildLimits(bool reset, ChildLimitSums& sums)
{
    if (CountChildren() == 0) {
        fillSumsFromOwnLimits(sums);
        return;
    }
    sums = ChildLimitSums();
    for (int32 i = 0; i < CountChildren(); i++) {
        UIElement* child = ChildAt(i);
        addChildLimits(child, reset, IsLayoutEligible(child), sums);
    }
}

// Counts the given child as eligible even if it is hidden or excluded. A null child falls back to
// this element's own limits.
void UIElement::SumChildLimits(UIElement* one, bool reset, ChildLimitSums& sums)
{
    if (CountChildren() == 0 || one == nullptr) {
        fillSumsFromOwnLimits(sums);
        return;
    }
    sums = ChildLimitSums();
    addChildLimits(one, reset, true, sums);
}

// Gives the cells in a column a common width across the rows, where a row is a child of group kind
// 1. Must run after SumChildLimits, which refreshes the cell limits read here and fills the sums
// used for the heights.
void UIElement::alignMatrixColumns(ChildLimitSums& sums)
{
    int32 columns = 0;
    for (int32 i = 0; i < CountChildren(); i++) {
        if (ChildAt(i)->fGroupKind == 1)
            columns = std::max(columns, ChildAt(i)->CountChildren());
    }
    float total = 0;
    for (int32 j = 0; j < columns; j++) {
        float widestMin = 0;
        float widestPreferred = 0;
        for (int32 i = 0; i < CountChildren(); i++) {
            UIElement* row = ChildAt(i);
            // ChildAt returns null past the last cell, so rows shorter than the widest one simply
            // sit out the later columns.
            if (row->fGroupKind != 1 || row->ChildAt(j) == nullptr)
                continue;
            widestMin = std::max(widestMin, row->ChildAt(j)->fMinWidth);
            widestPreferred = std::max(widestPreferred, row->ChildAt(j)->fPreferredWidth);
        }
        // Needs a second pass, because the widest cell is not known until the whole column has
        // been read.
        for (int32 i = 0; i < CountChildren(); i++) {
            UIElement* row = ChildAt(i);
            if (row->fGroupKind != 1 || row->ChildAt(j) == nullptr)
                continue;
            row->ChildAt(j)->fMinWidth = widestMin;
            row->ChildAt(j)->fPreferredWidth = widestPreferred;
        }
        total += widestMin;
    }
    float columnGap = 0;
    // One gap serves the whole matrix: the spacing of the first row that has any.
    for (int32 i = 0; i < CountChildren(); i++) {
        if (ChildAt(i)->fGroupKind == 1 && ChildAt(i)->fSpacing != 0) {
            columnGap = ChildAt(i)->fSpacing;
            break;
        }
    }
    const int32 eligible = CountLayoutChildren();
    const float gaps = eligible > 1 ? float(eligible - 1) * fSpacing : 0;
    const float hm = fMarginLeft + fMarginRight;
    const float vm = fMarginTop + fMarginBottom;
    // Columns 30, 50 and 20 wide with a gap of 4 give 100 + 2 * 4 = 108.
    fMinWidth = total + float(std::max(columns - 1, 0)) * columnGap;
    fPreferredWidth = fMinWidth;
    fMaxWidth = (fFlags & UI_MAXIMUM_WIDTH_IS_MINIMUM_OF_MAXWS) != 0
        ? std::max(sums.smallestMaxWidth + hm, fMinWidth)
        : sums.maxMaxWidth + hm;
    fMinHeight = sums.sumMinHeight + vm + gaps;
    fMaxHeight = sums.sumMaxHeight + vm + gaps;
    fPreferredHeight = sums.sumPrefHeight + vm;
}

// Derives a group's limits from its children: kind 1 adds widths and takes the largest height,
// kind 2 adds heights and takes the largest width, and kind 3 lines up a matrix.
void UIElement::CalculateLimits()
{
    // Must be read first, since the preferred width is overwritten further down.
    const bool reset = fPreferredWidth < 0;
    ChildLimitSums sums;
    if (fGroupKind == 0) {
        // An element that is not a group takes nothing from its children, but their limits are
        // still refreshed; the sums themselves are dropped.
        ResetPreferredSize();
        ApplyLimits();
        if (CountChildren() > 0)
            SumChildLimits(reset, sums);
        return;
    }
    // Loaded once, so the pointer tested for null is the one called even if another thread stores
    // a new function meanwhile.
    const AlignLabelsFunction alignLabels = sAlignLabels.load();
    if (fGroupKind == 2 && CountChildren() > 0 && alignLabels != nullptr)
        alignLabels(this);
    SumChildLimits(reset, sums);
    const float hm = fMarginLeft + fMarginRight;
    const float vm = fMarginTop + fMarginBottom;
    const int32 eligible = CountLayoutChildren();
    // Spacing falls between children, not around them: three eligible children with spacing 4 give
    // 8, and a single child gives 0.
    const float gaps = eligible > 1 ? float(eligible - 1) * fSpacing : 0;
    if (fGroupKind == 1) {
        fMinWidth = sums.sumMinWidth + hm + gaps;
        fMaxWidth = sums.sumMaxWidth + hm + gaps;
        fPreferredWidth = sums.sumPrefWidth + hm + gaps;
        fMinHeight = sums.maxMinHeight + vm;
        // With the flag, the most restrictive child sets the maximum, but it cannot drop below the
        // group's own minimum: a smallest maximum of 20 against a minimum of 30 gives 30.
        fMaxHeight = (fFlags & UI_MAXIMUM_HEIGHT_IS_MINIMUM_OF_MAXHS) != 0
            ? std::max(sums.smallestMaxHeight + vm, fMinHeight)
            : sums.maxMaxHeight + vm;
        fPreferredHeight = sums.maxPrefHeight + vm;
    } else if (fGroupKind == 2) {
        fMinWidth = sums.maxMinWidth + hm;
        fMaxWidth = (fFlags & UI_MAXIMUM_WIDTH_IS_MINIMUM_OF_MAXWS) != 0
            ? std::max(sums.smallestMaxWidth + hm, fMinWidth)
            : sums.maxMaxWidth + hm;
        fPreferredWidth = sums.maxPrefWidth + hm;
        fMinHeight = sums.sumMinHeight + vm + gaps;
        fMaxHeight = sums.sumMaxHeight + vm + gaps;
        fPreferredHeight = sums.sumPrefHeight + vm + gaps;
    } else if (fGroupKind == 3) {
        alignMatrixColumns(sums);
    }
    // Comes last so that the group's declared limits and layout rules override what the children
    // asked for.
    ApplyLimits();
}
