#pragma once

// The variable sets of the OSP-style controllers: every variable is addressed by name, common
// variables by the controller's prefix and a number (VC12, or VC with an index), system variables
// by their own names (VZOFX, VTOFH, ...) with an element index.

#include "nckernel/cnc/vardats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ClassicVariableEntry;
struct tagMDBGVar;
class CNcOspCommonVariables;
class CNcOspSystemVariables;

// True when the record names a common variable of the prefix: the prefix followed by decimal
// digits (number: their value; reading stops at the first other character) or by nothing (number:
// -1, the caller's index is the number). False for a null record, another beginning or any other
// character after the prefix.
bool ParseCommonVariableName(const vardats* record, long* number, const std::wstring& prefix);

// Empties a record before it is filled: vacant, value 0, attribute 0, no name.
void ClearMacroVarRecord(vardats& record);
// The same clearing, before a variable-read callback fills the record; returns the record.
vardats* InitMacroVarValue(vardats* record);

// A controller's variables: it offers every read and write to its set first; a name the set does
// not know (false) goes to the controller's other kinds of variables.
class CNCVariables {
public:
    CNCVariables() = default;
    virtual ~CNCVariables() = default;
    CNCVariables(const CNCVariables&) = delete;
    CNCVariables& operator=(const CNCVariables&) = delete;

    // Creates the tables; called once, right after construction.
    virtual void Build() = 0;
    // The interpreter's reset of the variables.
    virtual void Reset() = 0;
    // True when the record's name belongs to the set: value, state and attribute are then in it.
    virtual bool Read(vardats& record, int32_t index) = 0;
    // True when the record's name belongs to the set; source, when given, supplies the attribute
    // word that goes with the value.
    virtual bool Write(vardats& record, int32_t index, const vardats* source) = 0;
    virtual bool GetCommonVariableFilter(std::vector<std::wstring>& names) = 0;
    virtual bool GetSystemVariableFilter(std::vector<std::wstring>& names) = 0;
    virtual bool ListCommonVariables(tagMDBGVar* list) = 0;
    virtual bool ListSystemVariables(tagMDBGVar* list) = 0;

    // The reset's silent pre-run measures a new program by running it. The writes call this: in the
    // pre-run the values that outlast a reset (the commons of the non-volatile store, the tool offsets
    // and their marks, the work offsets) are kept before the first of them changes.
    void KeepValuesForPreRun();
    // Puts back what the pre-run changed; the sets' Reset does it first.
    void RestoreValuesAfterPreRun();

private:
    std::vector<std::pair<void*, std::vector<char>>> m_preRunKept;
};

// The current set: a common table and a system table, with the debugger's pages and lists; reads
// and assignments are reported to the active controller's macro recorder.
class CNCOspVariables : public CNCVariables {
public:
    CNCOspVariables(int32_t commonCount, std::wstring prefix);
    ~CNCOspVariables() override;

    void Build() override;
    void Reset() override;
    bool Read(vardats& record, int32_t index) override;
    bool Write(vardats& record, int32_t index, const vardats* source) override;
    bool GetCommonVariableFilter(std::vector<std::wstring>& names) override;
    bool GetSystemVariableFilter(std::vector<std::wstring>& names) override;
    bool ListCommonVariables(tagMDBGVar* list) override;
    bool ListSystemVariables(tagMDBGVar* list) override;

    const std::wstring& Prefix() const { return m_prefix; }
    int32_t CommonCount() const { return m_count; }
    CNcOspCommonVariables* CommonTable() const { return m_common.get(); }
    CNcOspSystemVariables* SystemTable() const { return m_system.get(); }

private:
    std::unique_ptr<CNcOspCommonVariables> m_common;
    std::unique_ptr<CNcOspSystemVariables> m_system;
    int32_t m_count;
    std::wstring m_prefix;
};

// The classic set: an array of common values and the fixed table of named system variables that
// read and write kernel state straight. No filters and no lists.
class CNCOspClassicVariables : public CNCVariables {
public:
    CNCOspClassicVariables(int32_t commonCount, std::wstring prefix)
        : m_count(commonCount), m_prefix(std::move(prefix)) {}

    void Build() override;
    void Reset() override;
    bool Read(vardats& record, int32_t index) override;
    bool Write(vardats& record, int32_t index, const vardats* source) override;
    bool GetCommonVariableFilter(std::vector<std::wstring>&) override { return false; }
    bool GetSystemVariableFilter(std::vector<std::wstring>&) override { return false; }
    bool ListCommonVariables(tagMDBGVar*) override { return false; }
    bool ListSystemVariables(tagMDBGVar*) override { return false; }

    const std::wstring& Prefix() const { return m_prefix; }
    int32_t CommonCount() const { return m_count; }

private:
    const ClassicVariableEntry* Find(const wchar_t* name) const;

    std::vector<vardats> m_commons; // element k is common variable k + 1
    std::vector<const ClassicVariableEntry*> m_entries;
    int32_t m_count;
    std::wstring m_prefix;
};
