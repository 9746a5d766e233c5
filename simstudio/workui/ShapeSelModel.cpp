/*
 * Keeps the current values of every shape kind in one item group per table row and converts them
 * to and from kernel packs. Edits and SetShape write into a group, RebuildPreview packs that group
 * and has the view run the kernel build, and GetShape packs the current group for the host. The
 * row number ties together table, buttons, groups and file kinds. OnInitDialog has to run before a
 * preview can have a view, and EndPreview gives that view back. The table is static, so its enable
 * flags are shared by all models.
 */
#include "simstudio/workui/ShapeSelModel.h"
#include "simstudio/workui/PackHead.h"

#include "simstudio/workui/ShapeSelCalls.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
// A path slot holds 260 UTF-16 units, so 259 remain beside the terminator.
constexpr int kPathChars = 259;

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

void ClearPack(tagGUIPackParams& pack) {
    std::memset(&pack, 0, sizeof pack);
}

// The whole slot is zeroed first, so no tail of a longer former path stays behind the new
// terminator.
void PutPath(tagGUIPackParams& pack, int slot, const std::wstring& path) {
    char16_t* out = pack.szPath[slot];
    std::fill(out, out + 260, u'\0');
    platform::PutUtf16(out, kPathChars + 1, path);
}

std::wstring GetPath(const tagGUIPackParams& pack, int slot) {
    return platform::GetUtf16(pack.szPath[slot]);
}

void PutText(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    char16_t* out = pack.szText[slot];
    std::fill(out, out + 256, u'\0');
    platform::PutUtf16(out, 256, text);
}

// Descriptions of the parameters.
constexpr std::uint32_t kDia = 20236, kInner = 20237, kWidth = 20285, kCount = 20286, kDepth = 20287,
                        kAngle = 20288, kTop = 20289, kBottom = 20290, kHeight = 20291, kRadius = 20293;
constexpr std::uint32_t kFileItemName = 20292;

// The value comes before the slot here, while Count takes the slot first: Real(L"W", kWidth,
// 100.0, 0) is 100 in slot 0, Count(L"N", kCount, 8, 6) is 6 in slot 8. Swapped arguments convert
// silently between int and double.
ShapeItemDef Real(const wchar_t* name, std::uint32_t desc, double value, int index, std::uint32_t inner = 0) {
    return ShapeItemDef{name, desc, inner, value, false, index, false};
}
ShapeItemDef Count(const wchar_t* name, std::uint32_t desc, int index, double value, std::uint32_t inner = 0) {
    return ShapeItemDef{name, desc, inner, value, true, index, false};
}
} // namespace

std::array<SHAPEKINDITEM, kShapeKindCount>& ShapeKindTable() {
    // The row order is fixed by other code: ShapeKindItems, ShapeFileKind, the literals in
    // ShapeKindName and the STEP and IGES row constants all count on it. A new row in the middle
    // would shift them all.
    static std::array<SHAPEKINDITEM, kShapeKindCount> table = {{
        {1452, shape_kind::kBox, 20155, 1},        {1453, shape_kind::kCylinder, 20156, 1},
        {1454, shape_kind::kCylinderEx, 20157, 1}, {1455, shape_kind::kPrism, 20158, 1},
        {1456, shape_kind::kPrismEx, 20159, 1},    {1457, shape_kind::kCone, 20160, 1},
        {1458, shape_kind::kConeEx, 20161, 1},     {1459, shape_kind::kPyramid, 20162, 1},
        {1460, shape_kind::kPyramidEx, 20163, 1},  {1461, shape_kind::kFillet, 20164, 1},
        {1462, shape_kind::kFilletEx, 20165, 1},   {1463, shape_kind::kStl, 0, 1},
        {1464, shape_kind::kRvl, 0, 1},            {1465, shape_kind::kDxf, 0, 1},
        {1466, shape_kind::kSwp, 0, 1},            {1467, shape_kind::kIges, 0, 0},
        {1468, shape_kind::kStep, 0, 0},
    }};
    return table;
}

int ShapeKindRow(long kind) {
    const auto& table = ShapeKindTable();
    for (int row = 0; row < kShapeKindCount; ++row)
        if (table[static_cast<std::size_t>(row)].nKind == kind) return row;
    return -1;
}

