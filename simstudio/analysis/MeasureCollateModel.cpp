/*
 * Moves the collation settings between the kernel's parameter pack and the dialog's fields, then
 * starts the run. Init fills the fields, Browse hands a newly chosen path straight to the kernel,
 * and Ok packs the remaining fields and runs the collation.
 */
#include "simstudio/analysis/MeasureCollateModel.h"

#include "platform/Utf16.h"

#include <cstring>
#include <memory>

using namespace measure_collate;

namespace {
std::unique_ptr<tagGUIPackParams> Cleared() {
    // Zeroed so that slots the code or the kernel does not fill read as 0 or empty text.
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}
} // namespace

void MeasureCollateModel::Init() {
    m_view.SetText(kPath, m_kernel.GetPathName(kFileKind, 0));
    auto pack = Cleared();
    m_kernel.guiGetMeasureCollate(pack.get());
    m_view.SetText(kCode, platform::GetUtf16(pack->szText[0]));
    for (int i = 0; i < 3; ++i)
        m_view.SetText(kInts[i], std::to_wstring(PackIntSlot(*pack, i)));
    for (int i = 0; i < 2; ++i)
        m_view.SetText(kLengths[i], ModelCompNumberText(pack->dValue[i], m_decimals));
}

void MeasureCollateModel::Browse() {
    const auto chosen = m_view.ChooseDataFile(m_view.GetText(kPath));
    if (!chosen) return;
    // The kernel keeps the choice at once, even if the dialog is cancelled afterwards.
    m_kernel.SetPathName(kFileKind, 0, *chosen);
    m_view.SetText(kPath, *chosen);
}

void MeasureCollateModel::Ok() {
    auto pack = Cleared();
    const std::wstring code = m_view.GetText(kCode);
    platform::PutUtf16(pack->szText[0], code);
    for (int i = 0; i < 3; ++i)
        PackIntSlot(*pack, i) = static_cast<std::int32_t>(ModelCompTextToLong(m_view.GetText(kInts[i])));
    for (int i = 0; i < 2; ++i)
        pack->dValue[i] = ModelCompTextToDouble(m_view.GetText(kLengths[i]));
    // The settings must reach the kernel before the run starts, and they stay there when the run
    // fails.
    m_kernel.guiSetMeasureCollate(pack.get());
    const long result = m_kernel.guiZfmatchingGo();
    m_view.RefreshMessagePane();
    // Only a negative result opens the message dialog; the pane is refreshed either way.
    if (result < 0) m_view.ShowMessageDialog();
}
