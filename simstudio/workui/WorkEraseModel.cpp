/*
 * Keeps an erase session consistent between the kernel's work edit, the view and its own counters.
 * Init opens the edit for the current item and FinishInit follows once a preview exists. Erase
 * picking is a bit in the preview's pick flags, and PieceErased counts what the picks removed.
 * Save, Reset and ChangeItem all end with a restarted edit, a cleared m_tmpCopy and a zero
 * m_eraseCount, and that count decides whether ChangeItem and Cancel ask about saving.
 */
#include "simstudio/workui/WorkEraseModel.h"

#include "platform/Utf8.h"
#include "simstudio/workui/WorkEditModel.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <cstring>
#include <memory>

namespace {

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

constexpr long kWorkFileKind = 4;

} // namespace

WorkEraseModel::WorkEraseModel(WorkEditCalls& kernel, WorkEraseView& view, int mode)
    : m_kernel(kernel), m_view(view), m_mode(mode) {}

void WorkEraseModel::Init() {
    m_items.clear();
    // With fewer than two items the list stays empty, so ShowsItemChoice is false and the edit
    // runs on item 0.
    if (m_kernel.guiGetAllItemCntWJ() >= 2) m_items = m_kernel.guiGetWorkParamsWJ(kWorkItemCapacity);
    if (m_items.size() > static_cast<std::size_t>(kWorkItemCapacity)) m_items.resize(kWorkItemCapacity);
    StartEdit();
}

void WorkEraseModel::FinishInit() {
    FitAndInvalidate();
    UpdateInfo();
}

void WorkEraseModel::StartEdit() {
    // With the flag set the kernel writes nothing back; the pack is cleared all the same.
    auto pack = ClearedPack();
    PackIntSlot(*pack, 0) = m_itemId;
    pack->bFlag[0] = 1;
    if (m_kernel.guiInitWorkEdit(pack.get()) < 0) m_view.ShowMessageDialog();
}

void WorkEraseModel::FitAndInvalidate() {
    if (m_view.PreviewView() < 0) return;
    m_view.FitPreview();
    m_view.InvalidatePreview();
}

// Besides the text this renews m_standard, which Save and SaveAnswer pass to the file choice, so
// it has to run again whenever the item or its file changes.
void WorkEraseModel::UpdateInfo() {
    auto pack = ClearedPack();
    PackIntSlot(*pack, 0) = kWorkFileKind;
    PackIntSlot(*pack, 1) = m_itemId;
    m_kernel.guiGetPathName(pack.get());
    const std::wstring path = platform::GetUtf16(pack->szPath[0]);
    std::wstring name;
    if (m_kernel.guiCheckStdWrk(path.c_str()) != 0) {
        name = Res(20256);
        m_standard = 1;
    } else {
        name = path;
        m_standard = 0;
    }
    m_view.SetInfoText(Res(20487) + L" : " + name + L"\n" + Res(20488) + L" : " +
                       std::to_wstring(m_eraseCount));
}

void WorkEraseModel::EraseToggled() {
    if (m_view.EraseChecked()) {
        if (m_mode == 1 && !m_kernel.guiIsValidWorkEditScrap(m_itemId)) m_view.Warn(20702);
        // One temporary copy serves the whole edit: switching the check box off and on again must
        // not replace it with a work that already lacks pieces. Save, Reset and ChangeItem clear
        // the flag, so the next check makes a new copy.
        if (m_tmpCopy == 0) {
            if (m_kernel.guiSaveTmpWrkWorkEdit(m_itemId) < 0) m_view.ShowMessageDialog();
            m_tmpCopy = 1;
        }
        m_view.SetPickFlags(m_view.PickFlags() | kWorkErasePickBit);
    } else {
        // The mask clears bits 16 to 25, so the erase bit 0x10000 goes together with the nine bits
        // above it, while bits 0 to 15 and 26 to 31 stay.
        m_view.SetPickFlags(m_view.PickFlags() & kWorkErasePickKeep);
    }
}

