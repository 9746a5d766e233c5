// The DXF display's exports.
#include "nckernel/GuiDxfDisplay.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/dxf/DxfCtrl.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"

#include "cutsolid/slgeometry.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

namespace {

constexpr long kDxfLoadFailed = -3914;
constexpr long kDxfLoadOrigin = 0x3000152;
constexpr long kNoBaseCircle = -1410;
constexpr long kBaseCircleOrigin = 0x1000152;
// The base plane code of the ZX plane.
constexpr int kPlaneZX = 11;
// Longest message argument text.
constexpr size_t kArgumentText = 511;

// The reference lets one helper serve the getter, the setter and guiApplyPrjInterface, so a write
// through it changes the shared view layer switch itself.
int16_t& DisplaySwitch() {
    return GetViewLayerSwitches().dxf;
}

void SetPackPath(tagGUIPackParams& pack, const std::wstring& path) {
    platform::PutUtf16(pack.szPath[0], path);
}

// Widths 1, 2 and 3 pass and anything else gives the fallback, which is returned unchecked. With a
// fallback of 2, a width of 5 or 0 becomes 2.
int32_t ValidLineWidth(int32_t width, int32_t fallback) {
    return width >= 1 && width <= 3 ? width : fallback;
}

} // namespace

// The pack is both question and answer. Slot 0 carries the file index for kinds 2 and 4 but
// receives the result of kinds 3, 5 and 6, so a caller that reuses one pack must set the index
// again. An unlisted kind leaves the pack as it came.
int32_t guiGetDxfDisplaySetting(int32_t kind, tagGUIPackParams* pack) {
    // The files and layers that a load on the worker grows.
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (pack == nullptr) return 0;
    const CQxDxf& d = GetDxfDisplay();
    const int32_t file = PackIntSlot(*pack, 0);
    const bool fileExists = file >= 0 && static_cast<size_t>(file) < d.files.size();
    switch (kind) {
    case 1: pack->bFlag[0] = DisplaySwitch(); break;
    case 2: SetPackPath(*pack, fileExists ? d.files[static_cast<size_t>(file)]->path : std::wstring()); break;
    case 3: PackIntSlot(*pack, 0) = static_cast<int32_t>(d.files.size()); break;
    case 4:
        // An index outside the loaded files gives a layer count of 0 here and an empty path for
        // kind 2. The return value is 0 either way, so it does not tell the caller that the index
        // was wrong.
        PackIntSlot(*pack, 1) = fileExists ? static_cast<int32_t>(d.files[static_cast<size_t>(file)]->layers.size()) : 0;
        break;
    case 5: PackIntSlot(*pack, 0) = GetDxfDisplaySettings().mode; break;
    case 6: PackIntSlot(*pack, 0) = static_cast<int32_t>(d.layers.size()); break;
    default: break;
    }
    return 0;
}

int32_t guiSetDxfDisplaySetting(int32_t kind, tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    if (kind == 1) DisplaySwitch() = pack->bFlag[0];
    // Setting the mode that is already active keeps the built display lists, so repeated calls
    // from a dialog cost no rebuild.
    if (kind == 5 && GetDxfDisplaySettings().mode != PackIntSlot(*pack, 0)) {
        // The lists of the layers and of the planes differ.
        GetDxfDisplaySettings().mode = PackIntSlot(*pack, 0);
        InvalidateDxfDisplayLists();
    }
    return 0;
}

