#include "common/QxFileParser.h"

#include "common/QxFile.h"

// ---- context ----

CQxFileContext::CQxFileContext(CQxFileHandler* handler)
    : m_handler(handler), m_state(CStateNonEscaped::GetInstance()) {}

void CQxFileContext::Reset() {
    m_token.clear();
    m_line.clear();
    m_linePending = 1;
    m_state = CStateNonEscaped::GetInstance();
}

bool CQxFileContext::PutChar(wchar_t ch) {
    if (!m_state) return false;
    switch (ch) {
    case L'\r':
        m_state = m_state->OnCR(ch, *this);
        break;
    case L'\n':
        m_state = m_state->OnLF(ch, *this);
        break;
    case L'"':
        m_state = m_state->OnDoubleQuote(ch, *this);
        break;
    case L' ':
        m_state = m_state->OnSpace(ch, *this);
        break;
    case L'\t':
        m_state = m_state->OnTab(ch, *this);
        break;
    case L'#':
        m_state = m_state->OnSharp(ch, *this);
        break;
    default:
        m_state = m_state->OnOther(ch, *this);
        break;
    }
    return m_state != nullptr;
}

void CQxFileContext::Deliver() {
    if (m_handler) m_handler->OnToken(m_token.c_str());
    m_token.clear();
}

void CQxFileContext::EndLine() {
    Deliver();
    if (m_handler) m_handler->OnEndOfLine(m_line.c_str());
    m_line.clear();
    m_linePending = 1;
}

void CQxFileContext::Take(wchar_t ch) {
    m_linePending = 0;
    m_token += ch;
    m_line += ch;
}

// ---- parser ----

CQxFileParser::CQxFileParser(CQxFileContext* context) : m_context(context) {}

CQxFileParser::~CQxFileParser() = default;

bool CQxFileParser::ReadFile(const wchar_t* path, const bool* abortRequest) {
    CQxFile file(932);
    if (!file.Open(path, CQxFile::ModeRead)) return false;
    CQxFileContext& context = *m_context;
    context.Reset();
    if (context.Handler()) context.Handler()->OnBeginFile();

    bool ok = true;
    std::wstring line;
    while (ok && file.ReadLine(line)) {
        if (abortRequest && *abortRequest) {
            ok = false;
            break;
        }
        for (wchar_t ch : line) {
            if (!context.PutChar(ch)) {
                ok = false;
                break;
            }
        }
        ok = ok && context.PutChar(L'\n');
    }
    if (!context.IsLinePending()) context.EndLine();
    if (context.Handler()) context.Handler()->OnEndFile();
    file.Close();
    return ok;
}

// ---- states ----

CStateNonEscaped* CStateNonEscaped::GetInstance() {
    static CStateNonEscaped instance;
    return &instance;
}
CQxFileState* CStateNonEscaped::OnCR(wchar_t, CQxFileContext& c) {
    c.LineStarted();
    return CStateAfterCR::GetInstance();
}
CQxFileState* CStateNonEscaped::OnLF(wchar_t, CQxFileContext& c) {
    c.EndLine();
    return this;
}
CQxFileState* CStateNonEscaped::OnDoubleQuote(wchar_t ch, CQxFileContext& c) {
    c.Keep(ch);
    return CStateEscaped::GetInstance();
}
CQxFileState* CStateNonEscaped::OnSpace(wchar_t ch, CQxFileContext& c) {
    c.Deliver();
    c.Keep(ch);
    return CStateAfterSP::GetInstance();
}
CQxFileState* CStateNonEscaped::OnTab(wchar_t ch, CQxFileContext& c) {
    c.Deliver();
    c.Keep(ch);
    return CStateAfterTAB::GetInstance();
}
CQxFileState* CStateNonEscaped::OnSharp(wchar_t ch, CQxFileContext& c) {
    c.Deliver();
    c.Take(ch);
    return CStateAfterCOMMENT::GetInstance();
}
CQxFileState* CStateNonEscaped::OnOther(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return this;
}

CStateEscaped* CStateEscaped::GetInstance() {
    static CStateEscaped instance;
    return &instance;
}
CQxFileState* CStateEscaped::OnCR(wchar_t, CQxFileContext&) {
    return nullptr;
}
CQxFileState* CStateEscaped::OnLF(wchar_t, CQxFileContext&) {
    return nullptr;
}
CQxFileState* CStateEscaped::OnDoubleQuote(wchar_t ch, CQxFileContext& c) {
    c.Keep(ch);
    return CStateAfterDQ::GetInstance();
}
CQxFileState* CStateEscaped::OnSpace(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return this;
}
CQxFileState* CStateEscaped::OnTab(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return this;
}
CQxFileState* CStateEscaped::OnSharp(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return this;
}
CQxFileState* CStateEscaped::OnOther(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return this;
}

