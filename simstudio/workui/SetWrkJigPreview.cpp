/*
 * Draws the items of a set-up entry in the kernel's preview and marks the selected one. Each page
 * holds slot numbers from its entry's table, and these numbers name its objects in the kernel; a
 * chuck has a second slot for its jaws. UpdateItemPreview takes the slots, builds the picture and
 * stores the box that UpdateSelectionMarks later draws around the item, so an item must be built
 * before it can be marked. A work read from a work file is shown as a box, other items as facets,
 * and most methods branch on this. The work-coordinate marker is kept apart from the items and
 * remembers the preview it was created in.
 */
#include "simstudio/workui/SetWrkJigPreview.h"

#include "common/QxFormat.h"
#include "simstudio/workui/PackHead.h"

#include "nckernel/GuiPackParams.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <memory>

namespace {

// Packs one shape for guiCreatePreviewFacet; the counts in the head must match what is filled in
// below, 13 doubles and one path.
void ShapePack(tagGUIPackParams& pack, long kind, const std::wstring& file, const std::array<double, 13>& params) {
    pack.lValue[0] = 1;
    pack.lValue[pack_head::kDoubles] = 13;
    pack.lValue[pack_head::kPaths] = 1;
    PackIntSlot(pack, 0) = static_cast<int32_t>(kind);
    platform::PutUtf16(pack.szPath[0], kWjPathChars + 1, file);
    for (int i = 0; i < 13; ++i)
        pack.dValue[i] = params[static_cast<std::size_t>(i)];
}

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

constexpr std::uint32_t kStrSize = 20150;
constexpr std::uint32_t kStrExtentMin = 20572;
constexpr std::uint32_t kStrExtentMax = 20571;

// "%10.4lf", with values too small to tell from 0 written as 0.
std::wstring Number(double v) {
    // Without this a rounding remnant such as -1e-12 would print as -0.0000.
    if (std::fabs(v) < 1e-10) v = 0;
    return FormatWindowsWideText(L"%10.4lf", v);
}

// Also used for rotations, where it means that no axis is turned.
bool AtOrigin(const WjPoint& p) {
    return std::fabs(p[0]) < 1e-10 && std::fabs(p[1]) < 1e-10 && std::fabs(p[2]) < 1e-10;
}

} // namespace

SetWrkJigPreview::SetWrkJigPreview(SetWrkJigCalls& kernel, std::uint32_t productMode)
    : m_kernel(kernel), m_mode(productMode) {}

// Marks free slots of the entry as used and stores their numbers in the page; returns the shape's
// slot, or -1 when the table is full.
long SetWrkJigPreview::AllocPreviewSlots(CWudData& entry, CWrkJigChuckDlg& page) {
    auto take = [&entry](long from) -> long {
        for (long k = from; k < kWjPreviewSlots; ++k)
            if (entry.m_previewSlots[static_cast<std::size_t>(k)] == 0) {
                entry.m_previewSlots[static_cast<std::size_t>(k)] = 1;
                return k;
            }
        return -1;
    };
    if (page.Kind() == wj_kind::kChuck) {
        page.m_nJawPreview = take(0);
        if (page.m_nJawPreview < 0) return -1;
        // The search can start behind the jaw slot because take(0) returned the lowest free one.
        // With slots 0 and 1 in use, the jaws get 2 and the shape 3.
        page.m_nShapePreview = take(page.m_nJawPreview + 1);
        return page.m_nShapePreview;
    }
    page.m_nShapePreview = take(0);
    return page.m_nShapePreview;
}

void SetWrkJigPreview::FreePreviewSlots(CWudData& entry, CWrkJigChuckDlg& page) {
    // Takes the number by reference and resets it to -1, so releasing a page twice cannot free a
    // slot that another page has taken since.
    auto release = [&entry](long& slot) {
        if (slot >= 0 && slot < kWjPreviewSlots) entry.m_previewSlots[static_cast<std::size_t>(slot)] = 0;
        slot = -1;
    };
    release(page.m_nShapePreview);
    if (page.Kind() == wj_kind::kChuck) release(page.m_nJawPreview);
}