long guiLoadDxfDisplay(const wchar_t* path, int32_t keepEmptyLayers) {
    // The loading job calls this on a worker: the kernel's state is held while the files change.
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const long r = GetDxfDisplay().Load(path, keepEmptyLayers != 0);
    InvalidateDxfDisplayLists();
    long result = 0;
    // Only a negative result counts as failure. The caller sees a plain -1, while the code from
    // Load travels in the message.
    if (r < 0) {
        // The path becomes the message's argument text, cut to its first 511 characters: a path of
        // 600 characters loses its last 89. It is set before the message is posted so that the
        // text is there for it.
        if (path != nullptr && path[0] != 0) SetMessageWordText(std::wstring(path).substr(0, kArgumentText));
        PostNcMessage(kDxfLoadFailed, r, kDxfLoadOrigin, 1);
        result = -1;
    }
    // Also after a failure: files loaded before stay, and the views are fitted to what is shown.
    RefreshDxfDisplays(true);
    // The refresh above still runs under the lock, so the files cannot change between the load and
    // the fitting of the views.
    guard.ReleaseWithoutHandOver();
    return result;
}

long guiUnloadDxfDisplay(const wchar_t* path) {
    // A load on the loading job's worker holds the lock while it adds files.
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    CQxDxf& d = GetDxfDisplay();
    // RemoveFile takes no argument and works on the file that FindFile has just found, so the two
    // must stay together in this order. A null path or one that is not loaded changes nothing and
    // still returns 0.
    if (path != nullptr && d.FindFile(path)) {
        d.RemoveFile();
        d.UpdateLayerIndexes();
        InvalidateDxfDisplayLists();
    }
    return 0;
}

long guiAllUnloadDxfDisplay() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    GetDxfDisplay().UnloadAll();
    InvalidateDxfDisplayLists();
    return 0;
}

long guiFreeDxfDisplay() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    GetDxfDisplay().Clear();
    InvalidateDxfDisplayLists();
    return 0;
}

// The values are stored first and the matrix is built from the stored copies, so
// guiGetDxfDisplayTrans and guiGetDxfDisplayRot report what the matrix was made from.
void guiBuildMcDxfDisplay(qxpos translation, qxpos rotation) {
    DxfDisplaySettings& s = GetDxfDisplaySettings();
    s.translation = translation;
    s.rotation[0] = rotation.x;
    s.rotation[1] = rotation.y;
    s.rotation[2] = rotation.z;
    BuildDxfDisplayMatrix(s.translation, s.rotation);
}

qxpos guiGetDxfDisplayTrans() {
    return GetDxfDisplaySettings().translation;
}

qxpos guiGetDxfDisplayRot() {
    const DxfDisplaySettings& s = GetDxfDisplaySettings();
    return {s.rotation[0], s.rotation[1], s.rotation[2]};
}

int32_t guiGetDxfDisplayLineWidth() {
    return GetDxfDisplaySettings().lineWidth;
}

void guiSetDxfDisplayLineWidth(int32_t width) {
    DxfDisplaySettings& s = GetDxfDisplaySettings();
    // An invalid width selects the standard width and not the one in use before: with a standard
    // of 1 and a current width of 3, setting 7 gives 1.
    s.lineWidth = ValidLineWidth(width, s.standardLineWidth);
}

void guiGetDxfStdSetting(qxDxfStdSettingParam* out) {
    if (out == nullptr) return;
    const DxfDisplaySettings& s = GetDxfDisplaySettings();
    out->r = s.standardColour[0];
    out->g = s.standardColour[1];
    out->b = s.standardColour[2];
    out->lineWidth = s.standardLineWidth;
}

void guiSetDxfStdSetting(const qxDxfStdSettingParam* in) {
    if (in == nullptr) return;
    DxfDisplaySettings& s = GetDxfDisplaySettings();
    // Here the fallback is the present value, so an invalid width leaves the standard unchanged
    // while the colour below is still taken over.
    s.standardLineWidth = ValidLineWidth(in->lineWidth, s.standardLineWidth);
    s.standardColour[0] = in->r;
    s.standardColour[1] = in->g;
    s.standardColour[2] = in->b;
}