std::wstring ShapeKindName(int row) {
    static const wchar_t* const kLiterals[6] = {L"STL", L"RVL", L"DXF", L"SWP", L"IGES", L"STEP"};
    if (row < 0 || row >= kShapeKindCount) return {};
    const SHAPEKINDITEM& item = ShapeKindTable()[static_cast<std::size_t>(row)];
    if (item.nNameId != 0) return Res(static_cast<std::uint32_t>(item.nNameId));
    // The file kinds start at row 11, so row 13 takes kLiterals[2], "DXF".
    return row >= 11 ? kLiterals[row - 11] : L"";
}

// The numbers don't follow the row order (rows 13 to 15 give 12, 11, 10), so they can't be
// computed from the row.
int ShapeFileKind(int row) {
    switch (row) {
    case 11: return 8;
    case 12: return 9;
    case 13: return 12;
    case 14: return 11;
    case 15: return 10;
    case 16: return 32;
    default: return 0;
    }
}

// The index of each item is its dValue slot in the pack, and the list order is the item order
// within the group. The two differ: row 10 lists slots 1, 12, 2, 10, 11. Moving an item is
// harmless to the pack, but changing its index changes what the kernel receives.
std::vector<ShapeItemDef> ShapeKindItems(int row) {
    switch (row) {
    case 0:
        return {Real(L"W", kWidth, 100.0, 0), Real(L"D", kDepth, 100.0, 1), Real(L"H", kHeight, 100.0, 4)};
    case 1: return {Real(L"D", kDia, 100.0, 1), Real(L"L", kHeight, 100.0, 5)};
    case 2:
        return {Real(L"D1", kDia, 100.0, 1), Real(L"D2", kInner, 50.0, 2), Real(L"L", kHeight, 100.0, 5),
                Count(L"Ni", kCount, 10, 0, kInner), Real(L"Ai", kAngle, 0.0, 11, kInner)};
    case 3:
        return {Real(L"D", kDia, 100.0, 1), Real(L"L", kHeight, 100.0, 5), Count(L"N", kCount, 8, 6),
                Real(L"A", kAngle, 0.0, 9)};
    case 4:
        return {Real(L"D1", kDia, 100.0, 1),       Real(L"D2", kInner, 50.0, 2),
                Real(L"L", kInner, 100.0, 5),      Count(L"N", kCount, 8, 6),
                Real(L"A", kAngle, 0.0, 9),        Count(L"Ni", kCount, 10, 0, kInner),
                Real(L"Ai", kAngle, 0.0, 11, kInner)};
    case 5:
        return {Real(L"D1", kDia, 100.0, 1, kBottom), Real(L"D2", kDia, 50.0, 2, kTop),
                Real(L"L", kHeight, 100.0, 5)};
    case 6:
        return {Real(L"D1", kDia, 100.0, 1, kBottom), Real(L"D2", kDia, 80.0, 2, kTop),
                Real(L"D3", kInner, 50.0, 3),         Real(L"L", kHeight, 100.0, 5),
                Count(L"Ni", kCount, 10, 0, kInner),  Real(L"Ai", kAngle, 0.0, 11, kInner)};
    case 7:
        return {Real(L"D1", kDia, 100.0, 1, kBottom), Real(L"D2", kDia, 80.0, 2, kTop),
                Real(L"L", kHeight, 100.0, 5), Count(L"N", kCount, 8, 6), Real(L"A", kAngle, 0.0, 9)};
    case 8:
        return {Real(L"D1", kDia, 100.0, 1, kBottom), Real(L"D2", kDia, 80.0, 2, kTop),
                Real(L"D3", kInner, 50.0, 3),         Real(L"L", kHeight, 100.0, 5),
                Count(L"N", kCount, 8, 6),            Real(L"A", kAngle, 0.0, 9),
                Count(L"Ni", kCount, 10, 0, kInner),  Real(L"Ai", kAngle, 0.0, 11, kInner)};
    case 9: return {Real(L"D", kDia, 100.0, 1), Real(L"R", kRadius, 40.0, 12)};
    case 10:
        return {Real(L"D1", kDia, 100.0, 1), Real(L"R", kRadius, 40.0, 12), Real(L"D2", kInner, 10.0, 2),
                Count(L"Ni", kCount, 10, 0, kInner), Real(L"Ai", kAngle, 0.0, 11, kInner)};
    default: break;
    }
    if (row < 11 || row >= kShapeKindCount) return {};
    std::vector<ShapeItemDef> items = {ShapeItemDef{L"", kFileItemName, 0, 0.0, false, -1, false}};
    // The STEP file's deflections travel in double slots 1 and 2. These two items exist so that
    // the general packing loops carry them; RebuildPreview refills them from the file item.
    if (row == kShapeStepRow) {
        items.push_back(ShapeItemDef{L"D1", 0, 0, 0.0, false, 1, true});
        items.push_back(ShapeItemDef{L"D2", 0, 0, 0.0, false, 2, true});
    }
    return items;
}

