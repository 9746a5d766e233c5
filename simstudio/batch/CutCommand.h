// CUT: loads one NC program, has the runner reset and run it to its end, and keeps the stocks across
// the load; optionally writes the stock as it was before or after the cut.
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
};

} // namespace QXBATCH
