#include "simstudio/tooldlg/wx/ToolButtonWx.h"

#include "simstudio/uikit/wx/QxImageList.h"

void ShowToolButtonLook(wxButton* button, const ToolButtonLook& look) {
    // Each call reads the strip anew; a missing bitmap leaves the button without image.
    CQxImageList images;
    if (images.CreateFromResource(static_cast<int>(look.bitmap), look.images, 0xFFFFFFu)) {
        const wxIcon icon = images.ExtractImage(0, look.image);
        if (icon.IsOk()) button->SetBitmap(icon);
    }
    button->SetLabel(wxString(ToolButtonText(look)));
}

void CQxToolMenuButtonLib::ShowLibraryLook() {
    if (const auto look = LookOfToolButton(ToolButtonClass::kLibrary, 0)) ShowToolButtonLook(this, *look);
}
