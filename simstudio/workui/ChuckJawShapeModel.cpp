/*
 * Keeps the editable sizes, file paths and placement of a chuck body and its jaws, previews both
 * and converts them to and from parameter packs. Each kind has its own item group, and an item's
 * index tells which value slot of the pack it uses. An edit stores the value, ItemChanged decides
 * what depends on it, and RebuildPreview fills a pack and hands it to the kernel. SetShape loads
 * two packs and then runs the button handlers, so that view and preview follow; GetShape writes
 * the same layout back. The failure flags set by RebuildPreview block GetShape.
 */
#include "simstudio/workui/ChuckJawShapeModel.h"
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

constexpr std::uint32_t kDia = 20236, kWidth = 20285, kHeight = 20291, kOuter = 20296, kFileName = 20292,
                        kJawWidth = 20403, kJawCount = 20298, kJawHeight = 20619, kJawHeightDesc = 20620,
                        kAngle = 20288;
constexpr std::uint32_t kBodyColour = 0xD2D2D2, kJawColour = 0x9C9C9C;
// Value slots the rebuild looks for by number: the jaw height in the placement group and the
// length in the bar group, from which the height is taken when the body changes.
constexpr int kJawHeightIndex = 7;
constexpr int kBarLengthIndex = 5;
// UTF-16 units a pack's path slot holds before its terminator.
constexpr std::size_t kPathChars = 259;

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

ShapeItemDef Real(const wchar_t* name, std::uint32_t desc, double value, int index, const wchar_t* suffix = nullptr,
                  std::uint32_t inner = 0) {
    ShapeItemDef d{name, desc, inner, value, false, index, false};
    d.suffix = suffix;
    return d;
}
ShapeItemDef Named(std::uint32_t id, double value, int index, bool integer = false) {
    ShapeItemDef d{L"", id, 0, value, integer, index, false};
    d.nameId = id;
    return d;
}
// Index -1 marks a path item, which has no value slot; WriteItems and LoadGroup number such items
// by their order.
ShapeItemDef File() {
    return ShapeItemDef{L"", kFileName, 0, 0.0, false, -1, false};
}

// The zeros carry meaning: WriteItems counts paths up from 0, and SetShape reads a jaw kind of 0
// as no jaws.
void Clear(tagGUIPackParams& pack) {
    std::memset(&pack, 0, sizeof pack);
}
void PutPath(tagGUIPackParams& pack, int slot, const std::wstring& path) {
    std::fill(std::begin(pack.szPath[slot]), std::end(pack.szPath[slot]), u'\0');
    platform::PutUtf16(pack.szPath[slot], path);
}
std::wstring GetPath(const tagGUIPackParams& pack, int slot) {
    return platform::GetUtf16(pack.szPath[slot]);
}
void PutText(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    std::fill(std::begin(pack.szText[slot]), std::end(pack.szText[slot]), u'\0');
    platform::PutUtf16(pack.szText[slot], text);
}

// The items of a group into the pack: paths into the next path slots, values into their slots.
void WriteItems(const std::vector<ShapeItem>& items, tagGUIPackParams& pack) {
    for (const ShapeItem& item : items) {
        if (item.def.index == -1) {
            // The pack's path count is also the next free slot, so a second call on the same pack
            // carries on after the first. Paths beyond 16 are left out.
            if (pack.lValue[pack_head::kPaths] < 16)
                PutPath(pack, pack.lValue[pack_head::kPaths]++, item.path);
        } else if (item.def.index >= 0 && item.def.index < 64) {
            pack.dValue[item.def.index] = item.value;
        }
    }
}

std::vector<ShapeItem> MakeItems(const std::vector<ShapeItemDef>& defs) {
    std::vector<ShapeItem> items;
    for (const ShapeItemDef& def : defs) {
        ShapeItem item;
        item.def = def;
        item.value = def.value;
        items.push_back(item);
    }
    return items;
}

} // namespace

const std::array<SHAPEKINDITEM, kChuckBodyKinds>& ChuckBodyKinds() {
    // The row number is the link between this table, the item lists in ChuckKindItems, the stored
    // groups and the view's buttons, so rows can only be moved in all of them together.
    static const std::array<SHAPEKINDITEM, kChuckBodyKinds> table = {
        {{2341, chuck_kind::kBar, 20156, 1}, {2342, chuck_kind::kBodyDxf, 0, 1}, {2369, chuck_kind::kBodyStl, 0, 1}}};
    return table;
}

