// Track: the list of variation controllers applied after rendering, and the controller curves.
#include "core/PBuffer.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/song/track/Track.h"

namespace {

// The controller flag of controllers that cannot be switched off.
constexpr uint32 kFixedController = 0x4;
// The mark bits of a curve's flag byte the track sets and clears.
constexpr uint8 kCurveMarked = 0x20;
constexpr uint8 kCurveSecondMark = 0x40;

} // namespace

PhraseController* Track::GetController(int32 index) const
{
    return index >= 0 && index < controllers.Count() ? controllers.ItemAt(index) : nullptr;
}

// Returns the first match in list order, so a second controller of the same name is not reached
// this way.
PhraseController* Track::FindController(const char* controllerName) const
{
    for (PhraseController* controller : controllers) {
        if (controller->name.Equals(controllerName))
            return controller;
    }
    return nullptr;
}

bool Track::IsLastController(const PhraseController* controller) const
{
    return controllers.IndexOf(const_cast<PhraseController*>(controller)) == controllers.Count() - 1;
}

// An index outside 0 to Count() appends instead of failing. A null controller adds nothing, but
// the list is still flagged as changed.
void Track::InsertController(PhraseController* controller, int32 index)
{
    if (controller != nullptr) {
        if (index < 0 || index > controllers.Count())
            controllers.Add(controller);
        else
            controllers.AddItem(controller, index);
    }
    controllersChanged = true;
}

bool Track::RemoveController(const PhraseController* controller)
{
    const int32 index = controllers.IndexOf(const_cast<PhraseController*>(controller));
    controllersChanged = true;
    if (index < 0)
        return false;
    // The qualified call picks the removal of the TList base instead of the one TObjectList
    // offers, which RemoveNonExpressionControllers uses. Nothing is deleted in this method, so the
    // caller still has to deal with the controller.
    controllers.TList<PhraseController*>::RemoveItemAt(index);
    return true;
}

void Track::DeleteAllControllers()
{
    controllers.MakeEmpty();
    controllersChanged = true;
}

void Track::RemoveNonExpressionControllers()
{
    // Goes backwards so that a removal shifts only entries already looked at. Going forwards,
    // removing item 1 would move item 2 into its place and the loop would skip it.
    for (int32 i = controllers.Count() - 1; i >= 0; --i) {
        if (!controllers.ItemAt(i)->name.Equals("Expression"))
            controllers.RemoveItemAt(i);
    }
    controllersChanged = true;
}

void Track::MoveControllerUp(const PhraseController* controller)
{
    // Null and unknown controllers both give -1, which the test below rejects together with index
    // 0, the top of the list.
    const int32 index = controller != nullptr ? controllers.IndexOf(const_cast<PhraseController*>(controller)) : -1;
    if (index > 0)
        controllers.SwapItems(index, index - 1);
}

void Track::MoveControllerDown(const PhraseController* controller)
{
    const int32 index = controller != nullptr ? controllers.IndexOf(const_cast<PhraseController*>(controller)) : -1;
    if (index >= 0 && index < controllers.Count() - 1)
        controllers.SwapItems(index, index + 1);
}

// Sets the bypass flag on all but the fixed controllers. GetControllerTranspose passes over a
// bypassed "Transpose", so this also changes the transposition it reports.
void Track::DisableControllers()
{
    for (PhraseController* controller : controllers) {
        if ((controller->flags & kFixedController) == 0)
            controller->flags |= PhraseControllerFlags::Bypassed;
    }
}

void Track::EnableControllers()
{
    for (PhraseController* controller : controllers) {
        if ((controller->flags & kFixedController) == 0)
            controller->flags &= ~PhraseControllerFlags::Bypassed;
    }
}

// Audio tracks, folders and the metronome neither give nor receive copies: CopyControllersFrom and
// CopyCurvesFrom ask this of both tracks before they delete anything.
bool Track::takesControllerCopies() const
{
    return kind != kKindAudio && kind != kKindFolder && !IsMetronome();
}