std::wstring ShapeItemDescription(const ShapeItemDef& def) {
    if (def.descId == 0) return {};
    std::wstring text = Res(def.descId);
    if (def.suffix) text += def.suffix;
    if (def.innerId != 0) text += L"(" + Res(def.innerId) + L")";
    return text;
}

// NaN is caught first because std::clamp would let it through. 6.9 becomes 6 and -2.7 becomes -2.
double ShapeCountValue(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(std::trunc(value), -2147483648.0, 2147483647.0);
}

std::wstring ShapeItemName(const ShapeItemDef& def) {
    return def.nameId != 0 ? Res(def.nameId) : std::wstring(def.name);
}

// All groups are filled at once, so values entered for one kind survive a change to another and
// back.
ShapeSelModel::ShapeSelModel(ShapeSelCalls& kernel, ShapeSelView& view) : m_kernel(kernel), m_view(view) {
    for (int row = 0; row < kShapeKindCount; ++row)
        for (const ShapeItemDef& def : ShapeKindItems(row)) {
            ShapeItem item;
            item.def = def;
            item.value = def.value;
            Group(row).push_back(item);
        }
}

long ShapeSelModel::SetAvailableKinds(const tagGUIPackParams& pack) {
    if (pack.bFlag[0] == 1) m_bAltLook = 1;
    auto& table = ShapeKindTable();
    // The flags may still hold what an earlier dialog withheld, so every row is enabled again
    // before this pack's codes are applied.
    for (SHAPEKINDITEM& item : table)
        item.bEnable = 1;
    // A negative count withholds nothing beyond IGES, and at most 64 codes are read. Codes without
    // a row are skipped.
    const int n = std::clamp<int>(pack.lValue[0], 0, 64);
    for (int i = 0; i < n; ++i) {
        const int row = ShapeKindRow(PackIntSlot(pack, i));
        if (row >= 0) table[static_cast<std::size_t>(row)].bEnable = 0;
    }
    table[kShapeIgesRow].bEnable = 0;
    return 0;
}

void ShapeSelModel::OnInitDialog() {
    const auto& table = ShapeKindTable();
    for (int row = 0; row < kShapeKindCount; ++row)
        m_view.EnableButton(row, table[static_cast<std::size_t>(row)].bEnable != 0);
    m_nView = m_view.InitPreview();
    // The dialog goes on without a view. m_nView stays negative, which later keeps FitPreview and
    // guiTermPreview from being called.
    if (m_nView < 0) m_view.ShowMessageDialog();
}

void ShapeSelModel::OnKindButton() {
    // This return has to come before the redraw is switched off, or the grid would stay frozen.
    if (!m_view.UpdateData()) return;
    m_view.SetGridRedraw(false);
    bool changed = false;
    for (int row = 0; row < kShapeKindCount; ++row) {
        if (!m_view.ButtonChecked(row)) {
            m_view.ShowGroup(row, false);
            continue;
        }
        m_view.ShowGroup(row, true);
        // A click on the kind already shown starts no new build. With no button checked, all
        // groups are hidden and m_nCurrent keeps its former row.
        if (row != m_nCurrent) {
            RebuildPreview(row);
            changed = true;
        }
        m_nCurrent = row;
        m_view.ShowKindImage(row);
    }
    // Sent after the loop, when m_nCurrent already names the new row, so a host that asks for the
    // shape in its handler gets the new kind.
    if (changed) m_view.SendKindChanged(ShapeKindTable()[static_cast<std::size_t>(m_nCurrent)].nKind);
    if (m_nCurrent >= 0) m_view.FocusFirstItem(m_nCurrent);
    m_view.SetGridRedraw(true);
}

