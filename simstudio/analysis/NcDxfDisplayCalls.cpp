/*
 * Serves the DXF display dialogs in three ways. Settings travel in a zeroed parameter pack
 * together with a kind number, layer and plane records are read and written in place inside the
 * kernel's own data, and the remaining calls are forwards with small conversions between DxfPoint
 * and qxpos. Writing a record changes its fields only; the build and display-list calls are
 * separate, and the caller has to make them itself.
 */
#include "simstudio/analysis/NcDxfDisplayCalls.h"

#include "nckernel/Dxf3View.h"
#include "nckernel/GuiDxfAdjust.h"
#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "platform/Utf16.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each request gets a fresh zeroed pack, so fields the caller leaves alone reach the kernel as 0.
std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

// Reads one setting into a new pack. Where the answer sits depends on the kind: 1 uses bFlag[0], 2
// uses szPath[0], 3 and 6 use int slot 0, and 4 uses int slot 1.
std::unique_ptr<tagGUIPackParams> Setting(int kind, int file = 0) {
    auto pack = ClearedPack();
    // The file index has to be in the slot before the export runs; kinds without a file send 0.
    PackIntSlot(*pack, 0) = file;
    ::guiGetDxfDisplaySetting(kind, pack.get());
    return pack;
}

// Gives a pointer into the kernel's live vector, not a copy, so use it at once: growth of the
// vector can move the records. With three layers, 0 to 2 give a record, while -1 and 3 give null.
qxDxfLayerDraw* Record(int layer) {
    std::vector<qxDxfLayerDraw>* layers = ::guiGetDxfLayerDraw();
    if (layers == nullptr || layer < 0 || static_cast<size_t>(layer) >= layers->size()) return nullptr;
    return &(*layers)[static_cast<size_t>(layer)];
}

// Works like Record for the planes of the 3-view data: null without that data or for an index
// outside 0 to kPlaneCount - 1.
qxDxfPlaneDraw* Plane(int plane) {
    qxDxf3ViewDraw* draw = ::guiGetDxf3ViewDraw();
    if (draw == nullptr || plane < 0 || plane >= qxDxf3ViewDraw::kPlaneCount) return nullptr;
    return &draw->planes[plane];
}

DxfPoint Point(const qxpos& p) {
    return {p.x, p.y, p.z};
}

qxpos Pos(const DxfPoint& p) {
    return {p.x, p.y, p.z};
}

} // namespace

bool NcDxfDisplayCalls::ShowSwitch() {
    return Setting(1)->bFlag[0] != 0;
}

void NcDxfDisplayCalls::SetShowSwitch(bool on) {
    auto pack = ClearedPack();
    pack->bFlag[0] = on ? 1 : 0;
    ::guiSetDxfDisplaySetting(1, pack.get());
}

void NcDxfDisplayCalls::SetDisplayMode(int mode) {
    auto pack = ClearedPack();
    PackIntSlot(*pack, 0) = mode;
    ::guiSetDxfDisplaySetting(5, pack.get());
}

int NcDxfDisplayCalls::FileCount() {
    // The temporary pack lives until the end of the full expression, so the slot is read before
    // the pack is freed.
    return PackIntSlot(*Setting(3), 0);
}

std::wstring NcDxfDisplayCalls::FilePath(int file) {
    auto pack = Setting(2, file);
    return platform::GetUtf16(pack->szPath[0]);
}

int NcDxfDisplayCalls::FileLayerCount(int file) {
    // Slot 0 carries the file index in; the count is taken from slot 1.
    return PackIntSlot(*Setting(4, file), 1);
}

int NcDxfDisplayCalls::LayerRecordCount() {
    // This count comes from the settings, whereas LayerCount measures the layer vector itself.
    return PackIntSlot(*Setting(6), 0);
}

long NcDxfDisplayCalls::Unload(const std::wstring& path) {
    return ::guiUnloadDxfDisplay(path.c_str());
}

long NcDxfDisplayCalls::UnloadAll() {
    return ::guiAllUnloadDxfDisplay();
}

int NcDxfDisplayCalls::LayerCount() {
    const std::vector<qxDxfLayerDraw>* layers = ::guiGetDxfLayerDraw();
    // -1 means there is no layer vector at all, 0 that it exists but is empty.
    return layers == nullptr ? -1 : static_cast<int>(layers->size());
}

