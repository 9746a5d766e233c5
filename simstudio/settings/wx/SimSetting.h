// The simulation page: the kernel's simulation options (an option word with an apply mask and three
// margins and tolerances), with master check boxes that enable their dependants and options the
// edition or a missing machine model withholds. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>

class CQxEdit;
class wxCheckBox;

// The revolved-solid tolerance: an on/off switch and its value.
class CTolerance : public CQxDialog {
public:
    static constexpr int kTemplateId = 766;
    CTolerance(wxWindow* parent, bool on, double value);
    // The switch and value as the controls hold them.
    bool IsOn() const;
    double GetValue() const;
    // A committed tolerance below 0.01 becomes 0.01.
    void OnValueCommitted(int controlId);

private:
    wxCheckBox* m_check = nullptr;
    CQxEdit* m_edit = nullptr;
};

class CSimSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 331;
    static constexpr uint32_t kBitTolerance = 0x20000000;
    CSimSetting();

    void LoadFromPack(const tagGUIPackParams& pack) override;
    void StoreToPack(tagGUIPackParams& pack) override;
    void OnInitPage() override;
    void OnOK() override;

    // A check box was clicked: masters set, clear and enable their dependants.
    void OnCheck(int controlId);
    // An edit was left: margins below 0.01 become 0.01.
    void OnValueCommitted(int controlId);
    // Opens the tolerance dialog modally and takes its answer.
    void OnTolerance();
    // The tolerance dialog's answer: OK with the switch on takes the value; off keeps it.
    void ApplyTolerance(int result, bool on, double value);

    uint32_t m_optionWord = 0;
    uint32_t m_applyMask = 0xFFFFFFFFu;
    double m_valueA = 0.0; // jig collision margin
    double m_valueB = 0.0; // revolved collision margin
    double m_valueC = 0.0; // revolved tolerance
    bool m_machineModelLoaded = false;

private:
    void EnableControl(int id, bool on);
    void UpdateDependants();
    void Withhold(int id, uint32_t bit);

    uint32_t m_withheld = 0; // bits whose controls the edition disabled
};
