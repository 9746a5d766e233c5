// What the set-up dialog shows in its kernel-drawn preview: one object per work and jig and two per
// chuck (body and jaws) in the entry's preview slots, placed and coloured like their pages, the box
// and axis cross of the selected item and the setting origin.
#pragma once

#include "simstudio/workui/SetWrkJigModel.h"
#include "simstudio/workui/WCoordSelect.h"

#include <cstdint>
#include <string>

class SetWrkJigPreview {
public:
    SetWrkJigPreview(SetWrkJigCalls& kernel, std::uint32_t productMode);

    // The preview's kernel view; -1 while it has none, and then nothing is sent.
    void SetPreview(long preview) { m_preview = preview; }
    long Preview() const { return m_preview; }
    // Works take their page's colour in the Tirso mode while this is on.
    void SetWorksOwnColour(bool on) { m_bOwnColour = on; }
    bool WorksOwnColour() const { return m_bOwnColour; }

    // The item's slots: a work or jig one, a chuck its jaws then its body; the last slot taken, -1
    // when the entry's slots are used up.
    long AllocPreviewSlots(CWudData& entry, CWrkJigChuckDlg& page);
    void FreePreviewSlots(CWudData& entry, CWrkJigChuckDlg& page);
    // The item's objects go and their slots are free again.
    void RemoveItem(CWudData& entry, CWrkJigChuckDlg& page);
    // Builds (rebuild) or only places the item's objects.
    void UpdateItemPreview(CWudData& entry, CWrkJigChuckDlg& page, bool rebuild);
    // Box and highlight of the selected item (-1 none), the others' boxes removed, axis 0 at it.
    void UpdateSelectionMarks(const CWudData& entry, long selected);
    // Point 0: the setting origin, labelled "O".
    void ShowSettingOrigin();
    // The size and extent lines of the item: its box's size, then its placed (turned and moved) minimum
    // and maximum.
    std::wstring ItemInfoText(const CWrkJigChuckDlg& page);
    // The text of the item the last selection marks were drawn for.
    const std::wstring& ItemInfo() const { return m_itemInfo; }
    // The machine model's component of the entry, placed by the entry's origin kind and origin.
    void ShowStationComponent(long entryIndex, long originKind, const WjPoint& origin);

    // The marker of the work coordinate system selected on the work-coordinate page (point 1 and
    // axis 1): made on first use while that tab is current and moved to the selection (position with
    // its shift, turned as the rotary table, relative to the entry's origin); on any other tab it goes.
    void UpdateWorkCoordMarker(bool coordTabCurrent, const WCoordSelection& selection, const CWudData& entry,
                               const SetWrkJigModel& model);
    void DestroyWorkCoordMarker();
    bool HasWorkCoordMarker() const { return m_nMarkerPreview >= 0; }

    static constexpr long kStationObject = 56;
    static constexpr long kWorkCoordMarker = 1;

    static constexpr std::array<long, 9> kAxisColours{255, 0, 0, 255, 0, 0, 255, 0, 0};

private:
    bool Active() const { return m_preview >= 0; }
    bool FileWork(const CWrkJigChuckDlg& page) const { return page.IsWorkPage() && page.m_bFromFile; }

    SetWrkJigCalls& m_kernel;
    std::uint32_t m_mode;
    long m_preview = -1;
    bool m_bOwnColour = false;
    std::wstring m_itemInfo;
    // The preview the marker was made in; -1 without a marker.
    long m_nMarkerPreview = -1;
};
