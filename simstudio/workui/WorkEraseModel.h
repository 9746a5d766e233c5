// The stock erase dialog without its windows: erase picking on the kernel's work edit, the count of
// erased pieces, and saving or discarding the result. Mode 1 is the scrap mode.
#pragma once

#include "simstudio/workui/WorkEditCalls.h"
#include "simstudio/workui/WorkEditHost.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t kWorkErasePickBit = 0x10000;
inline constexpr std::uint32_t kWorkErasePickKeep = 0xfc00ffff;
inline constexpr int kWorkErasePieceMessage = 3124;

class WorkEraseView : public WorkEditHost {
public:
    virtual bool EraseChecked() const = 0;
    virtual void UncheckErase() = 0;
    // The preview's pick flags.
    virtual std::uint32_t PickFlags() const = 0;
    virtual void SetPickFlags(std::uint32_t flags) = 0;
    virtual void SetInfoText(const std::wstring& text) = 0;
};

class WorkEraseModel {
public:
    WorkEraseModel(WorkEditCalls& kernel, WorkEraseView& view, int mode);

    // The item list and the start of the edit (before the preview is made).
    void Init();
    // After the preview: fitted, and the information text.
    void FinishInit();
    void UpdateInfo();
    // The check box was clicked (or unchecked by another handler).
    void EraseToggled();
    // A pick erased a piece.
    void PieceErased();
    void Save();
    void Reset();
    void ChangeItem(long newId);
    // True when the dialog ends.
    bool Cancel();
    void Destroyed();

    std::uint32_t PreviewKind() const { return m_mode == 1 ? 0x40000u : 0x4000u; }
    std::uint32_t CaptionId() const { return m_mode == 1 ? 20701u : 587u; }
    int Mode() const { return m_mode; }
    const std::vector<WorkItemEntry>& Items() const { return m_items; }
    bool ShowsItemChoice() const { return m_items.size() >= 2; }
    long ItemId() const { return m_itemId; }
    long EraseCount() const { return m_eraseCount; }
    bool StandardStock() const { return m_standard != 0; }
    bool HasTemporaryCopy() const { return m_tmpCopy != 0; }

private:
    void StartEdit();
    void UncheckErase();
    void FitAndInvalidate();
    // The save question's Yes: true when a file was chosen.
    bool SaveAnswer();

    WorkEditCalls& m_kernel;
    WorkEraseView& m_view;
    int16_t m_standard = 1;
    int16_t m_tmpCopy = 0;
    int32_t m_eraseCount = 0;
    int32_t m_itemId = 0;
    int m_mode = 0;
    std::vector<WorkItemEntry> m_items;
};