const std::array<SHAPEKINDITEM, kChuckJawKinds>& ChuckJawKinds() {
    static const std::array<SHAPEKINDITEM, kChuckJawKinds> table = {{{2343, chuck_kind::kJawBlock, 20155, 1},
                                                                       {2344, chuck_kind::kJawOuter, 20227, 1},
                                                                       {2345, chuck_kind::kJawInner, 20624, 1},
                                                                       {2346, chuck_kind::kJawDxf, 0, 1},
                                                                       {2370, chuck_kind::kJawStl, 0, 1}}};
    return table;
}

// A row out of range, or the placement part, gives an empty name. Kinds read from a file have name
// id 0 and get the fixed text STL or DXF.
std::wstring ChuckKindName(ChuckPart part, int row) {
    const SHAPEKINDITEM* item = nullptr;
    if (part == ChuckPart::kBody && row >= 0 && row < kChuckBodyKinds) item = &ChuckBodyKinds()[static_cast<std::size_t>(row)];
    if (part == ChuckPart::kJaw && row >= 0 && row < kChuckJawKinds) item = &ChuckJawKinds()[static_cast<std::size_t>(row)];
    if (item == nullptr) return {};
    if (item->nNameId != 0) return Res(static_cast<std::uint32_t>(item->nNameId));
    return item->nKind == chuck_kind::kBodyStl || item->nKind == chuck_kind::kJawStl ? L"STL" : L"DXF";
}

std::vector<ShapeItemDef> ChuckKindItems(ChuckPart part, int row) {
    // The placement uses slots 7 and 9, which no jaw kind uses, so both groups can be written into
    // one jaw pack. A new jaw item has to keep clear of those two slots, and its index must stay
    // below the 13 values that the packs declare.
    if (part == ChuckPart::kPlacement)
        return {[] {
                    ShapeItemDef d = Named(kJawHeight, 100.0, kJawHeightIndex);
                    d.descId = kJawHeightDesc;
                    return d;
                }(),
                Named(kAngle, 0.0, 9)};
    if (part == ChuckPart::kBody) {
        if (row == 0) return {Real(L"D1", kDia, 100.0, 1), Real(L"L", kHeight, 100.0, kBarLengthIndex)};
        if (row == 1 || row == 2) return {File()};
        return {};
    }
    switch (row) {
    case 0:
        return {Named(kJawWidth, 10.0, 0), Named(kJawCount, 3, 8, true), Real(L"D1", kWidth, 15.0, 1),
                Real(L"D2", kOuter, 35.0, 2), Real(L"L", kHeight, 25.0, 5)};
    case 1:
    case 2:
        return {Named(kJawWidth, 10.0, 0),          Named(kJawCount, 3, 8, true),
                Real(L"D1", kWidth, 10.0, 1, L"1"), Real(L"D2", kWidth, 25.0, 2, L"2"),
                Real(L"D3", kWidth, 40.0, 3, L"3", kOuter), Real(L"L1", kHeight, 10.0, 5, L"1"),
                Real(L"L2", kHeight, 25.0, 6, L"2")};
    case 3: return {File(), Named(kJawWidth, 10.0, 0), Named(kJawCount, 3, 8, true)};
    case 4: return {File()};
    default: return {};
    }
}

ChuckJawShapeModel::ChuckJawShapeModel(ShapeSelCalls& kernel, ChuckJawShapeView& view)
    : m_kernel(kernel), m_view(view) {
    // Each kind gets its own items, so values entered for one kind are still there after switching
    // to another and back.
    for (int row = 0; row < kChuckBodyKinds; ++row)
        m_body[static_cast<std::size_t>(row)] = MakeItems(ChuckKindItems(ChuckPart::kBody, row));
    for (int row = 0; row < kChuckJawKinds; ++row)
        m_jaws[static_cast<std::size_t>(row)] = MakeItems(ChuckKindItems(ChuckPart::kJaw, row));
    m_placement = MakeItems(ChuckKindItems(ChuckPart::kPlacement, 0));
}

std::vector<ShapeItem>& ChuckJawShapeModel::Group(ChuckPart part, int row) {
    // An out-of-range row is clamped: -1 gives the first group and 99 the last. The placement has
    // a single group and ignores the row.
    if (part == ChuckPart::kBody) return m_body[static_cast<std::size_t>(std::clamp(row, 0, kChuckBodyKinds - 1))];
    if (part == ChuckPart::kJaw) return m_jaws[static_cast<std::size_t>(std::clamp(row, 0, kChuckJawKinds - 1))];
    return m_placement;
}

