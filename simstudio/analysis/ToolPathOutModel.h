// The tool-path DXF output and the plot-output settings without the toolkit: the work coordinate
// choice, the mode word the kernel's DXF writer takes, the remembered plane and rapid-move settings,
// and the plot count and switch exchanged with the kernel in a parameter pack.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ToolPathOutCalls {
public:
    virtual ~ToolPathOutCalls() = default;
    virtual long guiToolpathDxfOut(const wchar_t* /*path*/, long /*mode*/, long /*workCoord*/) { return 0; }
    virtual long guiGetNextCoord(long /*channel*/, long /*index*/) { return -1; }
    virtual std::wstring guiGetWorkCoordName(long /*index*/) { return {}; }
    virtual void guiGetPlotOutSetting(tagGUIPackParams* /*pack*/) {}
    virtual void guiSetPlotOutSetting(tagGUIPackParams* /*pack*/) {}
};

// The two remembered values of the DXF output ("ToolpathDxfType", "ToolpathDxfRapid").
struct ToolPathDxfSettings {
    int plane = 0; // 0 none, 1 XY, 2 YZ, 3 ZX, 4 XZ, 5 YX, 6 ZY
    int rapid = 1; // 1 rapid moves written, 0 left out
};

class ToolPathDxfModel {
public:
    static constexpr int kTemplateId = 318;
    static constexpr int kIdLabel = 1490, kIdPath = 1022, kIdBrowse = 1475, kIdNoRapid = 1048, kIdPlaneLabel = 2466,
                         kIdPlane = 1761, kIdUseCoord = 2738, kIdCoordLabel = 2221, kIdCoord = 1762;
    static constexpr std::uint32_t kTextPlaneLabel = 20297, kTextNoPlane = 1979, kTextCoordLabel = 333,
                                   kTextMachineCoord = 20696, kMsgNoPath = 40021;
    static constexpr long kNoRapidBit = 0x10000000;
    static constexpr int kFileKind = 12, kPathIndex = 4;
    static constexpr int kPlaneCount = 7;
    static const wchar_t* const kPlaneNames[kPlaneCount]; // entry 0 is shown from string 1979

    struct Coord {
        std::wstring name;
        long index;
    };

    ToolPathDxfModel(ToolPathOutCalls& kernel, ToolPathDxfSettings& settings) : m_kernel(kernel), m_settings(settings) {}

    // Work coordinates from the kernel, the preselected one and the remembered plane.
    // `machineCoordName` is the text of string 20696.
    void Init(const std::wstring& machineCoordName);
    const std::vector<Coord>& Coords() const { return m_coords; }
    // The entry preselected in the coordinate list; -1 without coordinates.
    int InitialCoord() const { return m_initialCoord; }
    bool LeaveOutRapid() const { return m_settings.rapid == 0; }
    int InitialPlane() const { return m_settings.plane >= 0 && m_settings.plane < kPlaneCount ? m_settings.plane : 0; }
    // The coordinate controls are enabled only with coordinates and with the check box set.
    bool CoordEnabled() const { return !m_coords.empty(); }

    enum class WriteResult { kNoPath, kWritten, kFailed };
    // The most characters of a path the kernel takes; a longer one fails without writing.
    static constexpr std::size_t kPathChars = 259;
    // Writes the DXF. `plane` is the selected plane entry (-1 for none), `coord` the selected
    // coordinate entry (-1 for none). The settings are updated unless the path is empty.
    WriteResult Write(const std::wstring& path, bool leaveOutRapid, int plane, bool useCoord, int coord);
    // The mode word and the coordinate index of the last write.
    long LastMode() const { return m_lastMode; }
    long LastCoord() const { return m_lastCoord; }

private:
    ToolPathOutCalls& m_kernel;
    ToolPathDxfSettings& m_settings;
    std::vector<Coord> m_coords;
    int m_initialCoord = -1;
    long m_lastMode = 0, m_lastCoord = -1;
};

class ToolPathPlotModel {
public:
    static constexpr int kTemplateId = 317;
    static constexpr int kIdSwitch = 1053, kIdLabel1 = 1051, kIdLabel2 = 1052, kIdCount = 1023, kIdHiddenEdit = 1022,
                         kIdHidden1 = 1049, kIdHidden2 = 1050;
    static constexpr std::uint32_t kMsgPrintFailed = 40018;

    explicit ToolPathPlotModel(ToolPathOutCalls& kernel) : m_kernel(kernel) {}

    // The values the dialog shows: from the kernel's pack, a count below 1 as 1.
    void Load();
    long Count() const { return m_count; }
    bool Switch() const { return m_switch != 0; }
    // "%ld" of the count.
    std::wstring CountText() const { return std::to_wstring(m_count); }
    // OK: the count from its text (below 1, or not a number, becomes 1) and the switch.
    void Accept(const std::wstring& countText, bool on);
    // The values to the kernel before the print.
    void Store();

private:
    ToolPathOutCalls& m_kernel;
    long m_count = 1;
    std::int16_t m_switch = 0;
};