long guiSetDxfStdColor(const wchar_t* text) {
    uint8_t* colour = GetDxfDisplaySettings().standardColour;
    // A null text resets the standard colour to white, which differs from an unreadable text: that
    // one keeps the current colour.
    if (text == nullptr) {
        colour[0] = colour[1] = colour[2] = 255;
        return 0;
    }
    long rgb[3];
    // The numbers go into a local array and reach the setting only after the whole text was
    // accepted, so a bad text cannot leave a half-changed colour.
    if (!ColonColour(text, rgb)) return 0;
    for (int i = 0; i < 3; ++i)
        colour[i] = static_cast<uint8_t>(rgb[i]);
    return 0;
}

// The caller gets the live vector and not a copy. Loading or unloading files changes it, so
// pointers to its elements must not be kept across such a call.
std::vector<qxDxfLayerDraw>* guiGetDxfLayerDraw() {
    return &GetDxfDisplay().layers;
}

void guiBuildDxfLayerMc(int32_t layer) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    BuildDxfLayerMatrix(layer);
}

void guiSetDxfCurrentLayer(int32_t layer) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    CQxDxf& d = GetDxfDisplay();
    // An index outside the layers is stored as -1, meaning no current layer. With three layers, 2
    // is kept while 3 and -5 both become -1.
    d.currentLayer = layer >= 0 && static_cast<size_t>(layer) < d.layers.size() ? layer : -1;
}

void guiEnableDxfLayerDrawAxis(bool on) {
    GetDxfDisplay().axisMark = on;
}

long guiGetLayerShapeCount(int32_t layer, tagGUIPackParams* pack) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const CDxfLayer* l = GetDxfDisplay().GetLayer(layer);
    if (pack == nullptr || l == nullptr) return -1;
    // Lines, arcs, circles, light-weight polylines, polylines, points and inserts; splines are not
    // reported.
    static constexpr int kCounters[7] = {0, 1, 2, 4, 5, 6, 7};
    pack->lValue[0] = 0;
    for (int i = 0; i < 7; ++i) {
        // The slots are filled without a gap for the skipped counter 3: slot 3 holds counter 4 and
        // slot 6 holds counter 7. lValue[0] ends at 7, the number of slots filled.
        PackIntSlot(*pack, i) = l->counters.counts[kCounters[i]];
        ++pack->lValue[0];
    }
    return 0;
}

long guiGetDxfCircleCenterCount(int32_t layer) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    std::vector<qxpos> centres;
    // A negative result of the search is reported as 0, so the caller cannot tell an invalid layer
    // from one without circles.
    return std::max(0, GetDxfCircleCenters(layer, centres));
}

// This only stores the record. The display does not change until guiApplyPrjInterface reads it
// back.
void guiSetDxfPrjInterface(const qxDxfInterface& record) {
    GetDxfProjectRecord() = record;
}

void guiGetDxfPrjInterface(qxDxfInterface& out) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const CQxDxf& d = GetDxfDisplay();
    const DxfDisplaySettings& s = GetDxfDisplaySettings();
    qxDxfInterface& record = GetDxfProjectRecord();
    // The record is emptied first because the loops below append to its lists; without this a
    // second call would hold each file and layer twice. It also replaces a record that was set but
    // not yet applied.
    record = qxDxfInterface{};
    std::copy(std::begin(s.standardColour), std::end(s.standardColour), record.defaultColor);
    record.defaultColor[3] = 0;
    for (const auto& f : d.files)
        record.fileNames.push_back(f->path);
    // Only the base part of each layer is saved. The order matters, as guiApplyPrjInterface
    // assigns these entries to the reloaded layers by index.
    for (const qxDxfLayerDraw& l : d.layers)
        record.layers.push_back(static_cast<const qxDxfLayerInfo&>(l));
    record.transX = s.translation.x, record.transY = s.translation.y, record.transZ = s.translation.z;
    record.rotX = s.rotation[0], record.rotY = s.rotation[1], record.rotZ = s.rotation[2];
    record.lineWidth = s.lineWidth;
    out = record;
}

