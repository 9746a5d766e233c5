#include "nckernel/NcData.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcDataObject.h"

#include <algorithm>

CNcDataLineInfo::~CNcDataLineInfo() {
    if (m_owner) m_owner->RemoveLineInfo(this);
}

int CNcDataLineInfo::OnInsertLines(int64_t line, int64_t count) {
    if (m_line < line) return 0;
    m_line += count;
    return 1;
}

int CNcDataLineInfo::OnDeleteLines(int64_t line, int64_t count) {
    if (m_line < line) return 0;
    if (m_line > line + count - 1)
        m_line -= count;
    else
        m_line = -1;
    return 1;
}

int CNcDataLineInfo::OnChangeLine(int64_t) {
    return 0;
}

int CNcDataLineDnc::OnChangeLine(int64_t line) {
    if (line != m_line || m_hasSource) return 0;
    m_line = -1; // an edited line is written as it stands
    return 1;
}

CNcData::CNcData() {
    Initialize();
}

CNcData::~CNcData() {
    Initialize();
    // Records registered from outside stay alive; they must not reach back into a deleted text.
    for (CNcDataLineInfo* info : m_lineInfos)
        info->SetOwner(nullptr);
    m_lineInfos.clear();
}

void CNcData::Initialize() {
    m_saved = 1;
    m_maclib = 0;
    m_modified = 0;
    delete m_obj;
    m_obj = nullptr;
    std::vector<CNcDataLineDnc*> dnc;
    dnc.swap(m_dncLines);
    for (CNcDataLineDnc* d : dnc)
        delete d;
}

CNcDataObjectOld* CNcData::CreateObj() {
    return new CNcDataObjectOld();
}

void CNcData::UpdateLines() {
    // Another program in the buffer is not this text's, whatever brought it there.
    if (m_obj && !m_obj->LostToReload()) m_obj->RebuildLines();
}

void CNcData::Changed() {
    m_modified = 1;
    m_saved = 0;
}

int64_t CNcData::GetLineCount() const {
    return m_obj ? m_obj->GetLineCount() : 0;
}

int CNcData::GetLine(int64_t line, std::wstring& out) const {
    return m_obj ? m_obj->GetLine(line, out) : 0;
}

const wchar_t* CNcData::GetLineChars(int64_t line, long& length) const {
    return m_obj ? m_obj->GetLineChars(line, length) : nullptr;
}

long CNcData::GetLineLength(int64_t line) const {
    return m_obj ? m_obj->GetLineLength(line) : 0;
}

uint32_t CNcData::GetLineFlags(int64_t line) const {
    return m_obj ? m_obj->GetLineFlags(line) : 0;
}

int64_t CNcData::GetLinePtr(int64_t line) const {
    return m_obj ? m_obj->GetLinePtr(line) : -1;
}

int CNcData::InsertLine(int64_t line, const std::wstring& text) {
    if (!m_obj) m_obj = CreateObj();
    if (!m_obj->InsertLine(line, text)) return 0;
    for (CNcDataLineInfo* info : std::vector<CNcDataLineInfo*>(m_lineInfos)) {
        if (info->GetLineNo() >= 0) info->OnInsertLines(line, 1);
    }
    Changed();
    return 1;
}

int CNcData::AddLine(const std::wstring& text) {
    return InsertLine(GetLineCount(), text);
}

int CNcData::DeleteLine(int64_t line) {
    if (!m_obj || !m_obj->DeleteLine(line)) return 0;
    for (CNcDataLineInfo* info : std::vector<CNcDataLineInfo*>(m_lineInfos)) {
        if (info->GetLineNo() >= 0) info->OnDeleteLines(line, 1);
    }
    Changed();
    return 1;
}

int CNcData::SetLineText(int64_t line, const std::wstring& text) {
    if (!m_obj) return 0;
    // A line given its own text again (a line break typed at its start or end) is not edited:
    // it keeps what it knows of the file's text.
    std::wstring old;
    const bool same = m_obj->GetLine(line, old) && old == text.substr(0, text.find(L'\n'));
    if (!m_obj->SetLineText(line, text)) return 0;
    if (!same) {
        for (CNcDataLineInfo* info : std::vector<CNcDataLineInfo*>(m_lineInfos))
            info->OnChangeLine(line);
        if (m_obj->GetLineFlags(line) & kLineDnc) m_obj->SetLineFlags(line, 0, kLineDnc);
    }
    Changed();
    return 1;
}

