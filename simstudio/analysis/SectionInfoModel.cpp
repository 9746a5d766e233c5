/*
 * Moves the section settings between the kernel and the dialog's controls through a parameter
 * pack, and starts the computation. Init fills the controls from the kernel; Compute reads them
 * back, checks them, hands them over and reports the result. Both use the same slots: integers 0
 * and 1 for kind and count, doubles 0 and 1 for the start, 3 and 4 for the end. The kind decides
 * which controls are enabled, whether a path matters and whether a result number is shown.
 */
#include "simstudio/analysis/SectionInfoModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace section_info;

namespace {

constexpr std::size_t kFieldChars = 256;
// The path slot's units before its end.
constexpr std::size_t kPathChars = 259;

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

std::wstring FromPack(const char16_t* from, std::size_t room) {
    return platform::GetUtf16(from, room);
}

// At most 256 characters of the field, and never past the pack's slot.
void ToPack(char16_t* to, std::size_t room, const std::wstring& text) {
    platform::PutUtf16(to, std::min(room, kFieldChars + 1), text);
}

} // namespace

SectionInfoModel::SectionInfoModel(SectionInfoCalls& kernel, SectionInfoView& view, int decimals)
    : m_kernel(kernel), m_view(view), m_decimals(decimals) {}

void SectionInfoModel::Init() {
    auto pack = std::make_unique<tagGUIPackParams>();
    // Zeroed first, so that anything the kernel leaves unset shows as 0 or empty text.
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    m_kernel.guiGetSectionInfo(pack.get());
    const std::pair<long, std::uint32_t> kinds[] = {{1, 20383}, {2, 20384}, {3, 20382}, {4, 20385}, {5, 20386}};
    std::vector<std::pair<std::wstring, long>> entries;
    int selected = 0;
    for (const auto& [kind, text] : kinds) {
        // The size before the insertion is the index this entry will get, so kind 3 selects index
        // 2. A kind that matches none leaves index 0, which is kind 1.
        if (kind == PackIntSlot(*pack, 0)) selected = static_cast<int>(entries.size());
        entries.emplace_back(Res(text), kind);
    }
    m_view.FillKinds(entries);
    m_view.SelectKindIndex(selected);
    const double* v = pack->dValueEx;
    m_view.SetText(kStartX, ModelCompNumberText(v[0], m_decimals));
    m_view.SetText(kStartY, ModelCompNumberText(v[1], m_decimals));
    m_view.SetText(kEndX, ModelCompNumberText(v[3], m_decimals));
    m_view.SetText(kEndY, ModelCompNumberText(v[4], m_decimals));
    m_view.SetText(kCount, std::to_wstring(PackIntSlot(*pack, 1)));
    for (int i = 0; i < 4; ++i)
        m_view.SetText(kTexts[i], FromPack(pack->szText[i], 256));
    m_view.SetText(kPath, FromPack(pack->szPath[0], 260));
    // Must follow SelectKindIndex, because the rules ask the view for its selected kind.
    ApplyEnableRules();
}

// Kind 1 enables the count and the four texts, kinds 2 and 3 add the path with its browse button,
// kind 4 enables none of these, and kind 5 the count and the path.
void SectionInfoModel::ApplyEnableRules() {
    const long kind = m_view.SelectedKind();
    m_view.EnableControl(kCount, kind != 4);
    const bool texts = kind >= 1 && kind <= 3;
    for (int id : kTexts)
        m_view.EnableControl(id, texts);
    const bool file = kind != 1 && kind != 4;
    m_view.EnableControl(kPath, file);
    m_view.EnableControl(kBrowse, file);
}

// The point is kept only as text, which Compute parses again, so the computation gets no more
// precision than the edits show.
void SectionInfoModel::PointPicked(bool end, const std::optional<ModelCompPoint>& point) {
    if (!point) return;
    m_view.SetText(end ? kEndX : kStartX, ModelCompNumberText(point->x, m_decimals));
    m_view.SetText(end ? kEndY : kStartY, ModelCompNumberText(point->y, m_decimals));
}

void SectionInfoModel::Browse() {
    const bool table = m_view.SelectedKind() == 5;
    // Kind 5 asks for a different file kind and path index than the rest. A cancelled dialog
    // leaves the path edit alone.
    const auto chosen = m_view.ChooseOutputFile(table ? 10 : 23, table ? 1 : 0, m_view.GetText(kPath));
    if (chosen) m_view.SetText(kPath, *chosen);
}

// Coinciding points and an overlong path are refused before the kernel receives anything. The
// points coincide only if both differences are tiny, so (0, 0) to (0, 5) is accepted.
void SectionInfoModel::Compute() {
    const double x1 = ModelCompTextToDouble(m_view.GetText(kStartX));
    const double y1 = ModelCompTextToDouble(m_view.GetText(kStartY));
    const double x2 = ModelCompTextToDouble(m_view.GetText(kEndX));
    const double y2 = ModelCompTextToDouble(m_view.GetText(kEndY));
    // A difference of exactly 1e-10 still counts as the same point.
    if (std::fabs(x1 - x2) <= 1e-10 && std::fabs(y1 - y2) <= 1e-10) {
        m_view.MessageBox(Res(kCoincide), ModelCompBoxIcon::kError);
        return;
    }
    const long kind = m_view.SelectedKind();
    std::wstring path = m_view.GetText(kPath);
    // Cut to the slot, the path would name another file, which the kernel would write instead.
    if (platform::Utf16Length(path) > kPathChars) {
        // Same rule as the path's enabling in ApplyEnableRules. For kinds 1 and 4 an overlong
        // leftover path in the disabled edit is dropped and does not stop the computation.
        const bool writesFile = kind != 1 && kind != 4;
        if (writesFile) {
            m_view.ShowMessageDialog();
            return;
        }
        path.clear();
    }
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    PackIntSlot(*pack, 0) = static_cast<std::int32_t>(kind);
    PackIntSlot(*pack, 1) = static_cast<std::int32_t>(ModelCompTextToLong(m_view.GetText(kCount)));
    pack->dValueEx[0] = x1;
    pack->dValueEx[1] = y1;
    pack->dValueEx[3] = x2;
    pack->dValueEx[4] = y2;
    for (int i = 0; i < 4; ++i)
        ToPack(pack->szText[i], 256, m_view.GetText(kTexts[i]));
    platform::PutUtf16(pack->szPath[0], kPathChars + 1, path);
    // The computation takes no arguments, so the settings have to reach the kernel before it
    // starts.
    m_kernel.guiSetSectionInfo(pack.get());
    const long result = m_kernel.guiCalcSectionInfo();
    // Only a negative value is a failure; 0 is a valid result and is reported like any other.
    if (result < 0) {
        m_view.ShowMessageDialog();
        return;
    }
    m_view.RedrawViews();
    m_view.RefreshMessagePane();
    if (kind != 4) m_view.MessageBox(Res(kResultText) + std::to_wstring(result), ModelCompBoxIcon::kInformation);
}

void SectionInfoModel::Destroyed() {
    m_kernel.guiTermSectionInfo();
}
