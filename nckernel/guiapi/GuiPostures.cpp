#include "nckernel/GuiPostures.h"

#include "nckernel/views/KernelView.h"
#include "nckernel/views/Postures.h"

#include <algorithm>
#include <cwchar>

namespace {

void CopyName(wchar_t (&to)[128], const wchar_t* from) {
    std::wmemset(to, 0, 128);
    std::wcsncpy(to, from, 127);
}

void CopyText(wchar_t (&to)[256], const std::wstring& from) {
    std::wmemset(to, 0, 256);
    from.copy(to, 255);
}

void ClearNameEntry(tagGUIPstInfoName& entry) {
    entry.number = 0;
    std::wmemset(entry.name, 0, 128);
}

void FillNameEntry(tagGUIPstInfoName& entry, const PostureRecord* r) {
    if (r == nullptr) return ClearNameEntry(entry);
    entry.number = static_cast<int32_t>(r->flags | kPostureFromText);
    CopyName(entry.name, r->name);
}

QxViewCtx* ActiveView() {
    return GetKernelView(GetKernelViewTable().active);
}

void EmptyHideLists(QxViewCtx* view) {
    for (auto& list : view->hideLists)
        std::vector<int32_t>().swap(list); // the storage is released, not only emptied
}

std::vector<int32_t> BitsOf(const std::vector<int32_t>& values) {
    std::vector<int32_t> bits;
    bits.reserve(values.size());
    for (int32_t x : values)
        bits.push_back(static_cast<int32_t>(1u << (static_cast<uint32_t>(x) & 31u)));
    return bits;
}

} // namespace

long guiGetPstInfo(tagGUIPstInfos* infos) {
    if (infos == nullptr) return -1;
    for (int i = 0; i < kNamedPostures; ++i) {
        const PostureRecord* r = GetPostureRecord(i);
        FillNameEntry(infos->entry[i], r);
        CopyText(infos->info[i], r != nullptr ? FormatPostureText(*r) : std::wstring());
    }
    return 0;
}

long guiGetPstInfoName(tagGUIPstInfoNames* names) {
    if (names == nullptr) return -1;
    long count = 0;
    for (int i = 0; i < kNamedPostures; ++i) {
        const PostureRecord* r = GetPostureRecord(i);
        FillNameEntry(names->entry[i], r);
        count += r != nullptr ? 1 : 0;
    }
    return count;
}

long guiSetPstInfoName(long index, const tagGUIPstInfoNames* names) {
    if (names == nullptr) return -1;
    long result = 0;
    for (int i = 0; i < kNamedPostures; ++i) {
        const tagGUIPstInfoName& e = names->entry[i];
        PostureRecord* r = GetPostureRecord(i);
        if (r == nullptr && e.number >= 0) continue;
        // A name block is not bound to be terminated: read at most 127 characters of it.
        wchar_t name[128] = {};
        std::wcsncpy(name, e.name, 127);
        const uint32_t word = static_cast<uint32_t>(e.number);
        if (e.number < 0) {
            QxViewCtx* view = index >= 0 && index < kKernelViewSlots ? GetKernelView(static_cast<int>(index)) : nullptr;
            result = view != nullptr ? SaveViewInfo(view, i, name, word & kPostureNumberMask) : -1;
        } else if (word & kPostureFromText) {
            SetPostureName(*r, name);
            r->flags = word;
        } else {
            DeletePostureRecord(i);
        }
    }
    return result;
}

long guiSetPstInfo(long number, const wchar_t* name, const wchar_t* text) {
    return StorePstInfo(number, name, text);
}

void guiSetPstInfo(const std::vector<std::wstring>& postures) {
    int32_t& counter = LastViewCounter();
    // Restoring ends a project load even when the project kept no views: a counter left at -1
    // would keep every later save from storing the views.
    if (counter < 0) counter = 0;
    if (postures.empty()) return;
    counter = 0;
    for (const std::wstring& text : postures) {
        if (text.empty()) continue;
        // Beyond the last slot the text is counted but not stored.
        StorePstInfo(kFirstLastView + counter, L"", text.c_str());
        ++counter;
    }
}

