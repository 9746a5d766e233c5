// CUT: loads one NC program, has the runner reset and run it to its end, and keeps the stocks across
// the load; optionally writes the stock as it was before or after the cut.
//
// The before- and after-cut files ("ic_asw_b_", "ic_asw_a_") are the evidence of a cut that went
// wrong: the kernel keeps them only when the run met an interference (tool, holder or attachment
// against a jig or chuck, or a hole-check error that marks the path). A cut that merely removed
// material leaves neither file; the before-cut copy made at the program's load is deleted again.
#pragma once

#include "simstudio/batch/BatchCommand.h"

namespace QXBATCH {

class CBCCut : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void BeforeRun() override;
    void Finish() override;
    void Reset() override;

    // 0 none, 1 before-cut file, 2 after-cut file.
    std::int16_t Mode() const { return m_mode; }
    const std::wstring& ProgramPath() const { return m_programPath; }
    const std::wstring& WorkPath() const { return m_workPath; }
    const std::wstring& StartProgram() const { return m_startProgram; }

private:
    std::int16_t m_mode = 0;
    std::wstring m_programPath;
    std::wstring m_workPath;
    std::wstring m_startProgram;
    bool m_recordsCutVolume = false; // this run's cutting load is recorded for the report
    // Last-write stamps of the possible before- or after-cut files when the cut began (absent: the
    // lowest value), to tell the files this cut wrote from ones an earlier batch left.
    std::vector<std::int64_t> m_targetStamps;
};

} // namespace QXBATCH
