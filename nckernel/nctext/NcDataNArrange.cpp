// Sequence renumbering: rewrites the N words of the main program text into the kernel's work file
// and loads the result back into the slot.

#include "nckernel/NcDataManager.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/NcData.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunMarks.h"
#include "nckernel/nctext/NcDataChannel.h"
#include "nckernel/nctext/NcDataObject.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkRecorder.h"

#include "common/QxFile.h"
#include "platform/FileSystem.h"

#include <string>

namespace {

constexpr int32_t kMaxDigits = 16;
constexpr int64_t kKeptDigits = 100000000000000000; // 10^17: the program number keeps 18 digits

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}
bool IsSign(wchar_t c) {
    return c == L'+' || c == L'-';
}
bool IsLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// "N" and the lowest digits of n; leading zeros only when asked for or when n is too long.
std::wstring NewSequenceWord(int64_t n, const NArrangeSetting& s) {
    std::wstring all = std::to_wstring(n < 0 ? -n : n);
    const size_t digits = static_cast<size_t>(s.digits);
    const bool tooLong = all.size() > digits;
    std::wstring low = all.size() > digits ? all.substr(all.size() - digits) : all;
    if (s.leadingZeros == 1 || tooLong) {
        low.insert(0, digits - low.size(), L'0');
    } else {
        const size_t nz = low.find_first_not_of(L'0');
        low = nz == std::wstring::npos ? std::wstring() : low.substr(nz);
    }
    return L"N" + low;
}

bool CreateEmptyFile(const std::wstring& path) {
    platform::ReplacingFile empty;
    return empty.Open(path) && empty.Commit();
}

class Renumberer {
public:
    Renumberer(const NArrangeSetting& s, std::wstring pnum, CQxFile& out)
        : m_s(s), m_pnum(std::move(pnum)), m_out(out) {
        m_n = s.start;
        // Only where sequences go by label is an N followed by letters a label, and an O followed
        // by a name a program head; elsewhere such words (NORM, OFFN=1) are ordinary.
        const NcProgramNaming& naming = GetNcProgramNaming();
        m_labels = naming.sequenceMode != 0;
        m_namedHeads = m_labels && naming.namingMode != 0;
    }

    void Run(const wchar_t* t, int64_t first, int64_t end) {
        for (int64_t i = first; i < end; ++i) {
            const wchar_t c = t[i];
            const wchar_t next = i + 1 < end ? t[i + 1] : 0;
            // A block headed by a label or a program name keeps that word first: an N word in front
            // would rename the label or turn the program head into an ordinary block.
            if (m_needN && m_labels && c != L'(' && c != L'/' && c != L'\n' && c != L'%' &&
                StartsWithName(t, i, end))
                m_needN = false;
            if (c == L'(') {
                // The comment is copied as it stands. One left open at its block end stops there,
                // so the following blocks are still renumbered and nothing is lost.
                int64_t j = i;
                while (j < end && t[j] != L')' && t[j] != L'\n')
                    Put(t[j++]);
                if (j < end && t[j] == L')') Put(t[j++]);
                i = j - 1;
                continue;
            }
            if (c == L'\n') {
                TakeProgramNumber();
                m_needN = true;
                m_inN = m_inO = m_inBlock = false;
                Put(c);
            } else if (c == L'%') {
                TakeProgramNumber();
                m_needN = m_inN = m_inO = false;
                Put(c);
            } else if (c == L'/') {
                TakeProgramNumber();
                m_inN = m_inO = false;
                Put(c);
                if (next >= L'1' && next <= L'9') {
                    Put(next);
                    ++i;
                }
            } else if (c == L'N' && !m_inBlock && (IsDigit(next) || IsSign(next))) {
                TakeProgramNumber();
                m_inN = true;
                m_inO = false;
            } else if (m_pnum.find(c) != std::wstring::npos && t[i - 1] <= L'9' &&
                       (IsDigit(next) || IsSign(next))) {
                m_inO = true;
                m_inN = m_needN = false;
                m_p = 0;
                Put(c);
            } else {
                Other(c);
            }
        }
    }

private:
    // The block's first word, after blanks, is a label (N and a letter) or a program name (the
    // program address, then a letter or "_").
    bool StartsWithName(const wchar_t* t, int64_t i, int64_t end) const {
        while (i < end && (t[i] == L' ' || t[i] == L'\t'))
            ++i;
        if (i + 1 >= end) return false;
        const wchar_t c = t[i];
        const wchar_t next = t[i + 1];
        if (c == L'N') return IsLetter(next);
        return m_namedHeads && m_pnum.find(c) != std::wstring::npos && (IsLetter(next) || next == L'_');
    }

    void TakeProgramNumber() {
        if (m_inO && m_s.numberFromProgram == 1) m_n = m_p;
    }

    void Other(wchar_t c) {
        if (m_inO) {
            if (IsDigit(c)) {
                // Only the lowest digits are ever written; keeping eighteen of them lets a program
                // number of any length accumulate without overflowing.
                m_p = m_p % kKeptDigits * 10 + (c - L'0');
            } else if (!IsSign(c)) {
                // The program number ends at its first other character.
                TakeProgramNumber();
                m_inO = false;
            }
        }
        bool oldNumber = false;
        if (m_inN) {
            if (IsDigit(c) || IsSign(c))
                oldNumber = true;
            else
                m_inN = false;
        }
        if (m_needN) {
            m_needN = false;
            const std::wstring word = NewSequenceWord(m_n, m_s);
            for (wchar_t w : word)
                Put(w);
            m_n += m_s.step;
        }
        if (!oldNumber) Put(c);
        // Only the N word that heads its block is its sequence number: one behind another word is
        // an argument (the parameter number of G10 L52 N1 R100) and is kept.
        if (!oldNumber && !m_inO && c != L' ' && c != L'\t') m_inBlock = true;
    }