CStateAfterDQ* CStateAfterDQ::GetInstance() {
    static CStateAfterDQ instance;
    return &instance;
}
CQxFileState* CStateAfterDQ::OnCR(wchar_t, CQxFileContext& c) {
    c.LineStarted();
    return CStateAfterCR::GetInstance();
}
CQxFileState* CStateAfterDQ::OnLF(wchar_t, CQxFileContext& c) {
    c.EndLine();
    return CStateNonEscaped::GetInstance();
}
CQxFileState* CStateAfterDQ::OnDoubleQuote(wchar_t, CQxFileContext&) {
    return nullptr;
}
CQxFileState* CStateAfterDQ::OnSpace(wchar_t ch, CQxFileContext& c) {
    c.Deliver();
    c.Keep(ch);
    return CStateAfterSP::GetInstance();
}
CQxFileState* CStateAfterDQ::OnTab(wchar_t ch, CQxFileContext& c) {
    c.Deliver();
    c.Keep(ch);
    return CStateAfterTAB::GetInstance();
}
CQxFileState* CStateAfterDQ::OnSharp(wchar_t ch, CQxFileContext& c) {
    c.Deliver();
    c.Take(ch);
    return CStateAfterCOMMENT::GetInstance();
}
CQxFileState* CStateAfterDQ::OnOther(wchar_t, CQxFileContext&) {
    return nullptr;
}

CQxFileState* CStateAfterSeparator::OnCR(wchar_t, CQxFileContext& c) {
    c.LineStarted();
    return CStateAfterCR::GetInstance();
}
CQxFileState* CStateAfterSeparator::OnLF(wchar_t, CQxFileContext& c) {
    c.EndLine();
    return CStateNonEscaped::GetInstance();
}
CQxFileState* CStateAfterSeparator::OnDoubleQuote(wchar_t ch, CQxFileContext& c) {
    c.Keep(ch);
    return CStateEscaped::GetInstance();
}
CQxFileState* CStateAfterSeparator::OnSpace(wchar_t ch, CQxFileContext& c) {
    c.Keep(ch);
    return CStateAfterSP::GetInstance();
}
CQxFileState* CStateAfterSeparator::OnTab(wchar_t ch, CQxFileContext& c) {
    c.Keep(ch);
    return CStateAfterTAB::GetInstance();
}
CQxFileState* CStateAfterSeparator::OnSharp(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return CStateAfterCOMMENT::GetInstance();
}
CQxFileState* CStateAfterSeparator::OnOther(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return CStateNonEscaped::GetInstance();
}

CStateAfterSP* CStateAfterSP::GetInstance() {
    static CStateAfterSP instance;
    return &instance;
}

CStateAfterTAB* CStateAfterTAB::GetInstance() {
    static CStateAfterTAB instance;
    return &instance;
}

CStateAfterCOMMENT* CStateAfterCOMMENT::GetInstance() {
    static CStateAfterCOMMENT instance;
    return &instance;
}
CQxFileState* CStateAfterCOMMENT::OnCR(wchar_t, CQxFileContext& c) {
    c.LineStarted();
    return CStateAfterCR::GetInstance();
}
CQxFileState* CStateAfterCOMMENT::OnLF(wchar_t, CQxFileContext& c) {
    c.EndLine();
    return CStateNonEscaped::GetInstance();
}
CQxFileState* CStateAfterCOMMENT::OnDoubleQuote(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return this;
}
CQxFileState* CStateAfterCOMMENT::OnSpace(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return this;
}
CQxFileState* CStateAfterCOMMENT::OnTab(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return this;
}
CQxFileState* CStateAfterCOMMENT::OnSharp(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return this;
}
CQxFileState* CStateAfterCOMMENT::OnOther(wchar_t ch, CQxFileContext& c) {
    c.Take(ch);
    return this;
}

CStateAfterCR* CStateAfterCR::GetInstance() {
    static CStateAfterCR instance;
    return &instance;
}
CQxFileState* CStateAfterCR::OnCR(wchar_t, CQxFileContext&) {
    return nullptr;
}
CQxFileState* CStateAfterCR::OnLF(wchar_t, CQxFileContext& c) {
    c.EndLine();
    return CStateNonEscaped::GetInstance();
}
CQxFileState* CStateAfterCR::OnDoubleQuote(wchar_t, CQxFileContext&) {
    return nullptr;
}
CQxFileState* CStateAfterCR::OnSpace(wchar_t, CQxFileContext&) {
    return nullptr;
}
CQxFileState* CStateAfterCR::OnTab(wchar_t, CQxFileContext&) {
    return nullptr;
}
CQxFileState* CStateAfterCR::OnSharp(wchar_t, CQxFileContext&) {
    return nullptr;
}
CQxFileState* CStateAfterCR::OnOther(wchar_t, CQxFileContext&) {
    return nullptr;
}
