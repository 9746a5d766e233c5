/*
 * Fills the move-direction table once, in the constructor, from a single kernel call, and answers
 * lookups both ways by linear search. The three vectors share one index, so an entry must be
 * pushed to all of them.
 */
#include "simstudio/workui/VmMoveDirCtrl.h"

#include "simstudio/workui/VmModelCalls.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <memory>

CVmMoveDirCtrl::CVmMoveDirCtrl(VmModelCalls& kernel) {
    auto pack = std::make_unique<tagGUIPackParams>(tagGUIPackParams{});
    // A non-zero result leaves the vectors empty, and GetName then gives an empty string and
    // CodeOf -1.
    if (kernel.guiGetMoveDirType(pack.get()) != 0) return;
    // The kernel counts its entries in the pack's head; never read past the slots a pack has.
    const int count = std::clamp<int>(pack->lValue[0], 0, 32);
    for (int i = 0; i < count; ++i) {
        const char16_t* slot = PackTextSlot(*pack, i);
        m_names.push_back(platform::GetUtf16(slot, kPackTextChars));
        m_codes.push_back(PackIntSlot(*pack, i));
        m_rotary.push_back(pack->bFlag[i]);
    }
    m_count = static_cast<std::int32_t>(m_names.size());
}

std::wstring CVmMoveDirCtrl::GetName(std::int32_t code) const {
    for (std::size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == code) return m_names[i];
    return {};
}

std::int32_t CVmMoveDirCtrl::CodeOf(const std::wstring& name) const {
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) return m_codes[i];
    return -1;
}