bool NcDxfDisplayCalls::GetLayer(int layer, DxfLayerRecord& out) {
    const qxDxfLayerDraw* r = Record(layer);
    if (r == nullptr) return false;
    out.rotation = {r->rotX, r->rotY, r->rotZ};
    out.translation = {r->posX, r->posY, r->posZ};
    out.shown = r->show;
    out.red = r->color[0], out.green = r->color[1], out.blue = r->color[2];
    out.file = r->code;
    out.name = r->name;
    return true;
}

// Writes rotation, translation, visibility and colour only. The file and name that GetLayer fills
// in are not written back, so changing them in the record has no effect on the kernel.
bool NcDxfDisplayCalls::SetLayer(int layer, const DxfLayerRecord& in) {
    qxDxfLayerDraw* r = Record(layer);
    if (r == nullptr) return false;
    r->rotX = in.rotation.x, r->rotY = in.rotation.y, r->rotZ = in.rotation.z;
    r->posX = in.translation.x, r->posY = in.translation.y, r->posZ = in.translation.z;
    r->show = in.shown;
    r->color[0] = in.red, r->color[1] = in.green, r->color[2] = in.blue;
    return true;
}

void NcDxfDisplayCalls::BuildLayerMc(int layer) {
    ::guiBuildDxfLayerMc(layer);
}

void NcDxfDisplayCalls::UpdateDisplayLists() {
    ::guiUpdateDxfLayerDrawDL();
}

void NcDxfDisplayCalls::ClearPickInfo() {
    ::guiDxfClearPickInfo();
}

void NcDxfDisplayCalls::SetCurrentLayer(int layer) {
    ::guiSetDxfCurrentLayer(layer);
}

void NcDxfDisplayCalls::EnableLayerAxis(bool on) {
    ::guiEnableDxfLayerDrawAxis(on);
}

bool NcDxfDisplayCalls::VerticalViewAvailable() {
    // Only a result of exactly 1 counts as available; other nonzero values do not.
    return ::guiGetEnableDxfVerticalView() == 1;
}

long NcDxfDisplayCalls::LayerShapeCount(int layer, long (&counts)[7]) {
    auto pack = ClearedPack();
    const long result = ::guiGetLayerShapeCount(layer, pack.get());
    // A negative result sets all seven counts to 0, so the caller's array is filled in either
    // case.
    for (int i = 0; i < 7; ++i)
        counts[i] = result < 0 ? 0 : PackIntSlot(*pack, i);
    return result;
}

void NcDxfDisplayCalls::SetLayerVerticalView(int view, int layer) {
    ::guiSetDxfLayerVerticalView(view, layer);
}

void NcDxfDisplayCalls::FitLayerView(int view, int layer) {
    ::guiFitDxfLayerView(view, layer);
}

DxfPoint NcDxfDisplayCalls::DisplayTranslation() {
    return Point(::guiGetDxfDisplayTrans());
}

DxfPoint NcDxfDisplayCalls::DisplayRotation() {
    return Point(::guiGetDxfDisplayRot());
}

void NcDxfDisplayCalls::BuildDisplayMc(const DxfPoint& translation, const DxfPoint& rotation) {
    ::guiBuildMcDxfDisplay(Pos(translation), Pos(rotation));
}

int NcDxfDisplayCalls::LineWidth() {
    return ::guiGetDxfDisplayLineWidth();
}

void NcDxfDisplayCalls::SetLineWidth(int width) {
    ::guiSetDxfDisplayLineWidth(width);
}

// Converts the given points in place. Either pointer may be null: the kernel then gets null for
// that part too, and nothing is written back for it.
void NcDxfDisplayCalls::ConvertWorkTablePos(DxfPoint* translation, DxfPoint* rotation) {
    // The kernel works on qxpos, so local copies go in and their results are copied out
    // afterwards.
    qxpos t = translation ? Pos(*translation) : qxpos{0, 0, 0};
    qxpos r = rotation ? Pos(*rotation) : qxpos{0, 0, 0};
    ::guiConvertWorkTablePos(translation ? &t : nullptr, rotation ? &r : nullptr);
    if (translation) *translation = Point(t);
    if (rotation) *rotation = Point(r);
}

