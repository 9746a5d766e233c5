/*
 * Copies one set-up item between the kernel's exchange record and the page's fields, and keeps the
 * undo steps of its placement. LoadItem and StoreItem must cover the same fields, or a value is
 * lost on the way back to the record. The text helpers hold strings within the record's fixed
 * arrays, and the length helpers format values for display. WjPlacementUndo is a plain list with a
 * cursor, so whoever owns it decides when a step is recorded.
 */
#include "simstudio/workui/SetWrkJigPage.h"

#include "simstudio/workui/WorkEditModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Stops at the capacity as well as at the terminator, so a completely filled field is not read
// past its end.
std::wstring WjRecordText(const wchar_t* text, int capacity) {
    std::wstring out;
    for (int i = 0; i < capacity && text[i] != L'\0'; ++i)
        out += text[i];
    return out;
}

void WjSetRecordText(wchar_t* text, int capacity, const std::wstring& value, int maxChars) {
    std::fill(text, text + capacity, L'\0');
    // One place is kept for the terminator that the fill above wrote: with capacity 10 and
    // maxChars 15, a 20-character value is cut to 9 characters.
    const std::size_t n = std::min<std::size_t>(value.size(), static_cast<std::size_t>(std::min(maxChars, capacity - 1)));
    std::copy_n(value.begin(), n, text);
}

namespace {
WjPoint FromArray(const double* v) {
    return {v[0], v[1], v[2]};
}
void ToArray(const WjPoint& p, double* v) {
    std::copy(p.begin(), p.end(), v);
}
bool Moved(const WjPoint& a, const double* b) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > kWjPlacementTolerance) return true;
    return false;
}
} // namespace

long CWrkJigChuckDlg::LoadItem(const tagWrkJigInterface& r, bool undo) {
    // Compared before the fields are overwritten; further down the old placement is gone and
    // nothing would count as moved.
    const bool moved = Moved(m_pos, r.pos) || Moved(m_rot, r.rot);
    m_nId = r.id;
    m_strName = WjRecordText(r.name, kWorkNameLen);
    m_pos = FromArray(r.pos);
    m_rot = FromArray(r.rot);
    m_color = r.col;
    m_nShapeKind = r.form;
    std::copy(std::begin(r.param), std::end(r.param), m_dShapeParam.begin());
    m_strShapeFile = WjRecordText(r.path, kWorkPathLen);
    m_bNoCollisionCheck = r.donot_collisioncheck;
    m_strStockFile = WjRecordText(r.wrkfile, kWorkPathLen);
    m_bFromFile = r.hasWrkfile;
    m_nChucking = r.chucktype;
    m_dPrecision = r.prec;
    m_nFineness = r.fineness;
    m_bNoCut = r.donotcut;
    m_bVmStl = r.vmstl;
    m_strVmStlFile = WjRecordText(r.vmstlpath, kWorkPathLen);
    m_vmOffset = FromArray(r.vmdiff);
    m_bClamp = r.clamp;
    m_dClampValue = r.clampval;
    m_nJawKind = r.jawform;
    std::copy(std::begin(r.jawparam), std::end(r.jawparam), m_dJawParam.begin());
    m_strJawFile = WjRecordText(r.jawpath, kWorkPathLen);
    // Comes last, so that an override of PushPlacementUndo finds the new placement in the fields.
    if (undo && moved) PushPlacementUndo();
    return 0;
}

// The buffer size, the work diameter and the modified flag are not part of the copy and have to be
// carried separately.
long CWrkJigChuckDlg::StoreItem(tagWrkJigInterface& r) {
    r.id = m_nId;
    WjSetRecordText(r.name, kWorkNameLen, m_strName, kWjNameChars);
    ToArray(m_pos, r.pos);
    ToArray(m_rot, r.rot);
    r.col = m_color;
    r.form = m_nShapeKind;
    std::copy(m_dShapeParam.begin(), m_dShapeParam.end(), r.param);
    WjSetRecordText(r.path, kWorkPathLen, m_strShapeFile, kWjPathChars);
    // The cast keeps the low 16 bits of the page's 32-bit flag; the other flags below are cut the
    // same way.
    r.donot_collisioncheck = static_cast<uint16_t>(m_bNoCollisionCheck);
    WjSetRecordText(r.wrkfile, kWorkPathLen, m_strStockFile, kWjPathChars);
    r.hasWrkfile = static_cast<uint16_t>(m_bFromFile);
    r.chucktype = m_nChucking;
    r.prec = m_dPrecision;
    r.fineness = m_nFineness;
    r.donotcut = static_cast<uint16_t>(m_bNoCut);
    r.vmstl = static_cast<uint16_t>(m_bVmStl);
    WjSetRecordText(r.vmstlpath, kWorkPathLen, m_strVmStlFile, kWjPathChars);
    ToArray(m_vmOffset, r.vmdiff);
    r.clamp = static_cast<uint16_t>(m_bClamp);
    r.clampval = m_dClampValue;
    r.jawform = m_nJawKind;
    std::copy(m_dJawParam.begin(), m_dJawParam.end(), r.jawparam);
    WjSetRecordText(r.jawpath, kWorkPathLen, m_strJawFile, kWjPathChars);
    return 0;
}

void CWrkJigChuckDlg::ApplyFaceCentre(int command, const WjPoint& centre) {
    const bool toOrigin = command == 33022 || command == 33024;
    // With a position of 10 and a centre of 4, 33022 gives -4 whatever the position was, while
    // 33023 gives 6.
    for (std::size_t i = 0; i < 3; ++i)
        m_pos[i] = toOrigin ? -centre[i] : m_pos[i] - centre[i];
}

long CWrkJigChuckDlg::SetReferenceBox(const WjPoint* min, const WjPoint* max) {
    if (min) m_boxMin = *min;
    if (max) m_boxMax = *max;
    return 0;
}

std::wstring WjLengthText(double value, int decimals) {
    const int d = decimals < 0 ? 0 : decimals;
    // Keeps a minus sign off a rounded zero: with 3 decimals -0.0004 prints as 0.000, while
    // -0.0006 still prints as -0.001.
    if (value <= 0 && value > -0.5 * std::pow(10.0, -d)) value = 0;
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", d, value);
    return std::wstring(text, text + std::strlen(text));
}

std::wstring WjTrimmedText(double value, int decimals) {
    return WorkTrimFraction(WjLengthText(value, decimals));
}

double WjTextToDouble(const std::wstring& text) {
    return WorkTextToDouble(text);
}

void WjPlacementUndo::Start(const WjPoint& pos, const WjPoint& rot) {
    m_steps.assign(1, {pos, rot});
    m_at = 0;
}

void WjPlacementUndo::Push(const WjPoint& pos, const WjPoint& rot) {
    // Ignored until Start has set the first step, because the resize below would otherwise invent
    // an empty placement.
    if (m_steps.empty()) return;
    // With steps A, B, C and the cursor back on A, pushing D leaves A, D, so B and C can no longer
    // be redone.
    m_steps.resize(m_at + 1);
    m_steps.emplace_back(pos, rot);
    m_at = m_steps.size() - 1;
}

bool WjPlacementUndo::Step(bool back, WjPoint& pos, WjPoint& rot) {
    if (m_steps.size() < 2) return false;
    // At either end pos and rot stay untouched, so the caller may pass its live fields.
    if (back ? m_at == 0 : m_at + 1 >= m_steps.size()) return false;
    m_at = back ? m_at - 1 : m_at + 1;
    pos = m_steps[m_at].first;
    rot = m_steps[m_at].second;
    return true;
}
