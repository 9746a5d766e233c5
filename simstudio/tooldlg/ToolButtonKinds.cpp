/*
 * Maps a tool code to the look of its button by searching one fixed table per button class.
 * LookOfToolButton picks the table with its strip and image count, and Find turns the matching row
 * into a ToolButtonLook. ToolButtonText later resolves the string id of that look.
 */
#include "simstudio/tooldlg/ToolButtonKinds.h"

#include "simstudio/tooldlg/ToolMillControls.h"

namespace {

// The image is stored rather than derived from the code, since codes have gaps: 80011 uses image
// 10 and 80111 image 11.
struct Row {
    long code;
    int image;
    std::uint32_t text;
    const wchar_t* suffix;
};

constexpr Row kMill[] = {
    {90001, 0, 20010, L""},  {90002, 1, 20011, L""},  {90003, 2, 20012, L""},  {90004, 3, 20013, L""},
    {90005, 4, 20014, L""},  {90006, 5, 20017, L""},  {90007, 6, 20018, L""},  {90008, 7, 20019, L""},
    {90009, 8, 20020, L""},  {90010, 9, 20021, L""},  {90012, 11, 20022, L""}, {90013, 12, 20015, L""},
    {90014, 13, 20016, L""}, {90015, 14, 20706, L""}, {90016, 15, 20186, L""}, {90017, 16, 20709, L""},
};
constexpr Row kBite[] = {
    {80000, 0, 20023, L""}, {80001, 1, 20024, L""}, {80002, 2, 20025, L""},  {80003, 3, 20026, L""},
    {80004, 4, 20027, L""}, {80005, 5, 20028, L""}, {80006, 6, 20029, L""},  {80007, 7, 20030, L""},
    {80008, 8, 20031, L""}, {80009, 9, 20032, L""}, {80011, 10, 20033, L""}, {80111, 11, 20034, L""},
};
constexpr Row kHolder[] = {
    {100001, 0, 20035, L""}, {100002, 1, 20013, L""}, {100003, 2, 20036, L""},
    {100004, 3, 20037, L""}, {100005, 4, 20022, L""}, {100006, 5, 20178, L""},
};
// Several codes share a string, so the suffix tells them apart: codes 1 and 2 both use 20255,
// followed by C and BC.
constexpr Row kAttachment[] = {
    {1, 0, 20255, L"C"},
    {2, 1, 20255, L"BC"},
    {4, 2, 20255, L"FILE"},
    {0x20000008, 3, 20235, L"BC"},
    {0x20000010, 4, 20235, L"D-BC"},
    {0x10000001, 5, 20072, L"FILE"},
    {0x10000002, 6, 20072, L"BOX"},
    {0x10000004, 7, 20072, L"CYL"},
    {0x20000020, 8, 20235, L"BC-EX"},
};

template <std::size_t N>
std::optional<ToolButtonLook> Find(const Row (&table)[N], long code, std::uint32_t bitmap, int images) {
    // The first match wins, so a code must appear once per table, and each image must stay below
    // the strip's image count.
    for (const Row& r : table)
        if (r.code == code) return ToolButtonLook{bitmap, images, r.image, r.text, r.suffix};
    return std::nullopt;
}

} // namespace

std::optional<ToolButtonLook> LookOfToolButton(ToolButtonClass kind, long code) {
    switch (kind) {
    // Image 10 of the mill strip belongs to no code.
    case ToolButtonClass::kMill:
        return Find(kMill, code, 452, 17);
    case ToolButtonClass::kBite:
        return Find(kBite, code, 463, 12);
    case ToolButtonClass::kHolder:
        return Find(kHolder, code, 465, 6);
    case ToolButtonClass::kAttachment:
        return Find(kAttachment, code, 471, 9);
    case ToolButtonClass::kLibrary:
        return ToolButtonLook{749, 1, 0, 20638, L""};
    }
    // Reached only by a value outside the enumerators.
    return std::nullopt;
}

std::wstring ToolButtonText(const ToolButtonLook& look) {
    return ToolString(look.textId) + look.suffix;
}