    // The work file is a program file: the bytes the buffer reserves go back as they were read.
    void Put(wchar_t c) {
        if (IsReservedCharStandIn(c)) c = static_cast<wchar_t>(c - kReservedCharStandIn);
        m_out.WriteChar(&c);
    }

    const NArrangeSetting& m_s;
    std::wstring m_pnum;
    CQxFile& m_out;
    int64_t m_n = 1;
    int64_t m_p = 0;
    bool m_needN = true;
    bool m_inN = false;
    bool m_inO = false;
    bool m_inBlock = false;
    bool m_labels = false;
    bool m_namedHeads = false;
};

} // namespace

void CNcDataManager::GetNArrange(tagGUIPackParams* pack) {
    if (!pack) return;
    if (!m_narrange) m_narrange = new NArrangeSetting();
    PackIntSlot(*pack, 0) = m_narrange->digits;
    PackIntSlot(*pack, 1) = m_narrange->start;
    PackIntSlot(*pack, 2) = m_narrange->step;
    PackIntSlot(*pack, 3) = m_narrange->leadingZeros;
    PackIntSlot(*pack, 4) = m_narrange->numberFromProgram;
    PackIntSlot(*pack, 5) = kMaxDigits;
}

void CNcDataManager::SetNArrange(tagGUIPackParams* pack) {
    if (!pack) return;
    if (!m_narrange) m_narrange = new NArrangeSetting();
    m_narrange->digits = PackIntSlot(*pack, 0);
    m_narrange->start = PackIntSlot(*pack, 1);
    m_narrange->step = PackIntSlot(*pack, 2);
    m_narrange->leadingZeros = PackIntSlot(*pack, 3);
    m_narrange->numberFromProgram = PackIntSlot(*pack, 4);
}

long CNcDataManager::DoNArrange(long ch, long slot) {
    CNcData* d = Data(ch, slot);
    if (!m_narrange || !d) return -1;
    const NArrangeSetting s = *m_narrange;
    if (s.digits > kMaxDigits || s.digits < 0) return -1;
    NcKernelSettings& settings = GetNcKernelSettings();
    const std::wstring savedProgramPath = settings.ncProgramPath.substr(0, 259);
    std::wstring slotPath;
    d->GetFileName(slotPath);
    // A text whose buffer another program took has nothing left to renumber.
    if (d->m_obj && d->m_obj->LostToReload()) return -1;
    // The text walked is the slot's own: the buffer may hold another channel's program, and it
    // holds the machine's DNC words where the file has its own.
    const bool own = d->m_obj && d->m_obj->IsDetached();
    if (!own) {
        RestoreBlockSeparators();
        ResetDumstop();
    }
    const std::wstring program = std::wstring(1, L'\0') + d->GetProgramText();

    const std::wstring work = GetKernelWorkFile();
    // A work file that cannot be removed is reported, not written over.
    if (CQxFile::Exists(work.c_str()) && !platform::RemoveFile(work)) return -5;
    CQxFile out(932);
    const long opened = CQxFile::OpenMode(out, work.c_str(), 1);
    if (opened < 0) return opened;
    std::wstring pnum;
    GetPnumChr(pnum);
    Renumberer(s, pnum, out).Run(program.data(), 1, static_cast<int64_t>(program.size()));
    // A character without a code in the work file's code page would come back as another one, and
    // a work file not written in full is no renumbered program: the program is left as it is and
    // the failure is told as a failed write. The text file takes its target's place only once
    // something was written, so an empty program leaves no work file: the reload needs an empty one.
    const bool written = out.GetSubstitutionCount() == 0 && out.Close() &&
                         (CQxFile::Exists(work.c_str()) || CreateEmptyFile(work));
    if (!written) {
        out.Discard();
        if (CQxFile::Exists(work.c_str())) platform::RemoveFile(work);
        // The text still indexes the buffer: its break points get their marks back.
        if (!own) {
            for (int64_t line = 0; line < d->GetLineCount(); ++line)
                if (d->IsBreakPoint(line)) d->SetBreakPoint(line, 1);
        }
        SetMessageWordText(slotPath);
        PostNcMessage(-1997, -5, 264 | 2 << 24, 1);
        return -5;
    }

    SetKernelPath(5, static_cast<int>(ch), work, 1);
    const long r = Load(ch, slot, work.c_str(), 0);
    if (r < 0) {
        SetKernelPath(5, static_cast<int>(ch), L"", 1);
        return r;
    }
    SetTextCursor(1);
    SetKernelPath(5, static_cast<int>(ch), savedProgramPath, 1);
    platform::RemoveFile(work);
    // The text still belongs to the file it was loaded from, and now differs from it; its work
    // records keep that program's name, not the work file's.
    SetFileName(ch, slot, slotPath);
    SetWorkRecordName(slotPath);
    d->SetModified(1);
    d->SetSaved(0);
    NcTextBuffer& buffer = GetNcTextBuffer();
    ++buffer.textGeneration;
    buffer.modified = 1;
    return 0;
}
