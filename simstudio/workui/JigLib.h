// The jig library: numbered sample shapes of works, jigs and chucks kept in one small XML file
// (".wlib", root "WRKJIG"); one object serves one kind's sections of the file.
#pragma once

#include "common/QxXML.h"
#include "nckernel/WrkJigInterface.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ShapeSelCalls;

namespace jiglib_kind {
inline constexpr int kWork = 1;
inline constexpr int kJig = 2;
inline constexpr int kChuck = 3;
} // namespace jiglib_kind

inline constexpr int kJigLibNameChars = 63;

// One sample.
struct WRKJIGLIBDATA {
    std::int32_t nId = -1;
    std::int32_t nForm = 0;
    std::wstring strFile;
    std::wstring strComment;
    std::array<double, 13> dParam{};
    std::int32_t nJawForm = 0;
    std::wstring strJawFile;
    std::array<double, 13> dJawParam{};
};

// Where the library lies and what it asks of the program.
struct JigLibEnv {
    // "WrkJigLIBMch": 1 one library per machine in the folder, 0 the one file "WrkJigLIBPath".
    std::int32_t perMachine = 1;
    std::wstring libPath;
    // The per-user data folder, the folder of mode 1 when libPath is empty.
    std::wstring dataFolder;
    int decimals = 4;
    ShapeSelCalls* kernel = nullptr;
    // A Yes/No question; true for Yes.
    std::function<bool(const std::wstring&)> askYesNo;
};

// The record's comment: 64 UTF-16 units in the record's comment field.
std::wstring WjRecordComment(const tagWrkJigInterface& record);
void WjSetRecordComment(tagWrkJigInterface& record, const std::wstring& text);

class CWrkJigLIB {
public:
    CWrkJigLIB(const std::wstring& fileName, int kind, JigLibEnv env);
    // Saves the document when its contents changed; the owner calls Write first when modified.
    ~CWrkJigLIB();

    // 1 when the file exists and was read, else 0 (the samples in memory are then kept).
    long Read();
    // The samples of this kind into the document; the file is written when the object goes. 0.
    long Write();
    // Index -1: the sample whose number is the record's id; k >= 0: the k-th sample of the record's
    // shape kind. 0, or -1 for a null record or no such sample.
    long GetItem(long index, tagWrkJigInterface* record) const;
    // Appends the record's sample, or replaces one of the same number after the user agreed. -1 for
    // a null record, else 0.
    long AddItem(const tagWrkJigInterface* record);
    // An empty library from the kernel's samples; 1 when some were imported.
    long ImportSamples();
    // Removes the first sample of the number and marks the library modified (also when none
    // matched); that sample's shape kind, 0 for none.
    std::int32_t DeleteItem(std::int32_t number);

    // The number of samples of the shape kind.
    long CountOfKind(std::int32_t form) const;
    // The smallest number from 1 up that no sample uses.
    std::int32_t FreeNumber() const;
    const std::vector<WRKJIGLIBDATA>& Samples() const { return m_items; }
    const std::wstring& Path() const { return m_strPath; }
    const std::wstring& Section() const { return m_strSection; }
    bool Modified() const { return m_bModified != 0; }
    void SetModified() { m_bModified = 1; }

private:
    void LoadDocument();

    std::unique_ptr<CQxXML> m_xml;
    std::wstring m_strPath;
    std::wstring m_strSection;
    int m_nKind;
    JigLibEnv m_env;
    std::uint32_t m_bModified = 0;
    std::uint32_t m_bLoaded = 0;
    std::vector<WRKJIGLIBDATA> m_items;
};