long ShapeSelModel::SetShape(const tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    const int row = ShapeKindRow(PackIntSlot(*pack, 0));
    if (row < 0) return 0;
    // A withheld kind is not loaded. The selection falls back to row 1 in the alternative look and
    // row 0 otherwise, with the values those groups already hold.
    if (ShapeKindTable()[static_cast<std::size_t>(row)].bEnable == 0) {
        m_view.CheckButton(m_bAltLook ? 1 : 0);
        OnKindButton();
        return 0;
    }
    const int doubles = pack->lValue[pack_head::kDoubles];
    int path = 0;
    std::vector<ShapeItem>& group = Group(row);
    for (std::size_t i = 0; i < group.size(); ++i) {
        ShapeItem& item = group[i];
        const int index = item.def.index;
        // A box needs a double count of at least 5, because its H sits in slot 4. Items ahead of
        // the missing slot have been loaded by then. The file item's -1 passes with a count of 0.
        if (index >= doubles) return -1;
        if (index == -1) {
            item.path = path < 16 ? GetPath(*pack, path) : std::wstring();
            ++path;
            // The file item must take the deflections too: RebuildPreview copies them from there
            // over the two hidden items, so values stored only in those would be lost.
            if (row == kShapeStepRow) {
                item.linear = pack->dValue[1];
                item.angular = pack->dValue[2];
            }
        } else if (index == 8 || index == 10) {
            // Slots 8 and 10 are the integer items N and Ni, so a fractional count in the pack is
            // cut before it is stored.
            item.value = ShapeCountValue(pack->dValue[index]);
        } else {
            item.value = pack->dValue[index];
        }
        m_view.RefreshItem(row, static_cast<int>(i));
    }
    // OnKindButton reads the button states, so the button is checked first and the handler then
    // called directly.
    m_view.CheckButton(row);
    OnKindButton();
    return 0;
}

long ShapeSelModel::GetShape(tagGUIPackParams* pack) {
    // Tested before ClearPack, so a refused call leaves the caller's pack as it was.
    if (pack == nullptr || m_nCurrent < 0 || m_bPreviewFailed) return -1;
    ClearPack(*pack);
    // Takes over an edit still pending in the controls before the items are read.
    m_view.UpdateData();
    pack->lValue[0] = 1;
    PackIntSlot(*pack, 0) = ShapeKindTable()[static_cast<std::size_t>(m_nCurrent)].nKind;
    PutText(*pack, 0, ShapeKindName(m_nCurrent));
    pack->lValue[pack_head::kTexts] = 1;
    // The count is fixed at 13, whatever the kind, which covers the highest slot in use, 12 for R.
    // Slots the kind doesn't use stay 0, and SetShape accepts the pack for every kind.
    pack->lValue[pack_head::kDoubles] = kShapeParamSlots;
    int paths = 0;
    for (const ShapeItem& item : Group(m_nCurrent)) {
        if (item.def.index == -1) {
            if (paths < 16) PutPath(*pack, paths++, item.path);
        } else if (item.def.index >= 0 && item.def.index < 64) {
            pack->dValue[item.def.index] = item.value;
        }
    }
    pack->lValue[pack_head::kPaths] = paths;
    return 0;
}

// Redrawing stops before the kernel gives up the view, so no repaint is asked for a view number
// that is no longer valid.
void ShapeSelModel::EndPreview() {
    m_view.StopPreviewRedraw();
    if (m_nView >= 0) m_kernel.guiTermPreview(m_nView, kShapePreviewKind);
    // Released once: a later cancel path finds no view.
    m_nView = -1;
}

// An integer item drops its fraction toward zero, so 6.9 is kept as 6. Rows or items out of range
// are ignored without a build.
void ShapeSelModel::OnItemEdited(int row, int item, double value) {
    if (row < 0 || row >= kShapeKindCount) return;
    std::vector<ShapeItem>& group = Group(row);
    if (item < 0 || item >= static_cast<int>(group.size())) return;
    ShapeItem& it = group[static_cast<std::size_t>(item)];
    it.value = it.def.integer ? std::trunc(value) : value;
    RebuildPreview(row);
}

