// The pages of the process settings sheet without the toolkit: the axes' initial and reference
// positions, the work coordinates of each channel and the centres of the rotary axes. Each page reads
// the kernel when it is first shown and writes it back at OK; nothing is kept here.
#pragma once

#include "simstudio/settings/ProcessCoord.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ProcessCalls;

class ProcessAxisModel {
public:
    static constexpr int kValues = 5;
    struct Row {
        bool loaded = false; // the kernel gave the axis's settings
        std::wstring name;   // "X (1)"
        std::array<std::wstring, kValues> values;
        int16_t rotary = 0;
    };

    ProcessAxisModel(ProcessCalls& kernel, int decimals) : m_kernel(kernel), m_decimals(decimals) {}

    void Load();
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const Row& RowAt(int row) const { return m_rows[row]; }
    bool InitialToolFromM() const { return m_initialToolFromM; }
    void SetInitialToolFromM(bool on) { m_initialToolFromM = on; }

    // Column 0 the name, 1-5 the values; empty otherwise.
    std::wstring CellText(int row, int column) const;
    // Value columns of a linear axis that the kernel gave.
    bool CellEditable(int row, int column) const;
    // Whether the context menu opens on the row.
    bool HasMenu(int row) const;
    bool EditCell(int row, int column, const std::wstring& text);
    // Every value of every selected row becomes 0, rotary rows included.
    void ClearRows(const std::vector<int>& selected);
    // Writes every axis; false when the kernel refused any (its message list then tells why).
    bool Save();

private:
    ProcessCalls& m_kernel;
    int m_decimals;
    std::vector<Row> m_rows;
    bool m_initialToolFromM = false;
};

class ProcessTableModel {
public:
    static constexpr int kEdits = 9;

    ProcessTableModel(ProcessCalls& kernel, int decimals) : m_kernel(kernel), m_decimals(decimals) {}

    void Load();
    const std::wstring& Text(int k) const { return m_texts[k]; }
    void SetText(int k, const std::wstring& text);
    // A committed edit: the text read as a number, written back in the number format.
    void Commit(int k);
    // Whether the edits accept input: the settings value ProcessTableSetting under Common is 1.
    static bool EditsEnabled(int processTableSetting) { return processTableSetting == 1; }
    void Save();

private:
    ProcessCalls& m_kernel;
    int m_decimals;
    std::array<std::wstring, kEdits> m_texts;
};

class ProcessCoordPageModel {
public:
    static constexpr int kMaxChannels = 5;

    ProcessCoordPageModel(ProcessCalls& kernel, int decimals);

    int ChannelCount() const { return m_channelCount; }
    // "CH1", "CH2", ...
    static std::wstring TabText(int tab);
    // One editable list per channel, up to five.
    void Load();
    int ListCount() const { return static_cast<int>(m_lists.size()); }
    ProcessCoordModel* List(int tab);
    int CurrentTab() const { return m_currentTab; }
    void SelectTab(int tab);
    ProcessCoordModel* CurrentList() { return List(m_currentTab); }

    // The calculator's result (coordinate number, X Y Z A B C) into the current list's row.
    void ApplyCalculator(long number, const std::array<double, 6>& position);
    void Save();

private:
    ProcessCalls& m_kernel;
    int m_decimals;
    int m_channelCount;
    int m_currentTab = 0;
    std::vector<std::unique_ptr<ProcessCoordModel>> m_lists;
};
