#include "nckernel/GuiMeasure.h"

#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/views/Measure.h"

namespace {

void ReadElements(const tagGUIPackParams& pack, MeasureElement& first, MeasureElement& second) {
    first = {ExPoint(pack, 0), ExPoint(pack, 3), PackIntSlot(pack, 0)};
    second = {ExPoint(pack, 6), ExPoint(pack, 9), PackIntSlot(pack, 1)};
}

// The pack's element selector: 1 while element 1 is picked.
int32_t CurrentElementOf(const tagGUIPackParams& pack) {
    return pack.bFlag[0] == 1 ? 0 : 1;
}

} // namespace

long guiInitMeasureTwoElm(tagGUIPackParams* pack) {
    if (!pack) return 0;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    MeasureElement first, second;
    ReadElements(*pack, first, second);
    return InitTwoElementMeasure(CurrentElementOf(*pack), &first, &second);
}

long guiPickMeasureTwoElm(tagGUIPackParams* pack) {
    if (!pack) return 0;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    MeasureState& s = GetMeasureState();
    ReadElements(*pack, s.Element1, s.Element2);
    const int32_t current = CurrentElementOf(*pack);
    // A line half built for the other element is dropped.
    if (current != s.CurrentElement) ResetMeasurePlanePicks();
    s.CurrentElement = current;
    const int r = PickTwoElementMeasure(pack->bFlag[1]);
    if (r <= 0) return r;
    const MeasureElement& element = current == 0 ? s.Element1 : s.Element2;
    const int at = current == 0 ? 0 : 6;
    SetExPoint(*pack, at, element.Point);
    SetExPoint(*pack, at + 3, element.Vector);
    pack->dValue[0] = s.Result;
    pack->bFlag[0] = s.ResultKind;
    if (s.ResultKind == 0) {
        SetExPoint(*pack, 12, s.ResultPointA);
        SetExPoint(*pack, 15, s.ResultPointB);
    }
    return r;
}

long guiInitMeasureThick(tagGUIPackParams* pack) {
    if (!pack) return 0;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    ClearMeasureState();
    MeasureState& s = GetMeasureState();
    s.Type = 2;
    s.Element1.Vector = ExPoint(*pack, 0);
    s.UseNormal = pack->bFlag[0];
    s.KeepDirection = pack->bFlag[1];
    s.Marks1 = s.Marks2 = 0;
    return 0;
}

long guiPickMeasureThick(tagGUIPackParams* pack) {
    if (!pack) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    MeasureState& s = GetMeasureState();
    s.UseNormal = pack->bFlag[0];
    s.KeepDirection = pack->bFlag[1];
    // Without the kept direction the ray follows the picked normal, also when measured again.
    if (s.KeepDirection) s.Element1.Vector = ExPoint(*pack, 0);
    const int r = PickThicknessMeasure(pack->bFlag[2]);
    if (r == 0) return 0;
    SetExPoint(*pack, 0, s.Element1.Point);
    SetExPoint(*pack, 3, s.Element2.Point);
    SetExPoint(*pack, 6, s.Element1.Vector);
    return r;
}
