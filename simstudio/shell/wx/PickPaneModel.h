// What the pick information pane shows, built without a window: the groups of rows for the
// reference points, each pick, its kernel detail and the distances between picks, with the
// program's coordinate format. The kernel is reached through a small interface; the window turns
// the groups into its property grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PickGroup {
constexpr long kReference = 1, kElement = 2, kDistance = 3, kDetail = 4, kToPrevious = 5, kDetailDistance = 6;
} // namespace PickGroup

// One row, or a group of rows when it has a group id or sub-rows.
struct PickRow {
    std::wstring label;
    std::wstring value;
    bool hidden = false;
    long groupId = 0;
    // Rows that hand their point on (first and second point).
    bool pointRow = false;
    double point[3] = {};
    std::vector<PickRow> rows;
};

// One picked element as the kernel reports it.
struct PickElement {
    long kind = 0;
    long item = 0;
    double d[4] = {};
    std::wstring name;
    // Picked point, first, second and third point, direction.
    double p[5][3] = {};
};

// The kernel's detail of one pick, as the pane reads it. Its own name: the kernel's record PickDetail
// links into the same programs, and two classes of one name share one inline constructor there.
struct PickPaneDetail {
    long kind = 0;
    int marks[6] = {};
    // Tool number, hole flags, a third number.
    long numbers[3] = {};
    double v[11] = {};
    double p[8][3] = {};
};

struct PickHole {
    std::wstring text1, text2;
    long tool = 0;
    double feed = 0.0, speed = 0.0;
};

class IPickKernel {
public:
    virtual ~IPickKernel() = default;
    virtual void GetPickInfo(long& flags, long& count) = 0;
    virtual bool GetPickElm(long index, PickElement& element) = 0;
    virtual void GetStdPoint(double point[3]) = 0;
    virtual void SetStdPoint(const double point[3]) = 0;
    virtual void GetRelativePick(int& on, double point[3]) = 0;
    virtual void GetSettingOrigin(double point[3]) = 0;
    virtual bool LatheDiameter() = 0;
    virtual void GetWork0p(long item, double point[3]) = 0;
    virtual long WorkItemCount() = 0;
    virtual std::wstring VmCompName(long id) = 0;
    // The settings' number of decimals of coordinates.
    virtual int CoordDecimals() = 0;
    virtual void BuildPickDetail() = 0;
    virtual bool GetPickDetail(long index, PickPaneDetail& detail) = 0;
    virtual std::vector<PickHole> GetPickHoles(long index) = 0;
    virtual double AngleVec1Vec2(const double a[3], const double b[3]) = 0;
};

// A number in the coordinate format: d decimals, a value just below zero shown as zero.
std::wstring FormatCoord(double value, int decimals);
// Up to three values joined by ", ".
std::wstring FormatPoint(const double* values, int count, int decimals);

class CPickPaneModel {
public:
    explicit CPickPaneModel(IPickKernel& kernel) : m_kernel(kernel) {}

    void Clear() { m_groups.clear(); }
    void ReadStdPoint() { m_kernel.GetStdPoint(m_stdPoint); }
    // A standard point entered by the user: the pane and the kernel take it.
    void SetStdPoint(const double point[3]);
    void ReadRelativePick() { m_kernel.GetRelativePick(m_bRelativePick, m_refPoint); }
    void ShowReferencePoints();
    void ShowPick();
    // The kind flags of the newest pick the pane shows (0 without one): the frame's pick-NC-line
    // command stays off for kinds that have no NC line.
    std::uint32_t PickedKindFlags() const { return m_nPickedKind; }
    void ShowPickDetails();
    // The first top-level group with that id whose index row carries `pickIndex` (any when below 0).
    PickRow* FindGroup(long groupId, long pickIndex);

    const std::vector<PickRow>& Groups() const { return m_groups; }
    // The widest value text in characters since the last clear.
    std::size_t WidestValue() const { return m_nWidest; }

    double m_stdPoint[3] = {};
    int m_bRelativePick = 0;
    double m_refPoint[3] = {};
    // Display switches of the main frame.
    bool m_bWorkZero = false;

private:
    enum class Place { Absolute, NoDiameter, Relative, WorkZero, WorkZeroRelative };
    PickRow NewGroup(long groupId, const std::wstring& title, long pickIndex) const;
    void AddText(PickRow& group, const std::wstring& label, const std::wstring& value);
    void AddPoint(PickRow& group, const std::wstring& label, const double* p, Place place, long item);
    void AddDifference(PickRow& group, const std::wstring& label, const double* a, const double* b);
    void AddValue(PickRow& group, const std::wstring& label, double value);
    void AddPointRaw(PickRow& group, const std::wstring& label, const double* p);
    void AddMoveRows(PickRow& group, const PickElement& e);
    void AddDetailRows(PickRow& group, const PickPaneDetail& detail, long pick);

    IPickKernel& m_kernel;
    std::vector<PickRow> m_groups;
    std::size_t m_nWidest = 0;
    std::uint32_t m_nPickedKind = 0;
};
