/*
 * Holds the points in three parallel arrays, shown flag, position and name, where one index means
 * one point, so entries must be added and removed in all three together. Data travels to and from
 * the kernel in a fixed-size pack: ReadArrays unpacks it, FillPack packs it, and a sync sends the
 * whole set, not the changed point. ToggleShown and DeletePoint change only the arrays and leave
 * the sync to the caller. AddUserPoint and the show-all command start from the kernel's current
 * pack instead of the local copy.
 */
#include "simstudio/shell/wx/CoordWatchModel.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/analysis/UdefPointFile.h"
#include "simstudio/shell/wx/PaneRules.h"
#include "platform/Utf16.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <memory>

namespace {

constexpr long kPointGroup = 9;
constexpr std::size_t kNameChars = 255;

std::wstring SlotText(const char16_t* slot) {
    return platform::GetUtf16(slot, 256);
}

// The size passed is 255 + 1 = 256, the same as SlotText reads.
void SetSlotText(char16_t* slot, const std::wstring& text) {
    platform::PutUtf16(slot, kNameChars + 1, text);
}

// Returns a reference so that EditCell can write through it. Any axis other than 1 or 2 means z,
// so callers check the range 1 to 3 first.
double& Axis(qxpos& p, long axis) {
    return axis == 1 ? p.x : axis == 2 ? p.y : p.z;
}

// Decimals are held to 0 to 12: -1 gives 0 and 20 gives 12.
std::wstring Format(double value, int decimals) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.*f", decimals < 0 ? 0 : decimals > 12 ? 12 : decimals, value);
    return buffer;
}

} // namespace

// The kernel's count is clamped to 0 to 15 before it sizes anything: -2 gives no points and 20
// gives 15. Coordinates lie in threes, so point 2 uses dValueEx[6] to dValueEx[8].
void CCoordWatchModel::ReadArrays(const tagGUIPackParams& pack) {
    const std::size_t n = static_cast<std::size_t>(std::max(0, std::min<int>(pack.lValue[0], kMaxPoints)));
    m_arrShow.assign(n, 0);
    m_arrPoints.assign(n, qxpos{0, 0, 0});
    m_arrNames.assign(n, std::wstring());
    for (std::size_t i = 0; i < n; ++i) {
        m_arrShow[i] = pack.bFlag[i] != 0 ? 1 : 0;
        m_arrPoints[i] = {pack.dValueEx[3 * i], pack.dValueEx[3 * i + 1], pack.dValueEx[3 * i + 2]};
        m_arrNames[i] = SlotText(pack.szText[i]);
        if (m_arrNames[i].empty()) m_arrNames[i] = m_strDefaultName;
    }
}

void CCoordWatchModel::ReloadPoints() {
    // The pack is large: off the stack.
    auto pack = std::make_unique<tagGUIPackParams>();
    m_kernel.guiGetSimSetting(kPointGroup, pack.get());
    ReadArrays(*pack);
    m_bShowAll = PackIntSlot(*pack, 0) == 1 ? 1 : 0;
    // Writing back at once hands the kernel the default names just filled in, provided the window
    // exists.
    SyncToKernel();
}

// Expects a fresh pack, since only the slots of existing points are written. Being virtual, it
// also lets a derived class change what SyncToKernel and AddUserPoint send.
void CCoordWatchModel::FillPack(tagGUIPackParams& pack) const {
    pack.lValue[0] = static_cast<std::int32_t>(m_arrPoints.size());
    PackIntSlot(pack, 0) = m_bShowAll;
    for (std::size_t i = 0; i < m_arrPoints.size() && i < kMaxPoints; ++i) {
        pack.bFlag[i] = m_arrShow[i] ? 1 : 0;
        pack.dValueEx[3 * i] = m_arrPoints[i].x;
        pack.dValueEx[3 * i + 1] = m_arrPoints[i].y;
        pack.dValueEx[3 * i + 2] = m_arrPoints[i].z;
        SetSlotText(pack.szText[i], m_arrNames[i]);
    }
}

void CCoordWatchModel::SyncToKernel() {
    if (!m_bHasWindow) return;
    auto pack = std::make_unique<tagGUIPackParams>();
    FillPack(*pack);
    m_kernel.guiSetSimSetting(kPointGroup, pack.get(), 0);
    m_host.RedrawViews();
}

// Reading the kernel first makes this work without a window and keeps points the local copy has
// not seen. With 14 points the test 14 > 14 fails and the new one becomes the fifteenth; with 15
// it is refused before the arrays are touched.
long CCoordWatchModel::AddUserPoint(const std::wstring& name, double x, double y, double z) {
    auto pack = std::make_unique<tagGUIPackParams>();
    m_kernel.guiGetSimSetting(kPointGroup, pack.get());
    if (pack->lValue[0] > static_cast<std::int32_t>(kMaxPoints) - 1) {
        m_host.MessageBox(kTooManyPoints);
        return -1;
    }
    ReadArrays(*pack);
    m_arrShow.push_back(1);
    m_arrPoints.push_back({x, y, z});
    m_arrNames.push_back(name);
    auto out = std::make_unique<tagGUIPackParams>();
    // The kernel's show value stays as it was.
    m_bShowAll = PackIntSlot(*pack, 0) == 1 ? 1 : 0;
    FillPack(*out);
    // Sent directly, because SyncToKernel does nothing while there is no window.
    m_kernel.guiSetSimSetting(kPointGroup, out.get(), 0);
    m_host.RepaintViewWindows();
    return 0;
}

