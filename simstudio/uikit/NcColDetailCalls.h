// The collision-detail dialog's kernel calls wired to nckernel's exports. The kernel itself is linked
// by the program or by the tests.
#pragma once

#include "simstudio/uikit/QxColDetail.h"

class NcColDetailCalls final : public IQxColDetailKernel {
public:
    long guiGetColDetail(long index, tagGUIPackParams* pack) override;
    long guiSetColPreviewData(long index) override;
    void guiClearColDetailTool() override;
    long guiSetColDetailTool(long index) override;
    long guiTermPreview(long view, long kind) override;
};