// The kernel objects go first, since FreePreviewSlots wipes the numbers that name them. The slots
// are given back even when no preview is active.
void SetWrkJigPreview::RemoveItem(CWudData& entry, CWrkJigChuckDlg& page) {
    if (Active() && page.m_nShapePreview >= 0) {
        if (!FileWork(page)) m_kernel.guiDestroyPreviewFacet(m_preview, page.m_nShapePreview);
        m_kernel.guiSetPvMinMaxBox(m_preview, page.m_nShapePreview, nullptr, nullptr);
    }
    if (Active() && page.m_nJawPreview >= 0) m_kernel.guiDestroyPreviewFacet(m_preview, page.m_nJawPreview);
    FreePreviewSlots(entry, page);
}

// With rebuild the shape and its box are made anew; without it only placement and colour are sent,
// which is enough after a move.
void SetWrkJigPreview::UpdateItemPreview(CWudData& entry, CWrkJigChuckDlg& page, bool rebuild) {
    if (!Active()) return;
    // Only the colour is read from this record, at the end of the method.
    tagWrkJigInterface record{};
    page.StoreItem(record);
    const bool chuckJaws = page.Kind() == wj_kind::kChuck && page.m_nJawKind != 0;
    if (rebuild) {
        // A page that already has its slot keeps it. The branches below deal with the other kind
        // of picture the slot may still hold: a facet for a file work, a box for the rest.
        if (page.m_nShapePreview < 0) {
            if (AllocPreviewSlots(entry, page) < 0) return;
        } else if (FileWork(page)) {
            m_kernel.guiDestroyPreviewFacet(m_preview, page.m_nShapePreview);
        } else {
            m_kernel.guiSetPvMinMaxBox(m_preview, page.m_nShapePreview, nullptr, nullptr);
        }
        if (FileWork(page)) {
            // A stock read from a work file shows as its box.
            m_kernel.guiSetPvMinMaxBox(m_preview, page.m_nShapePreview, &page.m_boxMin, &page.m_boxMax);
        } else {
            auto pack = std::make_unique<tagGUIPackParams>();
            ShapePack(*pack, page.m_nShapeKind, page.m_strShapeFile, page.m_dShapeParam);
            m_kernel.guiCreatePreviewFacet(m_preview, page.m_nShapePreview, pack.get());
            WjPoint boxMin{0, 0, 0}, boxMax{0, 0, 0};
            m_kernel.guiGetPreviewFacetMinMax(m_preview, page.m_nShapePreview, boxMin, boxMax);
            if (chuckJaws && page.m_nJawPreview >= 0) {
                auto jaws = std::make_unique<tagGUIPackParams>();
                std::array<double, 13> params = page.m_dJawParam;
                // Set in a copy, so the page's own jaw parameters stay as entered; parameter 4
                // carries the clamp value, or 0 while clamping is off.
                params[4] = page.m_bClamp ? page.m_dClampValue : 0;
                ShapePack(*jaws, page.m_nJawKind, page.m_strJawFile, params);
                m_kernel.guiCreatePreviewFacet(m_preview, page.m_nJawPreview, jaws.get());
                WjPoint jawMin{0, 0, 0}, jawMax{0, 0, 0};
                // The jaws widen the box only when the kernel reports 0 for them. A body from 0 to
                // 100 with jaws from 80 to 130 gives 0 to 130.
                if (m_kernel.guiGetPreviewFacetMinMax(m_preview, page.m_nJawPreview, jawMin, jawMax) == 0)
                    for (std::size_t k = 0; k < 3; ++k) {
                        boxMin[k] = std::min(boxMin[k], jawMin[k]);
                        boxMax[k] = std::max(boxMax[k], jawMax[k]);
                    }
            }
            // The box is stored without position and rotation; those are applied separately
            // wherever it is drawn.
            page.SetReferenceBox(&boxMin, &boxMax);
        }
    }
    if (page.m_nShapePreview < 0) return;
    if (FileWork(page)) {
        if (!page.m_strStockFile.empty()) {
            m_kernel.guiSetPvMinMaxBoxOffset(m_preview, page.m_nShapePreview, page.m_pos);
            m_kernel.guiSetPvMinMaxBoxMatrix(m_preview, page.m_nShapePreview, page.m_rot);
        }
    } else {
        m_kernel.guiSetPreviewFacetOffset(m_preview, page.m_nShapePreview, page.m_pos);
        m_kernel.guiSetPreviewFacetMatrix(m_preview, page.m_nShapePreview, page.m_rot);
        // The jaws get the same placement as the body, otherwise they would stay behind when the
        // chuck moves.
        if (chuckJaws && page.m_nJawPreview >= 0) {
            m_kernel.guiSetPreviewFacetOffset(m_preview, page.m_nJawPreview, page.m_pos);
            m_kernel.guiSetPreviewFacetMatrix(m_preview, page.m_nJawPreview, page.m_rot);
        }
    }
    // Jigs and chucks always take their record colour; a work does so only in the kTool mode, or
    // in kTirso with m_bOwnColour set.
    const bool coloured = !page.IsWorkPage() || (m_mode & work_mode::kTool) ||
                          ((m_mode & work_mode::kTirso) && m_bOwnColour);
    if (!coloured) return;
    // Red sits in the lowest byte: 0x804020 gives r 32, g 64, b 128.
    const long r = static_cast<long>(record.col & 0xFF);
    const long g = static_cast<long>((record.col >> 8) & 0xFF);
    const long b = static_cast<long>((record.col >> 16) & 0xFF);
    m_kernel.guiSetPreviewFacetColor(m_preview, page.m_nShapePreview, r, g, b);
    if (chuckJaws && page.m_nJawPreview >= 0) m_kernel.guiSetPreviewFacetColor(m_preview, page.m_nJawPreview, r, g, b);
}