const std::vector<ShapeItem>& ChuckJawShapeModel::Items(ChuckPart part, int row) const {
    return const_cast<ChuckJawShapeModel*>(this)->Group(part, row);
}

std::array<int, 4> ChuckJawShapeModel::Bitmaps() const {
    return m_bDiameterMode ? std::array<int, 4>{719, 720, 721, 722} : std::array<int, 4>{454, 456, 455, 457};
}

void ChuckJawShapeModel::OnInitDialog() {
    m_nView = m_view.InitPreview();
    // A negative view number means the preview could not be set up; it stays in m_nView, and later
    // code tests for it before fitting or ending the preview.
    if (m_nView < 0) m_view.ShowMessageDialog();
    if (m_bDiameterMode && m_nView >= 0) {
        m_kernel.SetLathePlane(m_nView);
        m_view.Invalidate();
    }
}

void ChuckJawShapeModel::OnChuckKindButton() {
    if (!m_view.UpdateData()) return;
    m_view.SetGridRedraw(false);
    // Every row is visited so that the groups of the other kinds are hidden. With no button
    // checked m_nBody keeps its former value, which the calls after the loop then use.
    for (int row = 0; row < kChuckBodyKinds; ++row) {
        if (!m_view.ButtonChecked(ChuckPart::kBody, row)) {
            m_view.ShowGroup(ChuckPart::kBody, row, false);
            continue;
        }
        m_view.ShowGroup(ChuckPart::kBody, row, true);
        m_nBody = row;
        m_view.ShowKindImage(ChuckPart::kBody, row);
        RebuildPreview(ChuckPart::kBody, row);
    }
    m_view.SendKindChanged(ChuckBodyKinds()[static_cast<std::size_t>(m_nBody)].nKind);
    m_view.FocusFirstItem(ChuckPart::kBody, m_nBody);
    m_view.SetGridRedraw(true);
}

void ChuckJawShapeModel::OnJawKindButton() {
    if (!m_view.UpdateData()) return;
    m_view.SetGridRedraw(false);
    for (int row = 0; row < kChuckJawKinds; ++row) {
        if (!m_view.ButtonChecked(ChuckPart::kJaw, row)) {
            m_view.ShowGroup(ChuckPart::kJaw, row, false);
            continue;
        }
        m_view.ShowGroup(ChuckPart::kJaw, row, true);
        m_nJaw = row;
        m_view.ShowKindImage(ChuckPart::kJaw, row);
        RebuildPreview(ChuckPart::kJaw, row);
    }
    m_view.FocusFirstItem(ChuckPart::kJaw, m_nJaw);
    m_view.SetGridRedraw(true);
}

void ChuckJawShapeModel::OnJawCheck() {
    m_bJawsOn = m_view.JawCheck() ? 1 : 0;
    m_view.ShowJawControls(m_bJawsOn != 0);
    m_view.ShowGroup(ChuckPart::kJaw, m_nJaw, m_bJawsOn != 0);
    m_view.ShowGroup(ChuckPart::kPlacement, 0, m_bJawsOn != 0);
    // With the jaws off, RebuildPreview removes the jaw preview rather than building one.
    RebuildPreview(ChuckPart::kJaw, m_nJaw);
}

void ChuckJawShapeModel::ItemChanged(ChuckPart part, int row, int item) {
    if (part == ChuckPart::kBody) {
        if (row != m_nBody) return;
        // The body must be rebuilt before the jaws, because for a body from a file the new jaw
        // height is measured on the body preview.
        RebuildPreview(ChuckPart::kBody, row);
        const int index = Group(part, row)[static_cast<std::size_t>(item)].def.index;
        // A new file or bar length changes how high the body is, so the jaw height is to follow.
        // With the jaws off the flag stays set until the next jaw build; an edit of the bar's D1
        // leaves the jaws alone.
        if (index == -1 || index == kBarLengthIndex) {
            m_bJawHeightUpdate = 1;
            RebuildPreview(ChuckPart::kJaw, m_nJaw);
        }
        return;
    }
    if (part == ChuckPart::kPlacement || row == m_nJaw) RebuildPreview(ChuckPart::kJaw, m_nJaw);
}

