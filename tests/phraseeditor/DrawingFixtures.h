// An editor of a fixed size drawing into a memory bitmap, for the drawing tests.
#pragma once

#include <memory>

#include "draw/PBitmap.h"
#include "draw/UIColorManager.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/draw/RichTextTestSupport.h"

namespace phrase_editor_testing {

constexpr uint32 kPaper = 0xFF102030;

// The editor shows notes 48 to 71 in rows of the given height over ticks 0 to 1024 at 16
// pixels a quarter; the bitmap is as large as the frame and filled with kPaper.
struct DrawingEditor {
    std::unique_ptr<PhraseEditorElement2> editor;
    std::unique_ptr<PBitmap> bitmap;

    DrawingEditor(uint64 options, int32 kind, float width, float height, float rowHeight = 4)
    {
        SharedFonts();
        editor = std::make_unique<PhraseEditorElement2>(nullptr, options, kind);
        editor->SetFrame(PRect(0, 0, width, height));
        editor->SetTimeRange(0, 1024);
        editor->SetNoteRange(71, 48);
        editor->rowHeight = rowHeight;
        editor->zoom = 16;
        editor->colors[0] = 0; // no background fill unless a test asks for it
        bitmap = std::make_unique<PBitmap>(PRect(0, 0, width, height), 4);
        clear();
    }
    void clear() { PBitmap::FillRect(*bitmap, bitmap->Bounds(), 0, kPaper); }
    void draw() { editor->Draw(bitmap.get()); }
    uint32 at(float x, float y) const { return bitmap->GetPixel(int32(x), int32(y)); }
    // Pixels in the rectangle that differ from the paper.
    int32 inked(PRect area) const
    {
        int32 count = 0;
        for (int32 y = int32(area.top); y < int32(area.bottom); ++y) {
            for (int32 x = int32(area.left); x < int32(area.right); ++x)
                count += bitmap->GetPixel(x, y) != kPaper ? 1 : 0;
        }
        return count;
    }
};

inline uint32 Token(uint32 token)
{
    return UIColorManager::Get()->GetColor(token);
}

} // namespace phrase_editor_testing