// Idle governs the add, delete and show-all commands, CanEdit the cell edits and the Delete key;
// both judge the same three host words by different rules.
bool CCoordWatchModel::Idle() const {
    return PaneIdle(m_host.RunningJobWord(), m_host.InteractionModeWord(), m_host.BatchWord());
}

bool CCoordWatchModel::CanEdit() const {
    return PaneQuiet(m_host.RunningJobWord(), m_host.InteractionModeWord(), m_host.BatchWord());
}

std::wstring CCoordWatchModel::CellText(long row, long column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_arrPoints.size()) return {};
    if (column == 0) return m_arrNames[row];
    if (column < 1 || column > 3) return {};
    // A copy, because Axis needs a point it may modify and this method is const.
    qxpos p = m_arrPoints[row];
    return Format(Axis(p, column), m_host.CoordDecimals());
}

void CCoordWatchModel::EditCell(long row, long column, const std::wstring& text) {
    if (row >= 0 && static_cast<std::size_t>(row) < m_arrPoints.size()) {
        if (column == 0) {
            m_arrNames[row] = text.empty() ? m_strDefaultName : text;
        } else if (column >= 1 && column <= 3) {
            wchar_t* end = nullptr;
            // A leading number is enough: "12abc" gives 12, while "abc" leaves end at the start
            // and gives 0.
            double value = std::wcstod(text.c_str(), &end);
            // "nan", "inf" and overflows are no numbers either: a point at infinity breaks the views.
            if (end == text.c_str() || !std::isfinite(value)) value = 0.0;
            // The point keeps only the decimals it shows.
            const std::wstring shown = Format(value, m_host.CoordDecimals());
            Axis(m_arrPoints[row], column) = std::wcstod(shown.c_str(), nullptr);
        }
    }
    // Reached for a bad row or column too, so the views are redrawn in any case.
    SyncToKernel();
}

void CCoordWatchModel::ToggleShown(long row) {
    if (row >= 0 && static_cast<std::size_t>(row) < m_arrShow.size()) m_arrShow[row] = m_arrShow[row] ? 0 : 1;
}

bool CCoordWatchModel::DeletePoint(long row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_arrPoints.size()) return false;
    m_arrShow.erase(m_arrShow.begin() + row);
    m_arrPoints.erase(m_arrPoints.begin() + row);
    m_arrNames.erase(m_arrNames.begin() + row);
    return true;
}

bool CCoordWatchModel::IsEnabled(int command, bool rowSelected) const {
    switch (command) {
    case CoordWatchCmd::kAdd:
    case CoordWatchCmd::kShowAll: return Idle();
    case CoordWatchCmd::kDelete: return Idle() && rowSelected;
    case CoordWatchCmd::kClear:
    case CoordWatchCmd::kWorkPosition:
    case CoordWatchCmd::kWorkCoordinate: return true;
    default: return false;
    }
}

// True means the command was recognised, not that something changed: a refused add or a cancelled
// dialog also gives true.
bool CCoordWatchModel::OnCommand(int command, const std::vector<long>& selected) {
    switch (command) {
    case CoordWatchCmd::kAdd:
        if (m_arrPoints.size() >= kMaxPoints) {
            m_host.MessageBox(kTooManyPoints);
            return true;
        }
        m_arrShow.push_back(1);
        m_arrPoints.push_back({0, 0, 0});
        m_arrNames.push_back(m_strDefaultName);
        SyncToKernel();
        return true;
    case CoordWatchCmd::kDelete:
        if (!selected.empty() && DeletePoint(selected.front())) SyncToKernel();
        return true;
    case CoordWatchCmd::kShowAll: {
        m_bShowAll = m_bShowAll ? 0 : 1;
        auto pack = std::make_unique<tagGUIPackParams>();
        // Only the show value is replaced in the kernel's own pack, so its points and their
        // individual shown flags stay as they are.
        m_kernel.guiGetSimSetting(kPointGroup, pack.get());
        PackIntSlot(*pack, 0) = m_bShowAll;
        m_kernel.guiSetSimSetting(kPointGroup, pack.get(), 0);
        m_host.RedrawViews();
        return true;
    }
    // Clearing keeps the row and its shown flag; just the position returns to the origin and the
    // name to the default.
    case CoordWatchCmd::kClear:
        for (long row : selected) {
            if (row < 0 || static_cast<std::size_t>(row) >= m_arrPoints.size()) continue;
            m_arrPoints[row] = {0, 0, 0};
            m_arrNames[row] = m_strDefaultName;
        }
        SyncToKernel();
        return true;
    case CoordWatchCmd::kWorkPosition: {
        qxpos point{0, 0, 0};
        // The chosen position goes to every valid selected row and the names stay. A cancelled
        // dialog leaves the points alone, though the sync still runs.
        if (m_host.SelectWorkPosition(point))
            for (long row : selected)
                if (row >= 0 && static_cast<std::size_t>(row) < m_arrPoints.size()) m_arrPoints[row] = point;
        SyncToKernel();
        return true;
    }
    case CoordWatchCmd::kWorkCoordinate: {
        qxpos point{0, 0, 0};
        std::wstring name;
        // Unlike the work position, this choice also overwrites the names, so several selected
        // rows end up with the same one.
        if (m_host.SelectWorkCoordinate(point, name))
            for (long row : selected) {
                if (row < 0 || static_cast<std::size_t>(row) >= m_arrPoints.size()) continue;
                m_arrPoints[row] = point;
                m_arrNames[row] = name;
            }
        SyncToKernel();
        return true;
    }
    default: return false;
    }
}
