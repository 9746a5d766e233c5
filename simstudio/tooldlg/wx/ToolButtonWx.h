// The kind buttons of the tool dialogs: each dresses itself with the picture and the name of a code.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolButtonKinds.h"

#include <wx/button.h>

// Sets the image (cut from the look's strip, white masked) and the text of a look on a button.
void ShowToolButtonLook(wxButton* button, const ToolButtonLook& look);

class CQxToolButton : public wxButton {
public:
    using wxButton::wxButton;
    virtual void SetKind(long /*code*/) {}
};

template <ToolButtonClass Kind> class CQxToolButtonOf : public CQxToolButton {
public:
    using CQxToolButton::CQxToolButton;
    void SetKind(long code) override {
        if (const auto look = LookOfToolButton(Kind, code)) ShowToolButtonLook(this, *look);
    }
};

using CQxToolButtonMill = CQxToolButtonOf<ToolButtonClass::kMill>;
using CQxToolButtonBite = CQxToolButtonOf<ToolButtonClass::kBite>;
using CQxToolButtonHolder = CQxToolButtonOf<ToolButtonClass::kHolder>;
using CQxToolButtonAtt = CQxToolButtonOf<ToolButtonClass::kAttachment>;
using CQxToolButtonLib = CQxToolButtonOf<ToolButtonClass::kLibrary>;

// The library menu button (its menu is the owner's): shows the library look.
class CQxToolMenuButton : public wxButton {
public:
    using wxButton::wxButton;
    virtual void ShowLibraryLook() {}
};

class CQxToolMenuButtonLib : public CQxToolMenuButton {
public:
    using CQxToolMenuButton::CQxToolMenuButton;
    void ShowLibraryLook() override;
};