void SetWrkJigPreview::UpdateSelectionMarks(const CWudData& entry, long selected) {
    if (!Active()) return;
    // Axis 0 is shared by all items, so it is removed first and comes back only if the selected
    // item lies off the origin.
    m_kernel.guiDestroyPreviewAxis(m_preview, 0);
    const bool several = entry.ItemCount() > 1;
    for (long i = 0; i < entry.ItemCount(); ++i) {
        const CWrkJigChuckDlg& page = *entry.m_pages[static_cast<std::size_t>(i)];
        // A selected page without a window or slot is skipped too, which leaves the previous
        // m_itemInfo in place.
        if (!page.HasWindow() || page.m_nShapePreview < 0) continue;
        const long object = page.m_nShapePreview;
        if (i != selected) {
            // The box of a file work is its picture, so only the highlight is switched off; for
            // other items the box is just the selection mark.
            if (FileWork(page)) m_kernel.guiSetPvMinMaxBoxHiLight(m_preview, object, 0);
            else m_kernel.guiSetPvMinMaxBox(m_preview, object, nullptr, nullptr);
            continue;
        }
        m_itemInfo = ItemInfoText(page);
        if (FileWork(page)) {
            m_kernel.guiSetPvMinMaxBoxHiLight(m_preview, object, 1);
        } else if (several) {
            m_kernel.guiSetPvMinMaxBox(m_preview, object, &page.m_boxMin, &page.m_boxMax);
            m_kernel.guiSetPvMinMaxBoxHiLight(m_preview, object, 1);
            // The stored corners are unplaced, so the box needs the item's offset and rotation to
            // lie around it.
            m_kernel.guiSetPvMinMaxBoxOffset(m_preview, object, page.m_pos);
            m_kernel.guiSetPvMinMaxBoxMatrix(m_preview, object, page.m_rot);
        } else {
            m_kernel.guiSetPvMinMaxBox(m_preview, object, nullptr, nullptr);
        }
        if (AtOrigin(page.m_pos)) continue;
        m_kernel.guiCreatePreviewAxis(m_preview, 0, kAxisColours);
        m_kernel.guiSetPreviewAxisOrigin(m_preview, 0, page.m_pos);
        m_kernel.guiSetPrevieAxisMcWorkTable(m_preview, 0);
    }
}