int64_t CNcData::InsertText(int64_t line, long column, const std::wstring& text) {
    if (!m_obj) return 0;
    const int64_t count = GetLineCount();
    if (line < 0 || line > count) return 0;
    std::wstring e;
    if (line < count) GetLine(line, e);
    const size_t col = column < 0 ? e.size() : std::min<size_t>(static_cast<size_t>(column), e.size());
    const std::wstring left = e.substr(0, col);
    const std::wstring right = e.substr(col);
    std::vector<std::wstring> pieces;
    size_t from = 0;
    for (size_t p = text.find(L'\n'); p != std::wstring::npos; p = text.find(L'\n', from)) {
        pieces.push_back(text.substr(from, p - from));
        from = p + 1;
    }
    pieces.push_back(text.substr(from));
    const int64_t k = static_cast<int64_t>(pieces.size()) - 1;
    // The macro-library lines cannot change: an edit that needs one changed would be done in part
    // and told as done. Only new lines in front of the library's first line leave it as it is.
    if (line < count && IsMaclib(line) &&
        !(col == 0 && k > 0 && line == m_obj->GetFirstMaclibLine() && pieces[static_cast<size_t>(k)].empty()))
        return 0;

    if (line == count) {
        // No line receives the text: every piece but an empty last one becomes a new last line.
        int64_t added = 0;
        for (int64_t i = 0; i <= k; ++i) {
            if (i == k && pieces[static_cast<size_t>(i)].empty()) break;
            if (!InsertLine(line + added, pieces[static_cast<size_t>(i)])) break;
            ++added;
        }
        return added;
    }
    if (k == 0) {
        SetLineText(line, left + text + right);
        return 0;
    }
    if (col != 0) {
        SetLineText(line, left + pieces[0]);
        for (int64_t i = 1; i < k; ++i)
            InsertLine(line + i, pieces[static_cast<size_t>(i)]);
        InsertLine(line + k, pieces[static_cast<size_t>(k)] + right);
        return k;
    }
    for (int64_t i = 0; i < k; ++i)
        InsertLine(line + i, pieces[static_cast<size_t>(i)]);
    SetLineText(line + k, pieces[static_cast<size_t>(k)] + right);
    return k;
}

int64_t CNcData::DeleteText(int64_t a, long b, int64_t c, long d) {
    if (!m_obj || a < 0 || c < a || c >= GetLineCount()) return 0;
    std::wstring first;
    std::wstring last;
    GetLine(a, first);
    GetLine(c, last);
    const size_t bb = b < 0 ? first.size() : std::min<size_t>(static_cast<size_t>(b), first.size());
    const size_t dd = d < 0 ? last.size() : std::min<size_t>(static_cast<size_t>(d), last.size());
    if (a == c) {
        SetLineText(a, first.substr(0, bb) + first.substr(std::max(bb, dd)));
        return 0;
    }
    const std::wstring left = first.substr(0, bb);
    const std::wstring right = last.substr(dd);
    // A range that ends in the macro library would take the library's text into the program line and
    // delete only the program's lines; only the program lines up to the library's first line can go.
    if (IsMaclib(c) && !(left.empty() && dd == 0 && c == m_obj->GetFirstMaclibLine())) return 0;
    if (!left.empty()) {
        SetLineText(a, left + right);
        for (int64_t i = a + 1; i <= c; ++i)
            DeleteLine(a + 1);
    } else {
        for (int64_t i = a; i < c; ++i)
            DeleteLine(a);
        SetLineText(a, right);
    }
    return c - a;
}

void CNcData::SetBreakPoint(int64_t line, int on) {
    if (m_obj) m_obj->SetLineFlags(line, on ? kLineBreakPoint : 0, on ? 0 : kLineBreakPoint);
}

int CNcData::IsBreakPoint(int64_t line) const {
    return (GetLineFlags(line) & kLineBreakPoint) ? 1 : 0;
}

void CNcData::SetBookmark(int64_t line, int on) {
    if (m_obj) m_obj->SetLineFlags(line, on ? kLineBookmark : 0, on ? 0 : kLineBookmark);
}

int CNcData::IsBookmark(int64_t line) const {
    return (GetLineFlags(line) & kLineBookmark) ? 1 : 0;
}

int CNcData::IsDncReplace(int64_t line) const {
    return (GetLineFlags(line) & kLineDnc) ? 1 : 0;
}

int CNcData::IsMaclib(int64_t line) const {
    if (!m_obj) return 0;
    const int64_t first = m_obj->GetFirstMaclibLine();
    return first >= 0 && line >= first ? 1 : 0;
}

int CNcData::GetLabel(std::wstring& out) const {
    if (m_label.empty()) return 0;
    out = m_label;
    return 1;
}

int CNcData::GetFileName(std::wstring& out) const {
    if (m_path.empty()) return 0;
    out = m_path;
    return 1;
}

int CNcData::IsEmpty() const {
    if (!m_obj || m_obj->GetLineCount() == 0) return 1;
    return m_obj->GetLineCount() == 1 && m_obj->GetLineLength(0) == 0 ? 1 : 0;
}

int64_t CNcData::GetExecLine() const {
    if (!m_obj) return -1;
    const NcExecutionPosition& e = GetNcExecutionPosition();
    int64_t pos = GetNcTextBuffer().blockStart;
    if (e.callStopPending)
        pos = e.callStopPos;
    else if (e.lookAheadNonEmpty && e.execBlockPos >= 0)
        pos = e.execBlockPos;
    return m_obj->GetLineFromPtr(pos);
}

int64_t CNcData::GetLineFromPtr(int64_t position) const {
    return m_obj ? m_obj->GetLineFromPtr(position) : -1;
}

long CNcData::SearchToolPath(int64_t line) const {
    const int64_t start = GetLinePtr(line);
    if (start < 0) return 0;
    return SearchToolPathRecords(start - 1);
}

void CNcData::AddLineInfo(CNcDataLineInfo* info) {
    if (info) m_lineInfos.push_back(info);
}

void CNcData::RemoveLineInfo(CNcDataLineInfo* info) {
    auto it = std::find(m_lineInfos.begin(), m_lineInfos.end(), info);
    if (it != m_lineInfos.end()) m_lineInfos.erase(it);
}
