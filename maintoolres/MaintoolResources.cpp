// maintool's resources: Japanese (1041) string table, the four dialog templates, icon 128 and the
// version block.
#include "maintoolres/MaintoolResources.h"

#include <cstring>
#include <iterator>

// C linkage keeps the function names unmangled, and default visibility exports them even in a
// library built with hidden symbols, so they can be looked up by plain name.
#define MAINTOOLRES_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct StringEntry {
    std::int32_t id;
    const char* text;
};

// The search takes the first entry with an id, so ids must be unique. Some equal the id of the
// control they label: 1000 serves the execute button of both pages. An ampersand marks the
// mnemonic, as in the about item 101.
const StringEntry kStrings[] = {
    {101, "バージョン情報(&A)..."},
    {102, "MILVOX ユーティリティ"},
    {1000, "実行"},
    {1005, "ウィンドウ情報の初期化"},
    {1013, "MOFファイル削除"},
    {5000, "ウィンドウ"},
    {5001, "ファイル"},
    {5002, "初期状態で起動(keep.mlxx削除)"},
    {5003, "閉じる"},
    {6000, "正常に終了しました"},
    {6001, "初期化する項目を選択してください"},
};

constexpr std::uint32_t kTab = kMaintoolResTabStop;

// Each entry gives id, kind, x, y, width, height, text and flags, with the measures in dialog
// units. Controls are created in this order, which also sets the keyboard order. Id -1 marks
// controls that no code looks up. Label 1007 starts empty and is filled by the about box, and its
// flag keeps an ampersand in that text literal.
const MaintoolResControl kAboutControls[] = {
    {-1, "icon", 14, 14, 21, 20, "128", 0},
    {1007, "label", 42, 14, 114, 8, "", kMaintoolResNoPrefix},
    {-1, "label", 42, 26, 108, 8, "Orvane Technology", 0},
    {-1, "label", 42, 38, 108, 8, "Copyright (C) Orvane Technology", 0},
    {1, "defbutton", 143, 54, 50, 14, "OK", kTab},
};

// The button's empty text is replaced by string 5003. The "tabs" entry only supplies the place and
// size of the notebook, which the main dialog makes itself.
const MaintoolResControl kMainControls[] = {
    {1, "defbutton", 263, 179, 50, 14, "", kTab},
    {1001, "tabs", 7, 7, 306, 163, "", kTab},
};

// The texts here are replaced when the page is built: 1000 and 1005 from the string table, the
// check boxes from the edition's row. CCleanPage looks up all five ids with their kinds, and a
// missing or changed one keeps both tabs out of the main dialog.
const MaintoolResControl kCleanPageControls[] = {
    {1005, "label", 7, 7, 276, 14, "Static", kMaintoolResCentreVertical},
    {1002, "checkbox", 15, 22, 268, 14, "Check1", kTab},
    {1003, "checkbox", 15, 40, 268, 14, "Check2", kTab},
    {1004, "checkbox", 15, 58, 268, 14, "Check3", kTab},
    {1000, "button", 233, 119, 50, 14, "Button1", kTab},
};

// Box 1009 takes its text from string 5002, not from one of its own id, while 1013 and 1000 use
// strings with their own ids. CFileCleanPage needs all three.
const MaintoolResControl kFilePageControls[] = {
    {1009, "checkbox", 7, 17, 276, 14, "keep.mlxx", kTab},
    {1013, "checkbox", 7, 35, 276, 14, "Remove MOF Files", kTab},
    {1000, "button", 233, 119, 50, 14, "Button1", kTab},
};

constexpr const char* kFont = "MS Shell Dlg";

// Each row holds id, width, height, caption, font, font size, flags, controls and their count. The
// ids must match those the windows ask for: 100 for the about box, 102 for the main dialog, 129
// and 130 for the pages. Counts come from std::size, so a control added to an array is picked up
// without a second change.
const MaintoolResDialog kDialogs[] = {
    {100, 200, 75, "IDD_ABOUTBOX", kFont, 8, kMaintoolResCaption | kMaintoolResModalFrame, kAboutControls,
     static_cast<std::int32_t>(std::size(kAboutControls))},
    {102, 320, 200, "", kFont, 8,
     kMaintoolResVisible | kMaintoolResCaption | kMaintoolResSystemMenu | kMaintoolResModalFrame |
         kMaintoolResTaskBar,
     kMainControls, static_cast<std::int32_t>(std::size(kMainControls))},
    {129, 290, 140, "", kFont, 8, kMaintoolResChild, kCleanPageControls,
     static_cast<std::int32_t>(std::size(kCleanPageControls))},
    {130, 290, 140, "", kFont, 8, kMaintoolResChild, kFilePageControls,
     static_cast<std::int32_t>(std::size(kFilePageControls))},
};

