// The relative-coordinates dialog's calls on nckernel's exports.
#pragma once

#include "simstudio/analysis/RelCoordCalls.h"

class NcRelCoordCalls : public RelCoordCalls {
public:
    long guiGetRelativePick(tagGUIPackParams* pack) override;
    long guiSetRelativePick(const tagGUIPackParams* pack) override;
    long guiStdPickGetPick(qxpos* point) override;
    qxpos guiGetStdPoint() override;
    qxpos guiStdPickGetCur(long mode) override;
};
