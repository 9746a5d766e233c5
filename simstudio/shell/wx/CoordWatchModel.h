// What the coordinate-watch pane knows and decides without a window: its copy of the kernel's
// user-defined points (names, coordinates, shown flags), the cell edits with the coordinate format,
// and the commands. Every change is written back to the kernel's setting group 9 at once.
#pragma once

#include "cutsolid/sltypes.h"

#include <cstdint>
#include <string>
#include <vector>

class IUdefPointKernel;
struct tagGUIPackParams;

namespace CoordWatchCmd {
constexpr int kAdd = 33327;
constexpr int kDelete = 33328;
constexpr int kShowAll = 33329;
constexpr int kClear = 33020;
constexpr int kWorkPosition = 33245;
constexpr int kWorkCoordinate = 33021;
} // namespace CoordWatchCmd

class ICoordWatchHost {
public:
    virtual ~ICoordWatchHost() = default;
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual std::uint32_t InteractionModeWord() const = 0;
    virtual std::uint32_t BatchWord() const = 0;
    // The display settings' number of decimals of coordinates.
    virtual int CoordDecimals() const = 0;
    virtual void RedrawViews() = 0;
    // Repaints every view window at once.
    virtual void RepaintViewWindows() = 0;
    virtual void MessageBox(std::uint32_t stringId) = 0;
    // The work position and work coordinate dialogs: false when cancelled.
    virtual bool SelectWorkPosition(qxpos& point) = 0;
    virtual bool SelectWorkCoordinate(qxpos& point, std::wstring& name) = 0;
};

class CCoordWatchModel {
public:
    static constexpr std::size_t kMaxPoints = 15;
    // Shown when a sixteenth point is refused.
    static constexpr std::uint32_t kTooManyPoints = 21010;

    CCoordWatchModel(IUdefPointKernel& kernel, ICoordWatchHost& host) : m_kernel(kernel), m_host(host) {}
    virtual ~CCoordWatchModel() = default;

    // The three arrays again from the kernel; empty names become the default name.
    void ReloadPoints();
    // The copy to the kernel (group 9) and the views redrawn.
    void SyncToKernel();
    virtual void FillPack(tagGUIPackParams& pack) const;
    // Appends a shown point to the kernel's points: 0, or -1 when 15 exist already (the box says so).
    // Needs no window.
    long AddUserPoint(const std::wstring& name, double x, double y, double z);

    // Cells may be edited only while nothing runs.
    bool CanEdit() const;
    // Column 0 the name, 1-3 X, Y, Z; a coordinate keeps the shown decimals, a text that is no number
    // gives 0.
    void EditCell(long row, long column, const std::wstring& text);
    // The text a cell shows.
    std::wstring CellText(long row, long column) const;
    void ToggleShown(long row);
    // Removes one point; false for a row that does not exist.
    bool DeletePoint(long row);

    bool IsEnabled(int command, bool rowSelected) const;
    bool IsChecked(int command) const { return command == CoordWatchCmd::kShowAll && m_bShowAll; }
    // `selected`: the selected rows in order. True when the command was one of the pane's.
    bool OnCommand(int command, const std::vector<long>& selected);

    std::size_t Count() const { return m_arrPoints.size(); }
    std::vector<wchar_t> m_arrShow;
    std::vector<qxpos> m_arrPoints;
    std::vector<std::wstring> m_arrNames;
    std::wstring m_strDefaultName = L"Point";
    std::int32_t m_bShowAll = 1;
    // The pane's window exists: only then does a sync reach the kernel.
    bool m_bHasWindow = false;

protected:
    IUdefPointKernel& m_kernel;
    ICoordWatchHost& m_host;

private:
    bool Idle() const;
    void ReadArrays(const tagGUIPackParams& pack);
};