void Track::CopyControllersFrom(const Track* other)
{
    if (other == nullptr || !takesControllerCopies() || !other->takesControllerCopies())
        return;
    DeleteAllControllers();
    for (const PhraseController* source : other->controllers) {
        // Each controller is cloned by writing it to a buffer and creating a new one from that
        // data, so the two tracks share no objects. The buffer must be rewound before reading, and
        // a controller that Create returns null for is left out.
        PBuffer scratch;
        source->Write(scratch);
        scratch.SetPosition(0);
        if (PhraseController* copy = PhraseController::Create(nullptr, scratch)) {
            controllers.Add(copy);
            controllersChanged = true;
        }
    }
    InvalidateAll(true);
}

int32 Track::CountCurves() const
{
    // A track without a curve set counts as having no curves. The loops and tests that go by this
    // count can therefore use curves without a null check of their own.
    return curves != nullptr ? curves->Count() : 0;
}

MIDICCCurve* Track::GetCurve(int32 index) const
{
    return curves != nullptr && index >= 0 && index < curves->Count() ? curves->ItemAt(index) : nullptr;
}

bool Track::HasCurve(int32 controller) const
{
    return curves != nullptr && curves->GetCurve(int8(controller), -1, false) != nullptr;
}

int32 Track::NextCurveController(int32 controller) const
{
    // 255 is the answer when the track has no curve set.
    return curves != nullptr ? curves->NextController(int8(controller)) : 255;
}

void Track::ClearCurves()
{
    if (curves != nullptr)
        curves->Clear();
}

// Creates the curve set on first use, so the other methods must expect a null set until then. The
// position is passed on reduced by one: 1 becomes 0.
MIDICCCurve* Track::AddCurve(int32 controller, int32 position)
{
    if (curves == nullptr)
        curves = new MIDICCCurveSet;
    return curves->AddCurve(int8(controller), 1, false, position - 1);
}

bool Track::IsFirstCurve(int32 controller) const
{
    return CountCurves() > 0 && curves->First()->controller == int8(controller);
}

bool Track::IsLastCurve(int32 controller) const
{
    return CountCurves() > 0 && curves->Last()->controller == int8(controller);
}

// Compares after narrowing to int8, as AddCurve does with the number it passes on. Returns -1 if
// no curve has that controller, which also covers a missing set.
int32 Track::indexOfCurve(int32 controller) const
{
    for (int32 i = 0; i < CountCurves(); ++i) {
        if (curves->ItemAt(i)->controller == int8(controller))
            return i;
    }
    return -1;
}

void Track::MoveCurveUp(int32 controller)
{
    const int32 index = indexOfCurve(controller);
    // The first curve has nowhere to go, and -1 for an unknown controller fails the same test. The
    // curves are then known to exist, so their lock can be taken.
    if (index > 0) {
        std::lock_guard<std::mutex> locker(curves->lock);
        curves->SwapItems(index, index - 1);
    }
}

void Track::MoveCurveDown(int32 controller)
{
    const int32 index = indexOfCurve(controller);
    if (index >= 0) {
        std::lock_guard<std::mutex> locker(curves->lock);
        curves->SwapItems(index, index + 1);
    }
}

void Track::MarkAllCurves()
{
    for (int32 i = 0; i < CountCurves(); ++i)
        curves->ItemAt(i)->flags |= kCurveMarked;
}

// Clears both mark bits although MarkAllCurves sets only the first: flags of 0x65 become 0x05. The
// other bits stay as they are.
void Track::UnmarkAllCurves()
{
    for (int32 i = 0; i < CountCurves(); ++i)
        curves->ItemAt(i)->flags &= uint8(~(kCurveMarked | kCurveSecondMark));
}

void Track::CopyCurvesFrom(const Track* other)
{
    if (other == nullptr || !takesControllerCopies() || !other->takesControllerCopies())
        return;
    // The track's own curves go even if the other track has none, so the result matches the other
    // track in that case too.
    ClearCurves();
    if (other->curves != nullptr) {
        PBuffer scratch;
        other->curves->Write(scratch);
        scratch.SetPosition(0);
        if (curves == nullptr)
            curves = new MIDICCCurveSet;
        curves->Read(scratch);
    }
    // The replaced curves may hold other values at the current place, so each is flagged to send
    // its value again, and the whole song is marked for a full rebuild.
    ResendControllerValues();
    InvalidateRange(0, kWholeSongEnd, true);
}
