// Lines for the batch log, stock properties, sections, the tool report and the echo switch.
#pragma once

#include "simstudio/batch/BatchCommand.h"

namespace QXBATCH {

class CBCPrint : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::wstring m_line;
};

class CBCPrintTime : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Exec() override;
};

class CBCPrintPrecision : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Exec() override;
};

class CBCPrintPosition : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Exec() override;
};

class CBCPrintVolume : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Exec() override;
};

class CBCPrintGravity : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Exec() override;
};

// The kernel has no Z-height query: checked, then not carried out.
class CBCPrintZ : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    double m_x = 0, m_y = 0;
};

// Sections of the stock. The kernel computes none, so the lines are checked and not carried out.
class CBCSectionCommand : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

protected:
    // 1 print, 2 file, 3 append, 4 cut section, 5 IGES.
    virtual int Kind() const = 0;
    int m_kind = 0;
    qxpos m_start{}, m_end{};
    long m_count = 0;
    std::wstring m_texts[4];
    std::wstring m_output;
};

class CBCPrintSectionZ : public CBCSectionCommand {
public:
    using CBCSectionCommand::CBCSectionCommand;

protected:
    int Kind() const override { return 1; }
};

class CBCFileSectionZ : public CBCSectionCommand {
public:
    using CBCSectionCommand::CBCSectionCommand;

protected:
    int Kind() const override { return 2; }
};

class CBCAppendSectionZ : public CBCSectionCommand {
public:
    using CBCSectionCommand::CBCSectionCommand;

protected:
    int Kind() const override { return 3; }
};

class CBCCutSectionZ : public CBCSectionCommand {
public:
    using CBCSectionCommand::CBCSectionCommand;

protected:
    int Kind() const override { return 4; }
};

class CBCIgesSectionZ : public CBCSectionCommand {
public:
    using CBCSectionCommand::CBCSectionCommand;

protected:
    int Kind() const override { return 5; }
};

class CBCReport : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::int16_t m_mode = 0; // 1 clear, 2 tool report
    std::wstring m_path;
    std::wstring m_item;
};

class CBCEcho : public CBOnOffCommand {
public:
    using CBOnOffCommand::CBOnOffCommand;
    int Exec() override { return ExecSwitch(); }
    void Reset() override;

protected:
    void Apply() override;
};

} // namespace QXBATCH
