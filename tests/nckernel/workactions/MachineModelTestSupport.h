#pragma once

// Shared checks of the machine-model tests: the words of posted messages and where the sample
// mill's table stands.

#include "machmodel/machmodel.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The offending words of the messages of a code, in the order posted.
inline std::vector<std::wstring> MessageWords(long code) {
    std::vector<std::wstring> words;
    const long total = GetMessageTotalCount();
    for (long serial = 1; serial <= total + 64; ++serial)
        if (const NcMessageNode* n = FindMessageBySerial(serial); n != nullptr && n->msg.code == code)
            words.emplace_back(n->msg.word);
    return words;
}

// The sample mill's table in the world: it carries the X and Y axes.
inline qxpos TablePosition() {
    qxpos at{0, 0, 0};
    tagSLm4x4s orientation;
    EXPECT_EQ(vmlGetVmCompGravPos(GetKernelMachineModel().slot, 2, &at, &orientation), 0);
    return at;
}
