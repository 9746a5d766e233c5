#include "nckernel/GuiMachineModel.h"

#include "machmodel/machmodel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelView.h"

#include <cwchar>
#include <string>

namespace {

// The property kinds the component editor may set; 6 to 11 move the component.
bool IsComponentPropertyKind(long kind) {
    return kind == 1 || kind == 2 || kind == 4 || kind == 5 || (kind >= 6 && kind <= 11) ||
           (kind >= 21 && kind <= 23);
}

} // namespace

long guiSetVmCompShape(long id, const tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    const long type = pack->lValue[8];
    const std::wstring path = PackPathAt(*pack, 0);
    const long result =
        vmlSetCompShapeProperty(GetKernelMachineModel().slot, id, &type, pack->dValue, path.c_str());
    // The component is named for the message the caller posts about the failure.
    if (result < 0) {
        wchar_t text[48];
        std::swprintf(text, 48, L"Component ID %ld", id);
        SetMessageWordText(text);
    }
    FitViewToMachineModel();
    return result;
}

long guiSetVmCompProperty(long id, const wchar_t* text, long kind) {
    if (text == nullptr) return -1;
    if (!IsComponentPropertyKind(kind)) return -200;
    const long result = vmlSetCompProperty(GetKernelMachineModel().slot, id, text, kind);
    if (kind >= 6 && kind <= 11) FitViewToMachineModel();
    return result;
}
