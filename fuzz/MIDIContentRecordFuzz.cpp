// Fuzzes the MIDI preview with any bytes as a "Content" tag's value (its 32-bit length, then
// the record): the view rebuilds its song from the record, is drawn once with its notes and
// its overlay, and PLAY is pressed without an application, so nothing plays. Nothing reads
// past the record whatever its header announces, and nothing the song refuses stays on the
// heap.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzFonts.h"
#include "browser/UIMIDIContents.h"
#include "draw/PBitmap.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/widgets/UIButton.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000)
        return 0;
    FuzzFonts();
    // The record as a tag value on the heap with nothing after it; the kind is forced to
    // 'MIDI' so that short inputs reach the block reader.
    std::vector<uint8> tagValue(4 + size);
    const auto length = uint32(size);
    std::memcpy(tagValue.data(), &length, 4);
    if (size > 0)
        std::memcpy(tagValue.data() + 4, data, size);
    if (size >= 4 && data[0] != 'I')
        std::memcpy(tagValue.data() + 4, &kContentMIDI, 4);

    PBitmap target(PRect(0, 0, 320, 140), 4);
    auto* view = new UIMIDIContents(tagValue.data());
    const PRect frame(10, 10, 310, 130);
    view->SetFrame(frame);
    view->Draw(target, frame);
    view->NoteView()->Draw(target, frame);
    view->DrawAfterChildren(target, frame);
    view->PlayButton()->SetValue(1);
    view->PlayButton()->Invoke();
    view->StartPlayback();
    delete view;
    return 0;
}
