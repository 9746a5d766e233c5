// Tokenizer of the program's own line-oriented files (project and batch files): tokens separated by
// spaces and TABs, double quotes around a token that holds separators, "#" starting a comment that
// runs to the line end. A state machine of shared, stateless state objects feeds a handler.
#pragma once

#include <memory>
#include <string>

// Receiver of the tokens and line ends; implemented by each file's reader.
class CQxFileHandler {
public:
    virtual ~CQxFileHandler() = default;
    virtual void OnBeginFile() = 0;
    virtual void OnEndFile() = 0;
    // Every line end delivers the current token, empty or not; a comment is one token from "#".
    virtual void OnToken(const wchar_t* token) = 0;
    // The line's characters without CR and LF.
    virtual void OnEndOfLine(const wchar_t* line) = 0;
};

class CQxFileState;

class CQxFileContext {
public:
    explicit CQxFileContext(CQxFileHandler* handler);
    virtual ~CQxFileContext() = default;
    CQxFileContext(const CQxFileContext&) = delete;
    CQxFileContext& operator=(const CQxFileContext&) = delete;

    // Feeds one character; false on a syntax error, after which no character may be fed.
    bool PutChar(wchar_t ch);
    // Back to the start of a file: empty token and line, line pending, start state.
    void Reset();

    const std::wstring& Token() const { return m_token; }
    const std::wstring& Line() const { return m_line; }
    bool IsLinePending() const { return m_linePending != 0; }
    CQxFileHandler* Handler() const { return m_handler; }

    // Actions of the states.
    void Deliver();
    void EndLine();
    void Keep(wchar_t ch) { m_line += ch; }
    void Take(wchar_t ch);
    void LineStarted() { m_linePending = 0; }

private:
    CQxFileHandler* m_handler;
    std::wstring m_token;
    std::wstring m_line;
    int m_linePending = 1;
    CQxFileState* m_state;
};

class CQxFileParser {
public:
    // Owns the context.
    explicit CQxFileParser(CQxFileContext* context);
    virtual ~CQxFileParser();
    CQxFileParser(const CQxFileParser&) = delete;
    CQxFileParser& operator=(const CQxFileParser&) = delete;

    CQxFileContext& Context() { return *m_context; }

    // The reading protocol: opens the file as code page 932, feeds every line and an LF after each,
    // stops at a syntax error or when *abortRequest becomes true, delivers an unfinished line, and
    // ends the file. True when the whole file was read without error.
    bool ReadFile(const wchar_t* path, const bool* abortRequest = nullptr);

private:
    std::unique_ptr<CQxFileContext> m_context;
};

// A state: one operation per character class, each returning the next state or null for an error.
class CQxFileState {
public:
    virtual ~CQxFileState() = default;
    virtual CQxFileState* OnCR(wchar_t ch, CQxFileContext& context) = 0;
    virtual CQxFileState* OnLF(wchar_t ch, CQxFileContext& context) = 0;
    virtual CQxFileState* OnDoubleQuote(wchar_t ch, CQxFileContext& context) = 0;
    virtual CQxFileState* OnSpace(wchar_t ch, CQxFileContext& context) = 0;
    virtual CQxFileState* OnTab(wchar_t ch, CQxFileContext& context) = 0;
    virtual CQxFileState* OnSharp(wchar_t ch, CQxFileContext& context) = 0;
    virtual CQxFileState* OnOther(wchar_t ch, CQxFileContext& context) = 0;
};

// Inside an unquoted token; the start state.
class CStateNonEscaped : public CQxFileState {
public:
    static CStateNonEscaped* GetInstance();
    CQxFileState* OnCR(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnLF(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnDoubleQuote(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSpace(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnTab(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSharp(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnOther(wchar_t ch, CQxFileContext& context) override;
};

// Inside double quotes.
class CStateEscaped : public CQxFileState {
public:
    static CStateEscaped* GetInstance();
    CQxFileState* OnCR(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnLF(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnDoubleQuote(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSpace(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnTab(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSharp(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnOther(wchar_t ch, CQxFileContext& context) override;
};

// After a closing double quote: only a separator, "#" or the line end may follow.
class CStateAfterDQ : public CQxFileState {
public:
    static CStateAfterDQ* GetInstance();
    CQxFileState* OnCR(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnLF(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnDoubleQuote(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSpace(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnTab(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSharp(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnOther(wchar_t ch, CQxFileContext& context) override;
};

// After a separator (space or TAB behave alike).
class CStateAfterSeparator : public CQxFileState {
public:
    CQxFileState* OnCR(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnLF(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnDoubleQuote(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSpace(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnTab(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSharp(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnOther(wchar_t ch, CQxFileContext& context) override;
};

class CStateAfterSP : public CStateAfterSeparator {
public:
    static CStateAfterSP* GetInstance();
};

class CStateAfterTAB : public CStateAfterSeparator {
public:
    static CStateAfterTAB* GetInstance();
};

// Inside a comment, up to the line end.
class CStateAfterCOMMENT : public CQxFileState {
public:
    static CStateAfterCOMMENT* GetInstance();
    CQxFileState* OnCR(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnLF(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnDoubleQuote(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSpace(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnTab(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSharp(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnOther(wchar_t ch, CQxFileContext& context) override;
};

// After a CR: only an LF may follow.
class CStateAfterCR : public CQxFileState {
public:
    static CStateAfterCR* GetInstance();
    CQxFileState* OnCR(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnLF(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnDoubleQuote(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSpace(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnTab(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnSharp(wchar_t ch, CQxFileContext& context) override;
    CQxFileState* OnOther(wchar_t ch, CQxFileContext& context) override;
};
