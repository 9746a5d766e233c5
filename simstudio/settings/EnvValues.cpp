#include "simstudio/settings/EnvValues.h"

void SetDefaultEditorSettings(EnvValues& v, const EnvSystemColors& c) {
    const int32_t gather = v.GatherOSVersion;
    v = EnvValues();
    v.GatherOSVersion = gather;
    v.TextEditor = L"notepad.exe";
    v.NcEditorFontName = L"Terminal";
    v.NcEditorFontNameZh = L"Terminal";
    const uint32_t none = 0xFFFFFFFFu;
    const uint32_t fore[9] = {c.windowText,    0xFF0000, 0x0000FF, 0xC0C000, c.grayText,
                              c.highlightText, none,     none,     0xAF912B};
    const uint32_t back[9] = {c.window,    none,        c.window, c.window, none,
                              c.highlight, c.scrollBar, 0xA0FFFF, c.window};
    for (int i = 0; i < 9; ++i) {
        v.NcEditorColorFore[i] = fore[i];
        v.NcEditorColorBack[i] = back[i];
    }
    v.NcPrintSpaces = L"20:20:20:20:8:1";
    v.ScreenShotFileName = L"Image";
}
