// The library and log pages: where the work and jig library is kept (a folder or one library file),
// saved to the settings file at OK, and three log switches of the kernel exchanged through the main
// frame's pack. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>
#include <string>

class CLibrarySetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 750;
    CLibrarySetting();
    void OnInitPage() override;
    void OnOK() override;

    void OnMode();
    void OnChooseFolder();
    void OnChooseFile(bool existing);
};

class CLogSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 751;
    CLogSetting();
    void LoadFromPack(const tagGUIPackParams& pack) override;
    void StoreToPack(tagGUIPackParams& pack) override;
    void OnInitPage() override;
    void OnOK() override;

    uint32_t m_logWord = 0;
};
