// The status panel's item settings without windows: per channel the kernel's item set, the three
// lists the tab shows (available items, shown items in order, free macro slots) and the commands
// that edit the set. The page's tabs share the markers of the macro slots that some tab shows.
#pragma once

#include "nckernel/GuiStatus.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KernelCalls;
class StatSettingPageModel;

struct StatListRow {
    int32_t item = 0; // index in the item set
    std::wstring text;
};

class StatSettingTabModel {
public:
    static constexpr int kMaxChannel = 4;

    StatSettingTabModel(StatSettingPageModel& page, bool macroItems) : m_page(page), m_bMacroItems(macroItems) {}

    // False, and nothing kept, for a channel above 4.
    bool Create(long channel);
    // Reads the channel's set from the kernel and takes its macro prefix.
    void Init(KernelCalls& kernel);
    // For tests and the page: the set as given.
    void SetItems(const tagStatSettingItems& items);

    long Channel() const { return m_nChannel; }
    const tagStatSettingItems& Items() const { return *m_items; }
    const std::wstring& Prefix() const { return m_prefix; }
    bool MacroListEnabled() const { return m_bMacroItems; }

    const std::vector<StatListRow>& Available() const { return m_available; }
    const std::vector<StatListRow>& Shown() const { return m_shown; }
    const std::vector<StatListRow>& FreeMacros() const { return m_freeMacros; }

    // The commands; rows are rows of the list the command reads, top to bottom. Each refreshes.
    void AddAll();
    void AddSelected(const std::vector<int>& availableRows);
    void RemoveSelected(const std::vector<int>& shownRows);
    void RemoveAll();
    // The row to select afterwards (-1 when the list is empty).
    int MoveUp(int shownRow);
    int MoveDown(int shownRow);
    // The free macro slot of that row gets the accepted number text (at most 15 characters) and the
    // next place. False for a row that is not there.
    bool AddMacro(int freeRow, const std::wstring& number);
    void Default();

    // The kind codes and texts of the shown items, for the macro number dialog's duplicate test.
    std::vector<std::pair<uint16_t, std::wstring>> ShownMacroNumbers() const;

    // Rebuilds the available and shown lists, then every tab's free macro list.
    void Refresh();
    void RefreshFreeMacros();

private:
    void RemoveItem(int index);
    int32_t NextPosition() const;

    StatSettingPageModel& m_page;
    bool m_bMacroItems;
    long m_nChannel = -1;
    std::unique_ptr<tagStatSettingItems> m_items = std::make_unique<tagStatSettingItems>();
    std::wstring m_prefix;
    std::vector<StatListRow> m_available;
    std::vector<StatListRow> m_shown;
    std::vector<StatListRow> m_freeMacros;
};

class StatSettingPageModel {
public:
    static constexpr int kMaxTabs = 5;

    explicit StatSettingPageModel(bool machineDefinitionLoaded = false) : m_bMachineLoaded(machineDefinitionLoaded) {
        m_markers.fill(-1);
    }

    void SetMachineDefinitionLoaded(bool loaded) { m_bMachineLoaded = loaded; }
    // One tab per channel the kernel reports (at most five), each read from the kernel; then every
    // tab refreshed.
    void Build(KernelCalls& kernel);
    // After OK: each tab's set back to the kernel.
    void Apply(KernelCalls& kernel) const;
    // Adds a tab for the next channel with the given set (the page's tabs without a kernel).
    StatSettingTabModel* AddTab(const tagStatSettingItems& items);

    static std::wstring TabLabel(int index); // "CH1" for tab 0
    int TabCount() const { return static_cast<int>(m_tabs.size()); }
    StatSettingTabModel& Tab(int index) { return *m_tabs[static_cast<size_t>(index)]; }

    // The place of the macro slot that some tab shows, -1 for a free slot; by item index.
    int32_t& Marker(int index) { return m_markers[static_cast<size_t>(index)]; }
    void RefreshAllFreeMacros();

private:
    bool m_bMachineLoaded;
    std::array<int32_t, 70> m_markers{};
    std::vector<std::unique_ptr<StatSettingTabModel>> m_tabs;
};