std::wstring SetWrkJigPreview::ItemInfoText(const CWrkJigChuckDlg& page) {
    // The stored box serves file works, and any item while no preview is active; otherwise the
    // kernel is asked for the shape's current box.
    WjPoint lo = page.m_boxMin, hi = page.m_boxMax;
    if (!FileWork(page) && Active()) m_kernel.guiGetPreviewFacetMinMax(m_preview, page.m_nShapePreview, lo, hi);
    auto joined = [](const WjPoint& p) {
        return Number(p[0]) + L", " + Number(p[1]) + L", " + Number(p[2]);
    };
    // The size is taken before lo and hi are turned below, so it stays that of the unrotated item.
    // A box from -10 to 10 at position 100 gives size 20, minimum 90 and maximum 110.
    std::wstring text = Res(kStrSize) + L" : " +
                        joined({std::fabs(hi[0] - lo[0]), std::fabs(hi[1] - lo[1]), std::fabs(hi[2] - lo[2])}) +
                        L"\r\n";
    if (!AtOrigin(page.m_rot)) m_kernel.guiRotateMinMax(lo, hi, page.m_rot);
    const WjPoint& at = page.m_pos;
    text += Res(kStrExtentMin) + L" : " + joined({at[0] + lo[0], at[1] + lo[1], at[2] + lo[2]}) + L"\r\n";
    text += Res(kStrExtentMax) + L" : " + joined({at[0] + hi[0], at[1] + hi[1], at[2] + hi[2]}) + L"\r\n";
    return text;
}

void SetWrkJigPreview::ShowStationComponent(long entryIndex, long originKind, const WjPoint& origin) {
    if (Active()) m_kernel.guiCreatePvWorkCompFacet(m_preview, kStationObject, entryIndex, originKind, &origin);
}

void SetWrkJigPreview::ShowSettingOrigin() {
    if (Active()) m_kernel.guiCreatePreviewPoint(m_preview, 0, m_kernel.guiGetSettingOrigin(), L"O", 0);
}

void SetWrkJigPreview::UpdateWorkCoordMarker(bool coordTabCurrent, const WCoordSelection& selection,
                                             const CWudData& entry, const SetWrkJigModel& model) {
    // Tested before Active, so leaving the tab removes the marker in any case.
    if (!coordTabCurrent) {
        DestroyWorkCoordMarker();
        return;
    }
    if (!Active()) return;
    // Point and axis are created once; later calls only move, turn and rename them.
    if (m_nMarkerPreview < 0) {
        m_kernel.guiCreatePreviewPoint(m_preview, kWorkCoordMarker, WjPoint{0, 0, 0}, L"", 0);
        m_kernel.guiSetPreviewPointColor(m_preview, kWorkCoordMarker, 255, 0, 0);
        m_kernel.guiCreatePreviewAxis(m_preview, kWorkCoordMarker, kAxisColours);
        // Remembered so that the marker is removed from the preview it was created in, even if
        // m_preview has changed by then.
        m_nMarkerPreview = m_preview;
    }
    const WjPoint rotation{selection.second[0], selection.second[1], selection.second[2]};
    WjPoint position =
        m_kernel.guiPreviewWorkCoord(WjPoint{selection.position[0], selection.position[1], selection.position[2]}, rotation);
    // Converts from origin kind 0 to the entry's own kind; it must run before the axis and the
    // point below receive the position.
    model.ConvertPosition(&position, 0, entry.m_nOriginKind, entry);
    m_kernel.guiSetPreviewAxisOrigin(m_preview, kWorkCoordMarker, position);
    m_kernel.guiSetPreviewWorkCoordAxisRotate(m_preview, kWorkCoordMarker, rotation);
    m_kernel.guiCreatePreviewPoint(m_preview, kWorkCoordMarker, position, selection.name.c_str(), 1);
}

void SetWrkJigPreview::DestroyWorkCoordMarker() {
    // A negative number means there is no marker, so repeated calls do nothing.
    if (m_nMarkerPreview < 0) return;
    m_kernel.guiDestroyPreviewPoint(m_nMarkerPreview, kWorkCoordMarker);
    m_kernel.guiDestroyPreviewAxis(m_nMarkerPreview, kWorkCoordMarker);
    m_nMarkerPreview = -1;
}