// A wrench on a blue tile.
const char* const kIcon128[] = {
    "32 32 4 1",
    "  c None",
    "b c #2E6DB4",
    "d c #1F4E85",
    "w c #F2F5F8",
    "                                ",
    "                                ",
    "    dddddddddddddddddddddddd    ",
    "   bbbbbbbbbbbbbbbbbbbbbbbbbb   ",
    "  dbbbbbbbbbbbbbbbbbbbbbbbbbbd  ",
    "  dbbbbbbbbbbbbbbbwwbbbbbbbbbd  ",
    "  dbbbbbbbbbbbbbbwwwwbbbbbbbbd  ",
    "  dbbbbbbbbbbbbbwwwwwwbbbbbbbd  ",
    "  dbbbbbbbbbbbbbwwwbbbbbbbbbbd  ",
    "  dbbbbbbbbbbbbwwwwbbbbbbbbbbd  ",
    "  dbbbbbbbbbbbbwwwwwwwbbwbbbbd  ",
    "  dbbbbbbbbbbbbwwwwwwwbbwwbbbd  ",
    "  dbbbbbbbbbbbbbwwwwwwbbwwwbbd  ",
    "  dbbbbbbbbbbbbwwwwwwwwwwwwbbd  ",
    "  dbbbbbbbbbbbwwwwwwwwwwwwbbbd  ",
    "  dbbbbbbbbbbwwwwwwwwwwwwbbbbd  ",
    "  dbbbbbbbbbwwwwwwwbwwwbbbbbbd  ",
    "  dbbbbbbbbwwwwwwwbbbbbbbbbbbd  ",
    "  dbbbbbbbwwwwwwwbbbbbbbbbbbbd  ",
    "  dbbbbbbwwwwwwwbbbbbbbbbbbbbd  ",
    "  dbbbbbwwwwwwwbbbbbbbbbbbbbbd  ",
    "  dbbbbwwwwwwwbbbbbbbbbbbbbbbd  ",
    "  dbbbbwwwwwwbbbbbbbbbbbbbbbbd  ",
    "  dbbbbwwwwwbbbbbbbbbbbbbbbbbd  ",
    "  dbbbbwwwwbbbbbbbbbbbbbbbbbbd  ",
    "  dbbbbbbbbbbbbbbbbbbbbbbbbbbd  ",
    "  dbbbbbbbbbbbbbbbbbbbbbbbbbbd  ",
    "  dbbbbbbbbbbbbbbbbbbbbbbbbbbd  ",
    "   bbbbbbbbbbbbbbbbbbbbbbbbbb   ",
    "    dddddddddddddddddddddddd    ",
    "                                ",
    "                                "
};

// The count is of strings, not pixel rows: one header, four colours and 32 rows make 37.
const MaintoolResIcon kIcons[] = {
    {128, kIcon128, static_cast<std::int32_t>(std::size(kIcon128))},
};

struct VersionValue {
    const char* name;
    const char* value;
};

// Plain name and value pairs, read through maintoolres_Version.
const VersionValue kVersion[] = {
    {"CompanyName", "Orvane Technology"},
    {"FileDescription", "maintool (64bit)"},
    {"FileVersion", "2.1.2.0"},
    {"InternalName", "maintoolres_ja64.dll"},
    {"LegalCopyright", "Copyright (C) Orvane Technology"},
    {"OriginalFilename", "maintoolres64.dll"},
    {"ProductName", "MILVOX"},
    {"ProductVersion", "2.1.2.0"},
};

} // namespace

MAINTOOLRES_EXPORT std::int32_t maintoolres_Language() {
    return 1041;
}

// Returns a pointer into constant data, which the caller must not free; null for an id not in the
// table, such as 1009.
MAINTOOLRES_EXPORT const char* maintoolres_String(std::int32_t id) {
    for (const StringEntry& e : kStrings)
        if (e.id == id) return e.text;
    return nullptr;
}

// The dialog and its control array are constant data of the library, so the pointer is usable only
// while the library stays loaded.
MAINTOOLRES_EXPORT const MaintoolResDialog* maintoolres_Dialog(std::int32_t id) {
    for (const MaintoolResDialog& d : kDialogs)
        if (d.id == id) return &d;
    return nullptr;
}

MAINTOOLRES_EXPORT const MaintoolResIcon* maintoolres_Icon(std::int32_t id) {
    for (const MaintoolResIcon& i : kIcons)
        if (i.id == id) return &i;
    return nullptr;
}

MAINTOOLRES_EXPORT const char* maintoolres_Version(const char* name) {
    // Needed before the loop, as strcmp must not be given a null pointer.
    if (name == nullptr) return nullptr;
    // Names are compared with case: "FileVersion" is found, "fileversion" gives null.
    for (const VersionValue& v : kVersion)
        if (std::strcmp(v.name, name) == 0) return v.value;
    return nullptr;
}