void NcDxfDisplayCalls::InitHoleReport() {
    ::guiInitHoleReport();
}

long NcDxfDisplayCalls::TermHoleReport() {
    return ::guiTermHoleReport();
}

void NcDxfDisplayCalls::SetShowHole(int on) {
    ::guiSetShowHole(static_cast<int16_t>(on));
}

long NcDxfDisplayCalls::InitHoleState(long value) {
    return ::guiInitHoleState(value);
}

long NcDxfDisplayCalls::GetAdjustInfo(int flag, DxfPoint& point, int& layer) {
    auto pack = ClearedPack();
    pack->bFlag[0] = static_cast<int16_t>(flag);
    const long result = ::guiGetDxfAdjustInfo(pack.get());
    // Here 0 is success; on any other result point and layer keep the caller's values.
    if (result != 0) return result;
    point = {pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]};
    layer = PackIntSlot(*pack, 0);
    return 0;
}

// Uses the same places in the pack as GetAdjustInfo, bFlag[0] and dValueEx[0] to [2], but sends no
// layer.
void NcDxfDisplayCalls::SetAdjustInfo(int flag, const DxfPoint& point) {
    auto pack = ClearedPack();
    pack->bFlag[0] = static_cast<int16_t>(flag);
    pack->dValueEx[0] = point.x, pack->dValueEx[1] = point.y, pack->dValueEx[2] = point.z;
    ::guiSetDxfAdjustInfo(pack.get());
}

DxfPoint NcDxfDisplayCalls::AdjustTranslation() {
    qxpos t{0, 0, 0};
    ::guiGetDxfAdjustTrans(t);
    return Point(t);
}

void NcDxfDisplayCalls::Init3View() {
    ::guiInitDxf3View();
}

bool NcDxfDisplayCalls::Has3View() {
    // Plane makes the same test, so while this is false GetPlane and SetPlane return false as
    // well.
    return ::guiGetDxf3ViewDraw() != nullptr;
}

bool NcDxfDisplayCalls::Set3Face() {
    return ::guiGetDxfSet3Face() == 1;
}

// On false the output record is left untouched.
bool NcDxfDisplayCalls::GetPlane(int plane, DxfPlaneRecord& out) {
    const qxDxfPlaneDraw* p = Plane(plane);
    if (p == nullptr) return false;
    out.offset = Point(p->translation);
    out.shown = p->show;
    out.layer = p->layer;
    return true;
}

bool NcDxfDisplayCalls::SetPlane(int plane, const DxfPlaneRecord& in) {
    qxDxfPlaneDraw* p = Plane(plane);
    if (p == nullptr) return false;
    p->translation = Pos(in.offset);
    p->show = in.shown;
    p->layer = in.layer;
    return true;
}

long NcDxfDisplayCalls::CheckBaseCircle(int layer, int plane) {
    return ::guiCheckBaseCircleDxfDisplay(layer, plane);
}

void NcDxfDisplayCalls::Build3ViewLayerMc(int plane) {
    ::guiBuildDxf3ViewLayerMc(plane);
}

void NcDxfDisplayCalls::GetBaseCircle(int& layer, double& diameter, int& colour) {
    // Layer -1 and colour 1 are what the caller gets if the export leaves them alone. The diameter
    // has no such default: the caller's own variable is passed on.
    int32_t l = -1, c = 1;
    ::guiGetBaseCircleDxfDisplay(l, diameter, c);
    layer = l;
    colour = c;
}

long NcDxfDisplayCalls::SetBaseCircle(int layer, double diameter, int colour) {
    return ::guiSetBaseCircleDxfDisplay(layer, diameter, colour);
}

long NcDxfDisplayCalls::Get3ViewTransRot(int layer, DxfPoint& translation, DxfPoint& rotation) {
    qxpos t{0, 0, 0}, r{0, 0, 0};
    const long result = ::guiGetDxf3ViewTransRot(layer, t, r);
    // Success is 1 here, unlike the 0 of GetAdjustInfo. On other results the caller's translation
    // and rotation stay as they were, though the result itself is still returned.
    if (result == 1) {
        translation = Point(t);
        rotation = Point(r);
    }
    return result;
}