void WorkEraseModel::UncheckErase() {
    m_view.UncheckErase();
    EraseToggled();
}

void WorkEraseModel::PieceErased() {
    ++m_eraseCount;
    UpdateInfo();
    m_view.InvalidatePreview();
}

void WorkEraseModel::Save() {
    UncheckErase();
    const auto path = m_view.ChooseWorkFile(m_itemId, m_standard != 0);
    if (!path) return;
    if (m_kernel.guiSaveWorkEdit(m_itemId, path->c_str()) < 0) m_view.ShowMessageDialog();
    m_kernel.guiDeleteTmpWrkWorkEdit();
    StartEdit();
    m_tmpCopy = 0;
    m_eraseCount = 0;
    UpdateInfo();
}

void WorkEraseModel::Reset() {
    UncheckErase();
    // Without a temporary copy erasing was never switched on since the last restart, so only the
    // check box needs attention.
    if (m_tmpCopy != 1) return;
    if (m_kernel.guiResetWorkEdit(m_itemId, 1) < 0) m_view.ShowMessageDialog();
    StartEdit();
    FitAndInvalidate();
    m_tmpCopy = 0;
    m_eraseCount = 0;
    UpdateInfo();
}

// The result tells whether a file was chosen, not whether the kernel calls succeeded; their
// failures are shown here.
bool WorkEraseModel::SaveAnswer() {
    const auto path = m_view.ChooseWorkFile(m_itemId, m_standard != 0);
    if (!path) return false;
    if (m_kernel.guiResetWorkEdit(m_itemId, 0) < 0) m_view.ShowMessageDialog();
    if (m_kernel.guiSaveWorkEdit(m_itemId, path->c_str()) < 0) m_view.ShowMessageDialog();
    return true;
}

void WorkEraseModel::ChangeItem(long newId) {
    if (newId == m_itemId) return;
    if (m_eraseCount > 0) {
        switch (m_view.Ask(40013)) {
        case WorkEditAnswer::kCancel:
            return;
        case WorkEditAnswer::kYes:
            // The reset with 1 runs only when the file choice was cancelled, because SaveAnswer
            // has then left the edit untouched.
            if (!SaveAnswer() && m_kernel.guiResetWorkEdit(m_itemId, 1) < 0) m_view.ShowMessageDialog();
            break;
        case WorkEditAnswer::kNo:
            if (m_kernel.guiResetWorkEdit(m_itemId, 1) < 0) m_view.ShowMessageDialog();
            break;
        }
    }
    // The old item's temporary copy goes before m_itemId changes; StartEdit and UpdateInfo below
    // then read the new id.
    m_kernel.guiDeleteTmpWrkWorkEdit();
    UncheckErase();
    m_itemId = static_cast<int32_t>(newId);
    StartEdit();
    m_tmpCopy = 0;
    m_eraseCount = 0;
    UpdateInfo();
    FitAndInvalidate();
}

bool WorkEraseModel::Cancel() {
    long reset = 0;
    if (m_eraseCount > 0) {
        switch (m_view.Ask(40013)) {
        case WorkEditAnswer::kCancel:
            return false;
        case WorkEditAnswer::kYes:
            SaveAnswer();
            break;
        case WorkEditAnswer::kNo:
            reset = m_kernel.guiResetWorkEdit(m_itemId, 1);
            break;
        }
    } else {
        // With nothing erased there is no question, and the reset takes 0 instead of the 1 used to
        // discard erased pieces.
        reset = m_kernel.guiResetWorkEdit(m_itemId, 0);
    }
    if (reset < 0) m_view.ShowMessageDialog();
    m_view.StopPreviewRedraw();
    const int preview = m_view.PreviewView();
    // A negative view number means that no preview was made, so there is none to end.
    if (preview >= 0) m_kernel.guiTermPreview(preview, PreviewKind());
    return true;
}

void WorkEraseModel::Destroyed() {
    if (m_kernel.guiTermWorkEdit() < 0) m_view.ShowMessageDialog();
    m_view.RedrawViews();
}
