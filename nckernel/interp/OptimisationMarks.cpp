#include "nckernel/interp/OptimisationMarks.h"

#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "toolform/qxltoollib.h"

bool GetOptLengthOffset(long toolNumber, double* value) {
    const tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
    if (magazine == nullptr || value == nullptr) return false;
    for (const tagToolList* t = magazine->tools; t != nullptr; t = t->next) {
        if (t->kind != L'T' || t->number != toolNumber) continue;
        if (t->used == 0) return false;
        *value = GetGuiOptimSettings().toolMargin + t->requiredLength;
        return true;
    }
    return false;
}

void ClearOptimisationMarks() {
    for (int c = 0; c < kToolChannelCount; ++c) {
        tagToolMagazine* magazine = ToolChannelMagazine(c);
        if (magazine == nullptr) continue;
        for (tagToolList* t = magazine->tools; t != nullptr; t = t->next) {
            t->used = 0;
            t->requiredLength = 0.0;
        }
    }
}
