// The program's texts handed to the kernel at start: the user-interface table (report headings and
// labels, default item names) and the texts of its message numbers. The kernel keeps the message
// table by pointer, so the object holds the wide texts until the kernel has ended.
#pragma once

#include "nckernel/NcMessage.h"

#include <string>
#include <vector>

class CKernelTexts {
public:
    // Installs both tables in the running kernel.
    void Install();

private:
    std::vector<std::wstring> m_texts;
    std::vector<mlxConstLanguageTag> m_labels;
    std::vector<mlxConstLanguageTag> m_messages;
};
