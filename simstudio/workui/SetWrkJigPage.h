// One work, jig or chuck of the set-up dialog: the fields that mirror the kernel's exchange record,
// and the operations through which the set-up dialog drives a page without knowing its kind. The
// windows of the pages derive from these (workui/wx); the logic here runs without the toolkit.
#pragma once

#include "simstudio/workui/SetWrkJigCalls.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Item kinds as the set-up dialog, its list and its add chooser number them.
namespace wj_kind {
inline constexpr int kWork = 1;
inline constexpr int kJig = 2;
inline constexpr int kChuck = 3;
} // namespace wj_kind

// Shape kinds the set-up dialog knows by number.
namespace wj_shape {
inline constexpr long kBox = 8451;
inline constexpr long kCylinder = 8706;
inline constexpr long kCylinderX = 11266;
inline constexpr long kCylinderY = 11522;
inline constexpr long kExtendedCylinder = 8964;
inline constexpr long kBar = 16642;
inline constexpr long kJawStandard = 21765;
inline constexpr long kJawB = 20743;
inline constexpr long kJawC = 20999;
} // namespace wj_shape

// One coordinate system handed to the pages: the axis letter of each column and the cell's value.
using WjCoordSystem = std::map<wchar_t, double>;
using WjCoordTable = std::vector<WjCoordSystem>;

inline constexpr double kWjPlacementTolerance = 1e-10;
inline constexpr int kWjNameChars = 15;
inline constexpr int kWjPathChars = 259;

class CWrkJigChuckDlg {
public:
    virtual ~CWrkJigChuckDlg() = default;

    // Copies the record into the fields; with undo and a placement that moved by more than the
    // tolerance, the new placement becomes an undo step. 0.
    virtual long LoadItem(const tagWrkJigInterface& record, bool undo);
    // The reverse copy into a record the caller provides; texts cut to their record fields. 0.
    virtual long StoreItem(tagWrkJigInterface& record);
    // A null corner keeps its value. 0.
    virtual long SetReferenceBox(const WjPoint* min, const WjPoint* max);
    // The page's shape choice; 1 when the user confirmed a shape.
    virtual long EditShape() { return 1; }
    virtual long IsModified() { return m_bModified; }
    // Takes over the focused edit's value; 1 when a value changed.
    virtual long CommitFocusedEdit() { return 0; }
    virtual void PushPlacementUndo() {}
    // A work page (the run-time class test of the set-up dialog).
    virtual bool IsWorkPage() const { return false; }
    // The page's window exists.
    virtual bool HasWindow() const { return false; }

    int Kind() const { return IsWorkPage() ? wj_kind::kWork : m_bChuck ? wj_kind::kChuck : wj_kind::kJig; }
    void SetCoordTable(const WjCoordTable& table) { m_pCoordTable = std::make_unique<WjCoordTable>(table); }
    const WjCoordTable* CoordTable() const { return m_pCoordTable.get(); }
    // The point menu's face-centre commands, given the centre of the face they name (33022/33023 the
    // top, 33024/33025 the bottom): 33022/33024 put that centre at the origin, 33023/33025 move by it.
    void ApplyFaceCentre(int command, const WjPoint& centre);

    long m_nShapePreview = -1;
    long m_nJawPreview = -1;
    std::uint32_t m_bChuck = 0;
    std::int16_t m_bModified = 0;
    std::uint32_t m_bDiameterMode = 0;
    std::uint32_t m_bMachineModel = 0;
    std::int32_t m_nId = 0;
    std::int32_t m_nShapeKind = 0;
    std::array<double, 13> m_dShapeParam{};
    std::wstring m_strShapeFile;
    std::wstring m_strName;
    WjPoint m_pos{};
    WjPoint m_rot{};
    WjPoint m_boxMin{};
    WjPoint m_boxMax{};
    std::uint32_t m_color = 0;
    std::uint32_t m_bNoCollisionCheck = 0;
    std::int32_t m_nChucking = 0;
    std::wstring m_strStockFile;
    double m_dPrecision = 0;
    double m_dBufferSize = 0;
    std::int32_t m_nFineness = 0;
    std::uint32_t m_bFromFile = 0;
    std::array<double, 2> m_bufferLimits{};
    std::uint32_t m_bNoCut = 0;
    std::uint32_t m_bVmStl = 0;
    std::wstring m_strVmStlFile;
    WjPoint m_vmOffset{};
    std::int32_t m_nJawKind = 0;
    std::array<double, 13> m_dJawParam{};
    std::wstring m_strJawFile;
    std::uint32_t m_bClamp = 0;
    double m_dClampValue = 0;
    // Chuck pages: the diameter of the work it clamps (-1 none) and that work's chucking.
    double m_dWorkDiameter = -1.0;
    std::int32_t m_nWorkVariant = 0;

protected:
    std::unique_ptr<WjCoordTable> m_pCoordTable;
};

// The undo steps of a page's placement: position and rotation after each change, the current one
// marked. Empty until the page's window starts it.
class WjPlacementUndo {
public:
    void Start(const WjPoint& pos, const WjPoint& rot);
    // A new step after the current one; the steps that were undone are dropped.
    void Push(const WjPoint& pos, const WjPoint& rot);
    // One step back or forward into pos and rot; false when there is none.
    bool Step(bool back, WjPoint& pos, WjPoint& rot);
    bool Started() const { return !m_steps.empty(); }

private:
    std::vector<std::pair<WjPoint, WjPoint>> m_steps;
    std::size_t m_at = 0;
};

// Record text helpers: a record's fixed text as a string, and a string into a fixed text, cut.
std::wstring WjRecordText(const wchar_t* text, int capacity);
void WjSetRecordText(wchar_t* text, int capacity, const std::wstring& value, int maxChars);

// A length in the program's format ("%.<decimals>lf"); values in (-0.5·10^-decimals, 0] show as 0.
std::wstring WjLengthText(double value, int decimals);
// The same without trailing zeros of the fraction, one digit kept after the point.
std::wstring WjTrimmedText(double value, int decimals);
// The longest leading part of the text that forms a decimal number; 0 when there is none.
double WjTextToDouble(const std::wstring& text);