long guiSaveLastViewInfo(long index) {
    QxViewCtx* view = index >= 0 && index < kKernelViewSlots ? GetKernelView(static_cast<int>(index)) : nullptr;
    int32_t& counter = LastViewCounter();
    if (view == nullptr || counter < 0 || counter >= kLastViews) return -1;
    const long result = SaveViewInfo(view, kFirstLastView + counter, L"", 0);
    if (result == 0) ++counter;
    return result;
}

long guiGetLastViewCnt() {
    int32_t& counter = LastViewCounter();
    const long count = counter;
    if (counter >= 0) counter = 0;
    return count;
}

long guiGetLastPstInfo(tagGUIPstInfos* infos, long n) {
    if (infos == nullptr || n < -kFirstLastView || n >= kLastViews) return -1;
    const PostureRecord* r = GetPostureRecord(static_cast<int>(kFirstLastView + n));
    CopyText(infos->info[0], r != nullptr ? FormatPostureText(*r) : std::wstring());
    return r != nullptr ? 1 : 0;
}

long guiSetPostureValue(long mode, std::vector<int32_t> values, long type) {
    QxViewCtx* view = ActiveView();
    if (view == nullptr) return -1;
    if (mode == 1) {
        EmptyHideLists(view);
        view->filterOn = 0;
        view->toolPathShow |= kToolPathShowKind1;
        return 0;
    }
    if (mode != 0) return 0;
    view->filterOn = 1;
    auto& lists = view->hideLists;
    switch (type) {
    case 1:
        lists[0] = std::move(values);
        break;
    case 2:
        lists[1] = std::move(values);
        break;
    case 4:
        lists[2] = BitsOf(values);
        break;
    case 8:
        lists[3] = BitsOf(values);
        if (std::find(values.begin(), values.end(), 0) != values.end())
            view->toolPathShow &= ~kToolPathShowKind1;
        else
            view->toolPathShow |= kToolPathShowKind1;
        break;
    case 16:
        lists[4] = BitsOf(values);
        break;
    case 32:
        lists[5] = BitsOf(values);
        break;
    default:
        break; // only switches the filter on
    }
    return 0;
}

long guiGetPostureValue(std::vector<int32_t>* lists, long* showFlags, long* layerMask) {
    const QxViewCtx* view = ActiveView();
    if (view == nullptr || lists == nullptr || showFlags == nullptr || layerMask == nullptr) return -1;
    for (int i = 0; i < kToolPathHideLists; ++i)
        lists[i] = view->hideLists[i];
    *showFlags = view->toolPathShow;
    *layerMask = view->displayMode;
    return 0;
}

long guiSetShowToolPath(long index, long flags) {
    QxViewCtx* view = index >= 0 && index < kKernelViewSlots ? GetKernelView(static_cast<int>(index)) : nullptr;
    if (view == nullptr) return -1;
    view->toolPathShow = static_cast<int32_t>(flags & 0x60);
    std::vector<int32_t>& list = view->hideLists[3];
    if (const auto one = std::find(list.begin(), list.end(), 1); one != list.end()) list.erase(one);
    if (!(flags & kToolPathShowKind1)) list.push_back(1);
    return 0;
}

void guiClearPostureValue(long index) {
    if (index == -1) {
        for (int slot = 0; slot < kKernelMainViews; ++slot) {
            QxViewCtx* view = GetKernelView(slot);
            if (view == nullptr) continue;
            view->filterOn = 0;
            EmptyHideLists(view);
            if (!(view->toolPathShow & kToolPathShowKind1)) view->hideLists[3].push_back(1);
        }
        return;
    }
    QxViewCtx* view = index >= 0 && index < kKernelViewSlots ? GetKernelView(static_cast<int>(index)) : nullptr;
    if (view == nullptr) return;
    view->filterOn = 0;
    for (auto& list : view->hideLists)
        list.clear();
}
