/*
 * Turns the program's two UTF-8 text tables into wide strings and hands them to the kernel as
 * entries of number and pointer. The strings live in one vector and the entries point into it, so
 * both must stay unchanged while the kernel reads them.
 */
#include "simstudio/shell/SimstudioAppTexts.h"

#include "nckernel/GuiMessages.h"
#include "nckernel/interp/MessageTexts.h"
#include "platform/Utf8.h"
#include "simstudiores/KernelTexts.h"

void CKernelTexts::Install() {
    const simstudiores::KernelTextTable labels = simstudiores::KernelLabelTexts();
    const simstudiores::KernelTextTable messages = simstudiores::KernelMessageTexts();
    // This ends the life of the texts from an earlier call, so the kernel must not look one up
    // until the new tables are in.
    m_texts.clear();
    // Short strings keep their characters inside the string object, so a reallocation would move
    // them; the reserve covers both tables for that reason.
    m_texts.reserve(labels.count + messages.count); // the pointers below stay valid
    m_labels.clear();
    m_messages.clear();
    for (std::size_t i = 0; i < labels.count; ++i) {
        m_texts.push_back(platform::WideFromUtf8(labels.entries[i].text));
        m_labels.push_back({labels.entries[i].id, m_texts.back().c_str()});
    }
    for (std::size_t i = 0; i < messages.count; ++i) {
        m_texts.push_back(platform::WideFromUtf8(messages.entries[i].text));
        m_messages.push_back({messages.entries[i].id, m_texts.back().c_str()});
    }
    Language_wingui(m_labels.data(), static_cast<long>(m_labels.size()));
    guiInitErrorMessLanguage(m_messages.data(), static_cast<long>(m_messages.size()), nullptr, 0);
    // The same texts answer lookups by number (the batch's texts of its own errors among them).
    Language_error(m_messages.data(), static_cast<long>(m_messages.size()));
}
