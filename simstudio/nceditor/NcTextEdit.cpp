#include "simstudio/nceditor/NcTextEdit.h"

std::wstring ToEditorLineEnds(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == L'\n') {
            out += L'\n';
            ++i;
        } else if (i == 0 || text[i - 1] != L'\r') {
            out += L'\n';
        }
    }
    return out;
}