void ShapeSelModel::OnPathEdited(int row, int item, const std::wstring& path) {
    if (row < 0 || row >= kShapeKindCount) return;
    std::vector<ShapeItem>& group = Group(row);
    if (item < 0 || item >= static_cast<int>(group.size())) return;
    // Cut to the slot, the path would name another shape file: the former one stays.
    if (platform::Utf16Length(path) > static_cast<std::size_t>(kPathChars)) {
        m_view.ShowMessageDialog();
        // Puts the stored path back into the grid in place of the refused text.
        m_view.RefreshItem(row, item);
        return;
    }
    group[static_cast<std::size_t>(item)].path = path;
    RebuildPreview(row);
}

// Only stores the values; the preview shows them at the next RebuildPreview. Called before
// OnPathEdited, it makes a single build cover both the file and its tessellation.
void ShapeSelModel::SetStepDeflection(double linear, double angular) {
    for (ShapeItem& item : Group(kShapeStepRow))
        if (item.def.index == -1) {
            item.linear = linear;
            item.angular = angular;
        }
}

// Packs the row's group and waits for the kernel's build under the view's progress dialog. The 0
// returned says that the job was prepared, not that the build succeeded; PreviewFailed tells that.
long ShapeSelModel::RebuildPreview(int row) {
    if (row < 0 || row >= kShapeKindCount) return -1;
    // Shared ownership lets the job object be copied, and the pack lives as long as any copy of
    // the job does.
    auto pack = std::make_shared<tagGUIPackParams>();
    ClearPack(*pack);
    pack->lValue[0] = 1;
    PackIntSlot(*pack, 0) = ShapeKindTable()[static_cast<std::size_t>(row)].nKind;
    std::vector<ShapeItem>& group = Group(row);
    if (row == kShapeStepRow) {
        double linear = 0, angular = 0;
        for (const ShapeItem& item : group)
            if (item.def.index == -1) {
                linear = item.linear;
                angular = item.angular;
            }
        // Has to run before the packing loop below, which reads the hidden items' values.
        for (ShapeItem& item : group) {
            if (item.def.index == 1) item.value = linear;
            if (item.def.index == 2) item.value = angular;
        }
    }
    int paths = 0;
    for (const ShapeItem& item : group) {
        if (item.def.index == -1) {
            if (paths < 16) PutPath(*pack, paths++, item.path);
            pack->lValue[pack_head::kPaths] = paths;
        } else if (item.def.index >= 0 && item.def.index < 64) {
            pack->dValue[item.def.index] = item.value;
            // The count is the highest used slot plus one: a box fills slots 0, 1 and 4 and
            // reports 5, with slots 2 and 3 left at 0.
            pack->lValue[pack_head::kDoubles] =
                std::max(pack->lValue[pack_head::kDoubles], item.def.index + 1);
        }
    }
    // The job captures these locals instead of the model, so the worker doesn't read the model's
    // members.
    const long view = m_nView;
    ShapeSelCalls& kernel = m_kernel;
    // The job works on its own copy, so the items may change under it.
    const ShapePreviewRun run =
        m_view.RunPreviewJob([&kernel, view, pack] { return kernel.guiCreatePreviewFacet(view, 0, pack.get()); });
    // Nothing was built, so the failure flag keeps describing the former preview and no end
    // message is posted.
    if (run.end == ShapePreviewEnd::kNotPrepared) return -1;
    if (run.end == ShapePreviewEnd::kDone) {
        // A negative kernel result marks the preview as failed, and GetShape then refuses until a
        // later build succeeds.
        if (run.result < 0) {
            m_view.ShowMessageDialog();
            m_bPreviewFailed = 1;
        } else {
            m_bPreviewFailed = 0;
        }
        if (m_nView >= 0) m_view.FitPreview();
    } else {
        // A job that never ran counts as failed too, since the preview doesn't show the group's
        // present values.
        m_bPreviewFailed = 1;
    }
    m_view.Invalidate();
    m_view.PostPreviewEnded();
    return 0;
}
