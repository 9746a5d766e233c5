// Key access of the settings-file operations on an open document (internal to this library).
#pragma once

#include "common/QxXML.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvNumbers.h"

#include <string>

namespace envkeys {

extern const wchar_t* const kCommon;
extern const wchar_t* const kSystem;

// Text of a key; empty when the section name is empty or the key is missing.
std::wstring Text(CQxXML& doc, const std::wstring& section, const std::wstring& key);
// Integer of a key, the default when missing or empty.
int32_t Int(CQxXML& doc, const std::wstring& section, const std::wstring& key, int32_t defaultValue);
// Removes every key of the name (a saver's first step for each key); nothing for an empty section.
void Remove(CQxXML& doc, const std::wstring& section, const std::wstring& key);
// Removes the key, then sets it to the text when the text is not empty. A text the file cannot hold
// (a character beyond U+10FFFF) leaves the key as it was and is counted.
void Put(CQxXML& doc, const std::wstring& section, const std::wstring& key, const std::wstring& value);
void PutInt(CQxXML& doc, const std::wstring& section, const std::wstring& key, int32_t value);
// "%s%02ld%02ld", "%s%03ld", "%s%ld", "%s%02ld".
std::wstring Cell(const wchar_t* prefix, int row, int slot);
std::wstring Numbered3(const wchar_t* prefix, int n);
std::wstring Numbered(const wchar_t* prefix, long n);
std::wstring Numbered2(const wchar_t* prefix, int n);
// Language suffix: "EN" for 1, "ZH" for 2.
std::wstring LanguageSuffix(int language);
// True when the document gives every character of the text back as it is: nothing beyond U+10FFFF.
bool Storable(const std::wstring& text);
// Texts Put left unstored on this thread since the count was last cleared.
unsigned& UnstoredValues();
// Drops what a document would write on destruction: a failed write must not be retried in place.
void DiscardChanges(CQxXML& doc);

} // namespace envkeys

template <typename Change> bool CEnvFile::RewriteDocument(bool migrate, Change change) {
    platform::FileLock lock(LockPath());
    if (migrate) MigrateOldFile();
    CQxXML doc;
    if (!OpenDocument(doc, true)) return false;
    envkeys::UnstoredValues() = 0;
    if (!change(doc)) {
        envkeys::DiscardChanges(doc);
        return false;
    }
    // The keys that could be stored are; the caller still learns that one value was not.
    const bool complete = envkeys::UnstoredValues() == 0;
    if (!doc.IsModified()) return complete;
    // A read-only file is not replaced behind the user's back.
    const bool writable = !FileExists(m_path) || platform::IsWritableFile(m_path);
    const bool saved = writable && doc.Save(m_path.c_str());
    if (!saved) envkeys::DiscardChanges(doc);
    return saved && complete;
}
