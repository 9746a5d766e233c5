// The application's source of the support archive: the kernel's files and writers and the project save.
#pragma once

#include "simstudio/shell/SupportArchive.h"

class CSimstudioApp;
class NcKernelShell;

class AppSupportSource : public ISupportArchiveSource {
public:
    AppSupportSource(CSimstudioApp& app, NcKernelShell& kernel);
    std::wstring KernelPath(long kind, long index) override;
    long MacroLibraryCount() override;
    std::wstring ProjectPath() override;
    bool SaveProject(const std::wstring& path) override;
    std::vector<std::wstring> WorkJigShapeFiles() override;
    long SaveToolFile(int channel, const std::wstring& path) override;
    long SaveNcProgram(int channel, const std::wstring& path) override;
    long SaveIndexHeadFile(const std::wstring& path) override;
    long SaveMachineModel(const std::wstring& path) override;
    long NextAttachment(bool first) override;
    void AttachmentData(std::uint32_t& type, std::wstring& first, std::wstring& second) override;
    long ChildComponent(long component, long index) override;
    long CurrentComponent() override;
    void SetCurrentComponent(long component) override;
    std::wstring CurrentComponentShape() override;
    void ClearSaveFlag() override;
    long MajorVersion() override;
    // The machine-model settings' save options.
    void SetModelSaveFlags(long flags) { m_nModelSaveFlags = flags; }

private:
    CSimstudioApp& m_app;
    NcKernelShell& m_kernel;
    long m_nModelSaveFlags = 0;
};

// The operating system's name and release for the version text.
std::wstring SystemVersionLine();
