/*
 * Keeps two process-wide records, one for the section and one for the measure collation, and
 * copies them to and from the fixed slots of a tagGUIPackParams. Each record's get and set use the
 * same slots, so a filled pack can be handed back as it is. Texts are held as UTF-16 and cut to a
 * kept length on the way in. Both pack directions return without effect on a null pack.
 * ResetSectionSettings brings both records back to their defaults.
 */
#include "nckernel/GuiSectionSettings.h"

#include "nckernel/guiapi/GuiFilesInternal.h"
#include "nckernel/guiapi/SectionSettings.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace {

struct SectionSettings {
    int32_t kind = 1;
    int32_t second = 1;
    double points[6] = {};
    std::u16string labels[4] = {u"POLYGON ", u"2c", u"5c", u"0a"};
    std::u16string path;
};

struct CollateSettings {
    double tolerances[2] = {};
    int32_t values[3] = {};
    std::u16string separator;
};

// Kept lengths in UTF-16 units, without the terminator. The pack and the plain-argument setters
// share them, so a label is cut alike by either way in.
constexpr std::size_t kLabelChars[4] = {63, 7, 7, 7};
constexpr std::size_t kSeparatorChars = 7;

SectionSettings& Section() {
    static SectionSettings settings;
    return settings;
}

CollateSettings& Collate() {
    static CollateSettings settings;
    return settings;
}

// The kept texts are UTF-16 of at most `keep` units; a pair the bound would split is left out.
std::u16string Take(const char16_t* text, std::size_t room, std::size_t keep) {
    // The bound is the smaller of the slot size and the kept length: 63 for the first label,
    // although its slot has 256 units.
    return platform::Utf16FromWide(platform::GetUtf16(text, std::min(room, keep)));
}

std::u16string TakeWide(const wchar_t* text, std::size_t keep) {
    // One unit beyond the kept length leaves room for the terminator, 8 units for a keep of 7. The
    // resize then drops what the text did not use.
    std::u16string taken(keep + 1, u'\0');
    taken.resize(platform::PutUtf16(taken.data(), keep + 1, text ? text : L""));
    return taken;
}

void Give(char16_t* to, std::size_t room, const std::u16string& text) {
    platform::PutUtf16(to, room, platform::WideFromUtf16(text));
}

} // namespace

void ResetSectionSettings() {
    Section() = SectionSettings{};
    Collate() = CollateSettings{};
}

void guiGetSectionInfo(tagGUIPackParams* pack) {
    if (!pack) return;
    const auto& s = Section();
    PackIntSlot(*pack, 0) = s.kind;
    PackIntSlot(*pack, 1) = s.second;
    for (int i = 0; i < 6; ++i)
        pack->dValueEx[i] = s.points[i];
    for (int i = 0; i < 4; ++i)
        Give(pack->szText[i], 256, s.labels[i]);
    Give(pack->szPath[0], 260, s.path);
}

void guiSetSectionInfo(tagGUIPackParams* pack) {
    if (!pack) return;
    auto& s = Section();
    s.kind = PackIntSlot(*pack, 0);
    s.second = PackIntSlot(*pack, 1);
    for (int i = 0; i < 6; ++i)
        s.points[i] = pack->dValueEx[i];
    for (int i = 0; i < 4; ++i)
        s.labels[i] = Take(pack->szText[i], 256, kLabelChars[i]);
    s.path = Take(pack->szPath[0], 260, kPathChars);
}

void guiSetSectionOut(int32_t kind, const wchar_t* path) {
    // A file name cut to the slot would send the section to another file: the call is refused and
    // the kind and file stay as they were.
    if (!FitsPathSlot(path ? std::wstring(path) : std::wstring())) return;
    Section().kind = kind;
    Section().path = TakeWide(path, kPathChars);
}

// Replaces all four labels at once. A null argument is taken as an empty text, not as a request to
// leave that label alone.
void guiSetSectionString(const wchar_t* first, const wchar_t* second, const wchar_t* third, const wchar_t* fourth) {
    const wchar_t* texts[4] = {first, second, third, fourth};
    for (int i = 0; i < 4; ++i)
        Section().labels[i] = TakeWide(texts[i], kLabelChars[i]);
}

void guiGetMeasureCollate(tagGUIPackParams* pack) {
    if (!pack) return;
    const auto& c = Collate();
    pack->dValue[0] = c.tolerances[0];
    pack->dValue[1] = c.tolerances[1];
    for (int i = 0; i < 3; ++i)
        PackIntSlot(*pack, i) = c.values[i];
    Give(pack->szText[0], 256, c.separator);
}

void guiSetMeasureCollate(tagGUIPackParams* pack) {
    // Integer slots 0 and 1 and text slot 0 also carry section data in the section calls, so a
    // pack has to be filled for the record it is passed to.
    if (!pack) return;
    auto& c = Collate();
    c.tolerances[0] = pack->dValue[0];
    c.tolerances[1] = pack->dValue[1];
    for (int i = 0; i < 3; ++i)
        c.values[i] = PackIntSlot(*pack, i);
    c.separator = Take(pack->szText[0], 256, kSeparatorChars);
}