// Rebuilds the display from the stored record: files first, then layer settings, then the common
// placement and line width. The lock is taken again inside guiLoadDxfDisplay, so the guard has to
// allow nesting on one thread. With the display switched off the call ends after the clearing and
// applies nothing from the record.
long guiApplyPrjInterface() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    CQxDxf& d = GetDxfDisplay();
    d.Clear();
    if (DisplaySwitch() == 0) return 0;
    const qxDxfInterface& record = GetDxfProjectRecord();
    long result = 0;
    // The loop runs over the stored record itself, so nothing called from it may refill that
    // record, as guiGetDxfPrjInterface does. The first file that fails ends the loading; files
    // loaded before it stay.
    for (const std::wstring& path : record.fileNames) {
        result = guiLoadDxfDisplay(path.c_str(), 0);
        if (result != 0) break;
    }
    if (result == 0) {
        const size_t count = d.layers.size();
        if (!record.layers.empty()) {
            // The shorter list sets the limit. With five layers and three records, layers 3 and 4
            // keep what the loading gave them.
            for (size_t k = 0; k < count && k < record.layers.size(); ++k)
                if (!ApplyDxfLayerInfo(static_cast<int>(k), record.layers[k])) break;
        } else {
            // Without layer records every layer is shown in the default colour and unmoved. The
            // matrix is built last because it has to reflect the zeroed placement.
            for (size_t k = 0; k < count; ++k) {
                qxDxfLayerDraw& l = d.layers[k];
                l.show = 1;
                std::copy(std::begin(record.defaultColor), std::end(record.defaultColor), l.color);
                l.rotX = l.rotY = l.rotZ = l.posX = l.posY = l.posZ = 0;
                BuildDxfLayerMatrix(static_cast<int>(k));
            }
        }
    }
    // This part also runs after a failed load, so the files that did load still get the recorded
    // placement.
    DxfDisplaySettings& s = GetDxfDisplaySettings();
    s.translation = {record.transX, record.transY, record.transZ};
    s.rotation[0] = record.rotX, s.rotation[1] = record.rotY, s.rotation[2] = record.rotZ;
    BuildDxfDisplayMatrix(s.translation, s.rotation);
    s.lineWidth = ValidLineWidth(record.lineWidth, s.standardLineWidth);
    return result;
}

// ---------------------------------------------------------------- three-view mode and gravity

long guiGetDxfSet3Face() {
    return GetDxfDisplaySettings().threeFace != 0 ? 1 : 0;
}

qxDxf3ViewDraw* guiGetDxf3ViewDraw() {
    // The pointer is null until three-view data exists. The display keeps ownership, so the
    // pointer dies when guiInitDxf3View resets the object.
    return GetDxfDisplay().threeView.get();
}

void guiInitDxf3View() {
    GetDxfDisplay().threeView.reset();
    InvalidateDxfDisplayLists();
}

void guiBuildDxf3ViewLayerMc(int32_t plane) {
    BuildDxf3ViewPlaneMatrix(plane);
}

void guiGetBaseCircleDxfDisplay(int32_t& layer, double& diameter, int32_t& colour) {
    const qxDxf3ViewDraw* view = GetDxfDisplay().threeView.get();
    // Without three-view data the caller gets usable defaults: no layer (-1), a diameter of 0.5
    // and colour 1.
    layer = view ? view->planes[qxDxf3ViewDraw::kTop].layer : -1;
    diameter = view ? view->baseCircleDiameter : 0.5;
    colour = view ? view->baseCircleColour : 1;
}

