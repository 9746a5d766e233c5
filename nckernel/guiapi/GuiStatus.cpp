#include "nckernel/GuiStatus.h"

#include "nckernel/guiapi/GuiStatusInternal.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/views/StatusItems.h"
#include "nckernel/views/StatusView.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

struct TurningSection {
    long mode = 6;
    double beginAngle = 0.0;
    double endAngle = 150.0;
    long type = 0;
};

TurningSection g_turning;

bool IsMacroCode(int code) {
    return code >= kStatusMacroFirstCode && code < kStatusMacroFirstCode + kStatusMacroItems;
}

void CopyCut(wchar_t* out, size_t size, const std::wstring& text) {
    const size_t n = std::min(text.size(), size - 1);
    std::wmemcpy(out, text.data(), n);
    out[n] = 0;
}

// Into 0-360; what lies within 1e-10 of either end is 0.
double NormaliseAngle(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, 360.0);
    if (a < 0.0) a += 360.0;
    if (std::fabs(a) < 1e-10 || std::fabs(a - 360.0) < 1e-10) return 0.0;
    return a;
}

} // namespace

void ResetTurningSectionSettings() {
    g_turning = TurningSection{};
}

void guiGetStatSetting(long, tagStatSettingItems* items) {
    StatusRecord* r = GetStatusRecord();
    if (r == nullptr || items == nullptr) return;
    for (int i = 0; i < kStatusItemCount; ++i) {
        const StatusItemCell& c = r->cells[i];
        const StatusItemRow& row = StatusItemRowAt(c.row);
        tagStatSettingItem& out = items->items[i];
        out.index = i;
        out.position = c.position;
        out.defaultPosition = c.defaultPosition;
        out.labelId = row.labelId;
        out.label = c.label.c_str();
        out.defaultLabel = StatusItemRowLabel(c.row).c_str();
        CopyCut(out.variable, std::size(out.variable), c.hasVariable ? c.variable : std::wstring());
        out.id = row.code;
        out.editable = row.code == kStatusCodeCycleStart || row.code == kStatusCodeSimSpeed ? 0 : 1;
    }
    CopyCut(items->prefix, std::size(items->prefix), CurrentStatusItemSource().VariablePrefix());
}

void guiSetStatSetting(long channel, const tagStatSettingItems* items) {
    if (channel < 0 || channel > 4 || items == nullptr || GetStatusRecord() == nullptr) return;
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    UnplaceStatusItems();
    for (const tagStatSettingItem& item : items->items) {
        if (item.position < 0) continue;
        const bool named = IsMacroCode(item.id) && item.variable[0] != 0;
        wchar_t name[kStatusVariableChars] = {};
        if (named) std::wmemcpy(name, item.variable, wcsnlen(item.variable, kStatusVariableChars - 1));
        PlaceStatusItem(item.id, item.position, named ? name : nullptr);
    }
    BuildStatusView(channel);
    UpdateStatusItems();
}

long guiStatNC_CreateView(long channel) {
    return BuildStatusView(channel);
}

tagStatNCView* guiStatNC_GetView(long) {
    return GetStatusView();
}

void guiStatNC_DestroyView(long channel) {
    if (channel < 0 || channel > 4) return;
    DestroyStatusView();
}

void guiStatNC_RenameMacroView(long channel) {
    if (channel < 0 || channel > 4) return;
    StatusRecord* r = GetStatusRecord();
    if (r == nullptr) return;
    const std::wstring prefix = CurrentStatusItemSource().VariablePrefix();
    for (StatusItemCell& c : r->cells) {
        if (!(c.flags & kStatusFlagShown) || !c.hasVariable) continue;
        if (!IsMacroCode(StatusItemRowAt(c.row).code)) continue;
        c.label = (prefix + c.variable).substr(0, kStatusVariableChars - 1);
    }
    // The labels were written anew: the view's entries must point at the new texts.
    BuildStatusView(channel);
}

void guiSetCycleStart(int16_t on) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    GetStatusItemSettings().cycleStart = on != 0 ? 1 : 0;
    UpdateStatusItems();
}

void guiGetStatItemPrj(std::vector<std::wstring>& items, std::vector<std::wstring>& macros,
                       std::vector<std::wstring>& texts, std::wstring& rollover) {
    items.clear();
    macros.clear();
    texts.clear();
    StatusItemSettings& s = GetStatusItemSettings();
    if (StatusRecord* r = GetStatusRecord()) {
        for (int32_t place = 0; place < kStatusItemCount; ++place) {
            for (const StatusItemCell& c : r->cells) {
                if (!(c.flags & kStatusFlagShown) || c.position != place) continue;
                const StatusItemRow& row = StatusItemRowAt(c.row);
                if (IsMacroCode(row.code)) {
                    if (!c.hasVariable || c.variable.empty()) break;
                    s.macroNames[row.code - kStatusMacroFirstCode] = c.variable;
                }
                items.emplace_back(row.key);
                break;
            }
        }
    }
    macros.assign(std::begin(s.macroNames), std::end(s.macroNames));
    texts.assign(std::begin(s.projectTexts), std::end(s.projectTexts));
    rollover = s.rollover;
}

void guiSetStatItemPrj(const std::vector<std::wstring>& items, const std::vector<std::wstring>& macros,
                       const std::vector<std::wstring>& texts, const std::wstring& rollover) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    ResetStatusProjectData();
    StatusItemSettings& s = GetStatusItemSettings();
    for (size_t i = 0; i < items.size() && i < std::size(s.keys); ++i)
        s.keys[i] = items[i];
    for (size_t i = 0; i < macros.size() && i < std::size(s.macroNames); ++i)
        s.macroNames[i] = macros[i];
    for (size_t i = 0; i < texts.size() && i < std::size(s.projectTexts); ++i)
        s.projectTexts[i] = texts[i];
    s.rollover = rollover.substr(0, 3);
    ApplyStatusItemKeys(items.empty() ? 0 : 1);
}

bool guiIsStatName(const std::wstring& name) {
    return FindStatusItemByKey(name) >= 0;
}

long guiGetSolidDispT(long* mode, double* beginAngle, double* endAngle, long* type) {
    if (mode) *mode = g_turning.mode;
    if (beginAngle) *beginAngle = g_turning.beginAngle;
    if (endAngle) *endAngle = g_turning.endAngle;
    if (type) *type = g_turning.type;
    return 0;
}

long guiSetSolidDispT(long* mode, double* beginAngle, double* endAngle, long* type) {
    if (mode) g_turning.mode = *mode;
    if (beginAngle) *beginAngle = g_turning.beginAngle = NormaliseAngle(*beginAngle);
    if (endAngle) *endAngle = g_turning.endAngle = NormaliseAngle(*endAngle);
    if (type) g_turning.type = *type;
    return 0;
}
