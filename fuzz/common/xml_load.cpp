// CQxXML::Load on a settings file: a loaded document holds unique sections of named, non-empty keys,
// survives a save and reload unchanged; an unparsable file leaves nothing loaded.
#include "common/QxXML.h"
#include "fuzz/FuzzSupport.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Content = std::vector<std::pair<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>>>;

Content Collect(CQxXML& xml) {
    Content out;
    std::wstring* names = nullptr;
    const unsigned count = xml.GetSectionNames(names);
    for (unsigned i = 0; i < count; ++i) {
        XmlSection* section = xml.FindSection(names[i].c_str());
        FUZZ_CHECK(section != nullptr);
        std::vector<std::pair<std::wstring, std::wstring>> keys;
        for (const auto* k = section->keys.First(); k; k = section->keys.Next(k))
            keys.emplace_back(k->value.name, k->value.value);
        out.emplace_back(names[i], std::move(keys));
    }
    delete[] names;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::WriteInput("settings.xml", data, size);
    CQxXML xml;
    const bool ok = xml.Load(path.c_str());
    const Content content = Collect(xml);
    if (!xml.IsLoaded()) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK(content.empty());
        return 0;
    }
    std::set<std::wstring> seen;
    for (const auto& [name, keys] : content) {
        FUZZ_CHECK(!name.empty());
        if (ok) FUZZ_CHECK(seen.insert(name).second);
        for (const auto& [key, value] : keys) {
            FUZZ_CHECK(!key.empty());
            FUZZ_CHECK(!value.empty());
        }
    }
    if (!ok) return 0;
    // Only documents the program itself could have written are expected to survive a save: names of
    // letters, digits and underscores (a section named "?xml" would come back as a declaration).
    auto plain = [](const std::wstring& name) {
        for (wchar_t c : name)
            if (!(c == L'_' || (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') ||
                  (c >= L'a' && c <= L'z')))
                return false;
        return true;
    };
    for (const auto& [name, keys] : content) {
        if (!plain(name)) return 0;
        for (const auto& kv : keys)
            if (!plain(kv.first)) return 0;
    }
    const std::wstring copy = fuzz::PathOf("saved.xml");
    FUZZ_CHECK(xml.Save(copy.c_str()));
    CQxXML again;
    FUZZ_CHECK(again.Load(copy.c_str()));
    FUZZ_CHECK(Collect(again) == content);
    return 0;
}