long guiSetBaseCircleDxfDisplay(int32_t layer, double diameter, int32_t colour) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    long result = 0;
    qxpos c{};
    DxfDisplaySettings& s = GetDxfDisplaySettings();
    if (layer < 0) {
        result = -1;
    } else {
        s.baseCircleDiameter = diameter;
        s.baseCircleColour = colour;
        // The mode goes on before the search and off again when no circle is found, so a failed
        // search ends three-view mode even if it was on before. The diameter and colour stay
        // stored in the settings. A negative layer touches none of them.
        s.threeFace = 1;
        if (FindDxfBaseCircle(diameter, colour, layer, c) != 0) {
            s.threeFace = 0;
            result = kNoBaseCircle;
        }
    }
    // Leaving here keeps the three-view planes as they were, because the view object is changed
    // only below. The result doubles as the message number.
    if (result != 0) {
        PostNcMessage(result, 0, kBaseCircleOrigin, 1);
        return result;
    }
    CQxDxf& d = GetDxfDisplay();
    if (!d.threeView) d.threeView = std::make_unique<qxDxf3ViewDraw>();
    qxDxf3ViewDraw& view = *d.threeView;
    view.planes[qxDxf3ViewDraw::kTop].layer = layer;
    view.SetPlaneMc(qxDxf3ViewDraw::kTop, c);
    view.planes[qxDxf3ViewDraw::kTop].show = 1;
    BuildDxf3ViewPlaneMatrix(qxDxf3ViewDraw::kTop);
    view.baseCircleDiameter = diameter;
    view.baseCircleColour = colour;
    // The side planes follow the new top plane.
    for (int k = 1; k < qxDxf3ViewDraw::kPlaneCount; ++k) {
        if (view.planes[k].layer >= 0) SetDxf3ViewBaseCircle(view.planes[k].layer, k);
        BuildDxf3ViewPlaneMatrix(k);
    }
    InvalidateDxfDisplayLists();
    return 0;
}

long guiCheckBaseCircleDxfDisplay(int32_t layer, int32_t plane) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const long result = SetDxf3ViewBaseCircle(layer, plane);
    // A plane's list holds the shapes of the layer it shows.
    if (result == 0) InvalidateDxfDisplayLists();
    return result;
}

// Returns 1 and fills both outputs only in three-view mode and for a layer on a plane that is
// shown. In the other cases it returns 0 and leaves the outputs untouched, so the caller must
// check the result first.
long guiGetDxf3ViewTransRot(int32_t layer, qxpos& translation, qxpos& rotation) {
    const qxDxf3ViewDraw* view = GetDxfDisplay().threeView.get();
    if (!DxfThreeViewMode() || view == nullptr || layer < 0) return 0;
    const int32_t k = view->GetPlane(layer);
    if (k < 0 || view->planes[k].show == 0) return 0;
    const qxDxfPlaneDraw& plane = view->planes[k];
    // The translation is read from the fourth row of the combined matrix, while the rotation comes
    // from the plane's stored angles and is not derived from the matrix.
    const tagSLm4x4s m = slM4x4Concate(plane.placement, plane.offset);
    translation = {m.m[3][0], m.m[3][1], m.m[3][2]};
    rotation = {plane.rotation[0], plane.rotation[1], plane.rotation[2]};
    return 1;
}

bool guiGetDxfGravityCoord() {
    return GetDxfDisplaySettings().gravity;
}

void guiSetDxfGravityCoord(bool on) {
    GetDxfDisplaySettings().gravity = on;
    UpdateDxfGravityCoord();
}

long guiGetEnableDxfVerticalView() {
    return GetNcMachineSettings().lathe != 0 ? 0 : 1;
}

// Works only with the gravity coordinate on and ZX as the base plane; otherwise both points stay
// as they are. Either pointer may be null, and each point is converted in its own way.
void guiConvertWorkTablePos(qxpos* p, qxpos* q) {
    if (!GetDxfDisplaySettings().gravity || MachinePlane() != kPlaneZX) return;
    if (p != nullptr) {
        const double* w = CurrentChannelState().programTransform;
        tagSLm4x4s t;
        // The transform is copied transposed: its translation lies in the last column, so w[3]
        // lands in t.m[3][0], the row where slMultiM4x4 expects it.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                t.m[i][j] = w[4 * j + i];
        *p = slMultiM4x4(*p, &t);
    }
    // Swaps Y and Z, so (1, 2, 3) becomes (1, 3, 2). The braced value is complete before the
    // assignment, so no temporary is needed.
    if (q != nullptr) *q = {q->x, q->z, q->y};
}