void ChuckJawShapeModel::OnItemEdited(ChuckPart part, int row, int item, double value) {
    std::vector<ShapeItem>& group = Group(part, row);
    if (item < 0 || item >= static_cast<int>(group.size())) return;
    ShapeItem& it = group[static_cast<std::size_t>(item)];
    // Integer items drop the fraction toward zero: 3.9 jaws become 3.
    it.value = it.def.integer ? std::trunc(value) : value;
    ItemChanged(part, row, item);
}

void ChuckJawShapeModel::OnPathEdited(ChuckPart part, int row, int item, const std::wstring& path) {
    std::vector<ShapeItem>& group = Group(part, row);
    if (item < 0 || item >= static_cast<int>(group.size())) return;
    // Cut to the slot, the path would name another body or jaw file: the former one stays.
    if (platform::Utf16Length(path) > kPathChars) {
        m_view.ShowMessageDialog();
        m_view.RefreshItem(part, row, item);
        return;
    }
    group[static_cast<std::size_t>(item)].path = path;
    ItemChanged(part, row, item);
}

long ChuckJawShapeModel::RebuildPreview(ChuckPart part, int row) {
    const bool jaws = part != ChuckPart::kBody;
    // Preview object 0 is the body and 1 the jaws; guiDestroyPreviewFacet and
    // guiGetPreviewFacetMinMax use the same numbers.
    const long object = jaws ? 1 : 0;
    long result = 0;
    if (jaws && !m_bJawsOn) {
        m_kernel.guiDestroyPreviewFacet(m_nView, 1);
    } else {
        auto pack = std::make_unique<tagGUIPackParams>();
        Clear(*pack);
        const auto& kinds = jaws ? ChuckJawKinds()[static_cast<std::size_t>(std::clamp(row, 0, kChuckJawKinds - 1))]
                                 : ChuckBodyKinds()[static_cast<std::size_t>(std::clamp(row, 0, kChuckBodyKinds - 1))];
        pack->lValue[0] = 1;
        PackIntSlot(*pack, 0) = kinds.nKind;
        // LoadGroup turns a pack down when an index it needs is not below this count; the highest
        // index in the item lists is 9.
        pack->lValue[pack_head::kDoubles] = 13;
        WriteItems(Group(jaws ? ChuckPart::kJaw : ChuckPart::kBody, row), *pack);
        if (jaws) {
            double height = 0;
            // The height is worked out only after a body change: a bar gives its length, say 100,
            // and a file body its extent in z, so z from -20 to 60 gives 80.
            if (m_bJawHeightUpdate) {
                if (m_nBody == 0) {
                    for (const ShapeItem& item : m_body[0])
                        if (item.def.index == kBarLengthIndex) height = item.value;
                } else {
                    double min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
                    m_kernel.guiGetPreviewFacetMinMax(m_nView, 0, min, max);
                    height = max[2] - min[2];
                }
            }
            for (std::size_t i = 0; i < m_placement.size(); ++i) {
                ShapeItem& item = m_placement[i];
                // The derived height replaces the stored one once and the flag is cleared, so a
                // height typed in afterwards is kept until the body's length or file changes
                // again.
                if (m_bJawHeightUpdate && item.def.index == kJawHeightIndex) {
                    pack->dValue[kJawHeightIndex] = height;
                    item.value = height;
                    m_bJawHeightUpdate = 0;
                    m_view.RefreshItem(ChuckPart::kPlacement, 0, static_cast<int>(i));
                } else {
                    pack->dValue[item.def.index] = item.value;
                }
            }
        }
        result = m_kernel.guiCreatePreviewFacet(m_nView, object, pack.get());
        std::int16_t& failed = jaws ? m_bJawFailed : m_bBodyFailed;
        // A failed body or jaw build is remembered until the next build of the same part succeeds,
        // and GetShape refuses to give a result meanwhile.
        failed = result != 0 ? 1 : 0;
        if (result == 0) {
            const std::uint32_t c = jaws ? kJawColour : kBodyColour;
            m_kernel.guiSetPreviewFacetColor(m_nView, object, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    if (m_nView >= 0) m_view.FitPreview();
    m_view.Invalidate();
    m_view.PostPreviewEnded();
    return result;
}

long ChuckJawShapeModel::LoadGroup(ChuckPart part, int row, const tagGUIPackParams& pack) {
    std::vector<ShapeItem>& group = Group(part, row);
    int path = 0;
    for (std::size_t i = 0; i < group.size(); ++i) {
        ShapeItem& item = group[i];
        const int index = item.def.index;
        if (index >= pack.lValue[pack_head::kDoubles]) return -1;
        if (index == -1) {
            // Paths are taken in item order, the way WriteItems stored them.
            if (path >= pack.lValue[pack_head::kPaths] || path >= 16) return -1;
            item.path = GetPath(pack, path++);
        } else if (index == 8 || index == 10) {
            // Slot 8 holds the jaw count, an integer item, so it goes through ShapeCountValue and
            // not straight into the value.
            item.value = ShapeCountValue(pack.dValue[index]);
        } else {
            item.value = pack.dValue[index];
        }
        m_view.RefreshItem(part, row, static_cast<int>(i));
    }
    return 0;
}

long ChuckJawShapeModel::SetShape(const tagGUIPackParams* body, const tagGUIPackParams* jaws) {
    if (body == nullptr || jaws == nullptr) return -1;
    // A body kind that is not in the table matches no row, and the current body stays.
    for (int row = 0; row < kChuckBodyKinds; ++row) {
        if (ChuckBodyKinds()[static_cast<std::size_t>(row)].nKind != PackIntSlot(*body, 0)) continue;
        if (LoadGroup(ChuckPart::kBody, row, *body) != 0) return -1;
        m_view.CheckButton(ChuckPart::kBody, row);
        OnChuckKindButton();
        break;
    }
    const long jawKind = PackIntSlot(*jaws, 0);
    if (jawKind != 0) {
        m_bJawsOn = 1;
        m_view.SetJawCheck(true);
        int found = -1;
        for (int row = 0; row < kChuckJawKinds; ++row)
            if (ChuckJawKinds()[static_cast<std::size_t>(row)].nKind == jawKind) found = row;
        // A jaw kind that is not in the table is no error: the jaws go on with the kind chosen
        // before and the pack's values are not read.
        if (found < 0) {
            OnJawCheck();
            return 0;
        }
        if (LoadGroup(ChuckPart::kJaw, found, *jaws) != 0) return -1;
        for (std::size_t i = 0; i < m_placement.size(); ++i) {
            m_placement[i].value = jaws->dValue[m_placement[i].def.index];
            m_view.RefreshItem(ChuckPart::kPlacement, 0, static_cast<int>(i));
        }
        m_view.CheckButton(ChuckPart::kJaw, found);
    } else {
        m_bJawsOn = 0;
        m_view.SetJawCheck(false);
        m_view.CheckButton(ChuckPart::kJaw, 0);
    }
    // The order matters with the jaws off: OnJawKindButton shows the checked group whatever the
    // state, and OnJawCheck then hides it together with the placement.
    OnJawKindButton();
    OnJawCheck();
    return 0;
}

long ChuckJawShapeModel::GetShape(tagGUIPackParams* body, tagGUIPackParams* jaws) {
    // On this -1 both packs are left untouched.
    if (body == nullptr || jaws == nullptr || m_bBodyFailed || m_bJawFailed) return -1;
    m_view.UpdateData();
    Clear(*body);
    body->lValue[0] = 1;
    PackIntSlot(*body, 0) = ChuckBodyKinds()[static_cast<std::size_t>(m_nBody)].nKind;
    body->lValue[pack_head::kDoubles] = 13;
    PutText(*body, 0, Res(20612) + L"(" + ChuckKindName(ChuckPart::kBody, m_nBody) + L") / " + Res(20621) + L"(" +
                          ChuckKindName(ChuckPart::kJaw, m_nJaw) + L")");
    body->lValue[pack_head::kTexts] = 1;
    WriteItems(m_body[static_cast<std::size_t>(m_nBody)], *body);
    Clear(*jaws);
    jaws->lValue[0] = 1;
    if (m_bJawsOn) {
        PackIntSlot(*jaws, 0) = ChuckJawKinds()[static_cast<std::size_t>(m_nJaw)].nKind;
        jaws->lValue[pack_head::kDoubles] = 13;
        WriteItems(m_jaws[static_cast<std::size_t>(m_nJaw)], *jaws);
        WriteItems(m_placement, *jaws);
    }
    return 0;
}

void ChuckJawShapeModel::EndPreview() {
    // Redrawing stops before the view is ended, and -1 keeps a second call from ending it twice.
    m_view.StopPreviewRedraw();
    if (m_nView >= 0) m_kernel.guiTermPreview(m_nView, kShapePreviewKind);
    m_nView = -1;
}
