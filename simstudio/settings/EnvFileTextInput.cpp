// Text-import formats in the settings file.
#include "simstudio/settings/EnvFile.h"

#include "simstudio/settings/EnvFileDocument.h"
#include "simstudio/settings/TextInputFormats.h"

using namespace envkeys;

const wchar_t* const kTextInputKindNames[2] = {L"OFFSET", L"COORD"};
const wchar_t* const kTextInputDelimiterNames[3] = {L"TAB", L"COMMA", L"SPACE"};
const wchar_t* const kTextInputItemNames[14] = {L"DUMMY",
                                                L"OFFSETNUMBER",
                                                L"OFFSETLENGTH",
                                                L"OFFSETDIA",
                                                L"COORDNUMBER",
                                                L"X",
                                                L"Y",
                                                L"Z",
                                                L"A",
                                                L"B",
                                                L"C",
                                                L"U",
                                                L"V",
                                                L"W"};

namespace {

template <size_t N> int IndexOf(const wchar_t* const (&names)[N], const std::wstring& text) {
    for (size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<int>(i);
    return -1;
}

const wchar_t* const kFormatKeys[10] = {
    L"TextInputType",       L"TextInputName",          L"TextInputCsv",       L"TextInputStartLine",
    L"TextInputHeaderLine", L"TextInputDelimiter",     L"TextInputQuotation", L"TextInputContDelimiter",
    L"TextInputItem",       L"TextInputItemExpression"};

} // namespace

void CEnvFile::ReadTextInputFormats(CQxXML& doc) {
    TextInputFormatStore* store = m_context.textInput;
    if (!store) return;
    store->ClearFormats(0);
    store->ClearFormats(1);
    for (long n = 1;; ++n) {
        const std::wstring type = Text(doc, kCommon, Numbered(L"TextInputType", n));
        if (type.empty()) break;
        const int kind = std::max(IndexOf(kTextInputKindNames, type), 0);
        TextInputFormat f;
        f.name = Text(doc, kCommon, Numbered(L"TextInputName", n));
        f.fixedWidth = Int(doc, kCommon, Numbered(L"TextInputCsv", n), 1) == 1 ? 0 : 1;
        f.startLine = Int(doc, kCommon, Numbered(L"TextInputStartLine", n), 1);
        f.headerLine = Int(doc, kCommon, Numbered(L"TextInputHeaderLine", n), 0);
        f.delimiter = std::max(
            IndexOf(kTextInputDelimiterNames, Text(doc, kCommon, Numbered(L"TextInputDelimiter", n))), 0);
        const std::wstring quote = Text(doc, kCommon, Numbered(L"TextInputQuotation", n));
        f.quotation = quote.empty() ? L'\0' : quote[0];
        f.continuousDelimiters = Int(doc, kCommon, Numbered(L"TextInputContDelimiter", n), 0) == 1 ? 1 : 0;
        // Each expression belongs to the item piece at its own position, so a dropped unknown item
        // takes its expression with it instead of shifting later ones.
        const auto pieces = EnvSplit(Text(doc, kCommon, Numbered(L"TextInputItem", n)));
        const auto expressions = EnvSplit(Text(doc, kCommon, Numbered(L"TextInputItemExpression", n)));
        for (size_t m = 0; m < pieces.size(); ++m) {
            const int item = IndexOf(kTextInputItemNames, pieces[m]);
            if (item < 0) continue;
            TextInputItem entry;
            entry.kind = item;
            if (m < expressions.size()) entry.expression = expressions[m];
            f.items.push_back(std::move(entry));
        }
        store->AddFormat(kind, f);
    }
}

bool CEnvFile::RemoveTextInputFormat(CQxXML& doc, int number) {
    if (!doc.DeleteKey(kCommon, Numbered(L"TextInputType", number).c_str())) return false;
    for (int i = 1; i < 10; ++i)
        Remove(doc, kCommon, Numbered(kFormatKeys[i], number));
    return true;
}

void CEnvFile::WriteTextInputFormat(CQxXML& doc, int kind, const TextInputFormat& f, int n) {
    const auto name = [&](const wchar_t* key) { return Numbered(key, n); };
    Put(doc, kCommon, name(L"TextInputType"), kTextInputKindNames[kind == 1 ? 1 : 0]);
    Put(doc, kCommon, name(L"TextInputName"), f.name);
    PutInt(doc, kCommon, name(L"TextInputCsv"), f.fixedWidth == 0 ? 1 : 0);
    PutInt(doc, kCommon, name(L"TextInputStartLine"), f.startLine);
    PutInt(doc, kCommon, name(L"TextInputHeaderLine"), f.headerLine);
    Put(doc, kCommon, name(L"TextInputDelimiter"),
        kTextInputDelimiterNames[f.delimiter >= 0 && f.delimiter < 3 ? f.delimiter : 0]);
    Put(doc, kCommon, name(L"TextInputQuotation"),
        f.quotation ? std::wstring(1, f.quotation) : std::wstring());
    PutInt(doc, kCommon, name(L"TextInputContDelimiter"), f.continuousDelimiters);
    std::wstring items, expressions;
    bool anyExpression = false;
    for (size_t i = 0; i < f.items.size(); ++i) {
        const int kindIndex = f.items[i].kind >= 0 && f.items[i].kind < 14 ? f.items[i].kind : 0;
        if (i) items += L':', expressions += L':';
        items += kTextInputItemNames[kindIndex];
        expressions += f.items[i].expression;
        anyExpression = anyExpression || !f.items[i].expression.empty();
    }
    Put(doc, kCommon, name(L"TextInputItem"), items);
    Put(doc, kCommon, name(L"TextInputItemExpression"), anyExpression ? expressions : std::wstring());
}

bool CEnvFile::SaveTextInputFormats() {
    TextInputFormatStore* store = m_context.textInput;
    if (!store) return false;
    return RewriteDocument(true, [&](CQxXML& doc) {
        for (int n = 1; RemoveTextInputFormat(doc, n); ++n) {
        }
        int n = 1;
        for (int kind = 0; kind < 2; ++kind)
            for (const TextInputFormat& f : store->Formats(kind))
                WriteTextInputFormat(doc, kind, f, n++);
        return true;
    });
}
