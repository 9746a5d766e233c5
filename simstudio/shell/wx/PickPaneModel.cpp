#include "simstudio/shell/wx/PickPaneModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <cmath>
#include <cstdio>

namespace {

std::wstring S(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// The kernel's kind name of a pick.
std::wstring KindName(long kind) {
    if (kind & 0x202) return S(2011);
    if (kind & 0x184) return S(20374);
    if (kind & 0x8) return S(20375);
    if (kind & 0x20) return L"DXF";
    if (kind & 0x40) return L"VM";
    if (kind & 0x400) return S(20325);
    return {};
}

std::wstring MoveTypeName(long kind) {
    if (kind & 0x10000) return S(20377);
    if (kind & 0x20000) return S(20378);
    if (kind & 0x40000) return S(20042);
    if (kind & 0x80000) return S(20379);
    if (kind & 0x100000) return S(20408);
    return {};
}

double Distance(const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The index row under a group's title: hidden, the pick index as its text.
constexpr std::uint32_t kIndexLabel = 20148;

} // namespace

std::wstring FormatCoord(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 12) decimals = 12;
    // Rounding must not show "-0.000".
    if (value > -0.5 * std::pow(10.0, -decimals) && value <= 0.0) value = 0.0;
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.*f", decimals, value);
    return buffer;
}

std::wstring FormatPoint(const double* values, int count, int decimals) {
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        if (i) text += L", ";
        text += FormatCoord(values[i], decimals);
    }
    return text;
}

PickRow CPickPaneModel::NewGroup(long groupId, const std::wstring& title, long pickIndex) const {
    PickRow group;
    group.groupId = groupId;
    group.label = title;
    PickRow index;
    index.label = S(kIndexLabel);
    index.value = std::to_wstring(pickIndex);
    index.hidden = true;
    group.rows.push_back(index);
    return group;
}

void CPickPaneModel::AddText(PickRow& group, const std::wstring& label, const std::wstring& value) {
    PickRow row;
    row.label = label;
    row.value = value;
    if (value.size() > m_nWidest) m_nWidest = value.size();
    group.rows.push_back(row);
}

void CPickPaneModel::AddPointRaw(PickRow& group, const std::wstring& label, const double* p) {
    AddText(group, label, FormatPoint(p, 3, m_kernel.CoordDecimals()));
    group.rows.back().pointRow = label == S(20343) || label == S(20344);
    for (int i = 0; i < 3; ++i)
        group.rows.back().point[i] = p[i];
}

void CPickPaneModel::AddPoint(PickRow& group, const std::wstring& label, const double* p, Place place, long item) {
    double origin[3];
    m_kernel.GetSettingOrigin(origin);
    double shown[3] = {p[0], p[1], p[2]};
    if (place != Place::NoDiameter && m_kernel.LatheDiameter()) shown[0] *= 2.0;
    for (int i = 0; i < 3; ++i)
        shown[i] -= m_stdPoint[i] + origin[i];
    if (place == Place::Relative || place == Place::WorkZeroRelative)
        for (int i = 0; i < 3; ++i)
            shown[i] -= m_refPoint[i];
    if (place == Place::WorkZero || place == Place::WorkZeroRelative) {
        double zero[3];
        m_kernel.GetWork0p(item, zero);
        for (int i = 0; i < 3; ++i)
            shown[i] -= zero[i];
    }
    AddPointRaw(group, label, shown);
}

void CPickPaneModel::AddDifference(PickRow& group, const std::wstring& label, const double* a, const double* b) {
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    AddPointRaw(group, label, d);
}

void CPickPaneModel::AddValue(PickRow& group, const std::wstring& label, double value) {
    AddText(group, label, FormatCoord(value, m_kernel.CoordDecimals()));
}

void CPickPaneModel::ShowReferencePoints() {
    PickRow group = NewGroup(PickGroup::kReference, S(20370), -1);
    AddPointRaw(group, S(20372), m_stdPoint);
    if (m_bRelativePick) AddPointRaw(group, S(20371), m_refPoint);
    m_groups.push_back(group);
}

void CPickPaneModel::AddMoveRows(PickRow& g, const PickElement& e) {
    const double* picked = e.p[0];
    const double* first = e.p[1];
    const double* second = e.p[2];
    const double* third = e.p[3];
    const long item = e.item;
    AddText(g, S(1451), MoveTypeName(e.kind));
    if ((e.kind & 0x8) && m_kernel.WorkItemCount() > 1) AddText(g, S(20327), e.name);
    const bool rel = m_bRelativePick != 0;
    if (e.kind & 0x20000) {
        AddPoint(g, S(20343), first, Place::Absolute, item);
        AddPoint(g, S(20344), second, Place::Absolute, item);
        AddPoint(g, S(20345), third, Place::Absolute, item);
        AddPoint(g, S(20342), picked, Place::Absolute, item);
        if (rel) AddPoint(g, S(20368), picked, Place::Relative, item);
        AddValue(g, S(20293), e.d[1]);
        AddDifference(g, S(20346), third, first);
    } else if (e.kind & 0x40000) {
        AddPoint(g, S(20345), third, Place::Absolute, item);
        AddPoint(g, S(20342), picked, Place::Absolute, item);
        if (rel) AddPoint(g, S(20368), picked, Place::Relative, item);
        AddValue(g, S(20293), e.d[1]);
        AddDifference(g, S(20346), third, first);
    } else if (e.kind & 0x100000) {
        AddPoint(g, S(20342), picked, Place::Absolute, item);
        if (rel) AddPoint(g, S(20368), picked, Place::Relative, item);
    } else {
        AddPoint(g, S(20343), first, Place::Absolute, item);
        AddPoint(g, S(20344), second, Place::Absolute, item);
        AddPoint(g, S(20342), picked, Place::Absolute, item);
        if (rel) AddPoint(g, S(20368), picked, Place::Relative, item);
        AddValue(g, S(20347), e.d[0]);
        AddDifference(g, S(20348), second, first);
    }
    if (!m_bWorkZero || (e.kind & 0x100000)) return;
    if (!(e.kind & 0x40000)) {
        AddPoint(g, S(20494), first, Place::WorkZero, item);
        AddPoint(g, S(20495), second, Place::WorkZero, item);
    }
    if (e.kind & (0x20000 | 0x40000)) AddPoint(g, S(20498), third, Place::WorkZero, item);
    AddPoint(g, S(20496), picked, Place::WorkZero, item);
    if (rel) AddPoint(g, S(20497), picked, Place::WorkZeroRelative, item);
}

void CPickPaneModel::SetStdPoint(const double point[3]) {
    for (int i = 0; i < 3; ++i)
        m_stdPoint[i] = point[i];
    m_kernel.SetStdPoint(m_stdPoint);
}

void CPickPaneModel::ShowPick() {
    long flags = 0, n = 0;
    m_kernel.GetPickInfo(flags, n);
    if (n <= 1) {
        Clear();
        ShowReferencePoints();
    }
    m_nPickedKind = 0;
    if (n <= 0) return;
    PickElement e;
    if (!m_kernel.GetPickElm(n - 1, e)) return;
    m_nPickedKind = static_cast<std::uint32_t>(e.kind);
    const long index = n - 1;
    PickRow g = NewGroup(PickGroup::kElement, S(20268) + L" " + std::to_wstring(n), index);
    AddText(g, S(20376), KindName(e.kind));
    const bool rel = m_bRelativePick != 0;
    if (e.kind & 0x2a) {
        AddMoveRows(g, e);
    } else if (e.kind & 0x200) {
        AddText(g, S(1451), S(20124));
        AddPoint(g, S(20343), e.p[1], Place::Absolute, e.item);
        AddPoint(g, S(20344), e.p[2], Place::Absolute, e.item);
        AddPoint(g, S(20342), e.p[0], Place::Absolute, e.item);
        if (rel) AddPoint(g, S(20368), e.p[0], Place::Relative, e.item);
        AddValue(g, S(20123) + S(20091), e.d[0]);
        AddValue(g, S(1105) + L"(" + S(20288) + L")", e.d[2]);
    } else if (e.kind & 0x100) {
        AddText(g, S(1451), (e.kind & 0x200000) ? S(2062) : (e.kind & 0x400000) ? S(2063) : std::wstring());
        AddPoint(g, S(20342) + L"(" + S(1274) + L")", e.p[1], Place::NoDiameter, e.item);
        AddPoint(g, S(20486) + L"(" + S(20485) + L")", e.p[2], Place::NoDiameter, e.item);
        PickRow sub;
        sub.label = S(20342) + L" => " + S(20486);
        const double sign = (e.kind & 0x200000) ? 1.0 : -1.0;
        const double direction[3] = {sign * e.p[4][0], sign * e.p[4][1], sign * e.p[4][2]};
        AddPointRaw(sub, S(20434), direction);
        AddValue(sub, S(20420), e.d[0]);
        g.rows.push_back(sub);
    } else {
        if ((e.kind & 0x84) && m_kernel.WorkItemCount() > 1) AddText(g, S(20327), e.name);
        if (e.kind & 0x84) AddText(g, S(1451), S(20380));
        if (e.kind & 0x40) {
            const std::wstring comp = e.item > 0 ? m_kernel.VmCompName(e.item) : std::wstring();
            AddText(g, S(20327), std::to_wstring(e.item) + L" : " + comp);
        }
        if (e.kind & 0x400) AddText(g, S(20327), e.name);
        AddPoint(g, S(20342), e.p[0], Place::NoDiameter, e.item);
        if (rel) AddPoint(g, S(20368), e.p[0], Place::Relative, e.item);
        if (m_bWorkZero) {
            AddPoint(g, S(20496), e.p[0], Place::WorkZero, e.item);
            if (rel) AddPoint(g, S(20497), e.p[0], Place::WorkZeroRelative, e.item);
        }
    }
    m_groups.push_back(g);
    PickRow detail = NewGroup(PickGroup::kDetail, S(20216) + L" " + std::to_wstring(n), index);
    detail.hidden = true;
    m_groups.push_back(detail);
    PickRow previous = NewGroup(PickGroup::kToPrevious, S(20405) + L" " + std::to_wstring(n), index);
    previous.hidden = true;
    m_groups.push_back(previous);

    PickElement first;
    if ((flags & 0x40000) && n == 2 && m_kernel.GetPickElm(0, first)) {
        PickRow d = NewGroup(PickGroup::kDistance, S(20381), index);
        AddValue(d, S(20349), Distance(first.p[0], e.p[0]));
        AddDifference(d, S(20348), first.p[0], e.p[0]);
        m_groups.push_back(d);
        PickRow dd = NewGroup(PickGroup::kDetailDistance, S(20381) + S(20216), index);
        dd.hidden = true;
        m_groups.push_back(dd);
    }
}

PickRow* CPickPaneModel::FindGroup(long groupId, long pickIndex) {
    for (PickRow& g : m_groups) {
        if (g.groupId != groupId || g.rows.empty()) continue;
        if (pickIndex < 0 || g.rows[0].value == std::to_wstring(pickIndex)) return &g;
    }
    return nullptr;
}

void CPickPaneModel::AddDetailRows(PickRow& g, const PickPaneDetail& t, long pick) {
    if (t.kind & 0x18e) {
        AddText(g, S(20390), std::to_wstring(t.numbers[0]));
        if (!t.marks[0]) {
            AddPoint(g, S(20391), t.p[0], Place::Absolute, 0);
            AddValue(g, S(20234), t.v[1]);
        } else {
            AddValue(g, S(20224), t.v[3]);
            const double pair[2] = {t.v[0], t.v[1]};
            AddText(g, S(20452), FormatPoint(pair, 2, m_kernel.CoordDecimals()));
        }
        AddValue(g, S(20190), t.v[2]);
        if (t.marks[0]) AddValue(g, S(20392), t.v[4]);
    }
    if (t.kind & 0x80) {
        AddPoint(g, S(20343), t.p[6], Place::Absolute, 0);
        AddPoint(g, S(20344), t.p[7], Place::Absolute, 0);
        if (t.marks[2])
            AddPoint(g, S(20418), t.p[1], Place::Absolute, 0);
        else
            AddValue(g, S(20393), t.p[4][2]);
        return;
    }
    if (t.marks[2]) {
        AddValue(g, S(20417), t.v[5]);
        AddPoint(g, S(20418), t.p[1], Place::Absolute, 0);
    }
    if (t.marks[3]) AddPoint(g, S(20342), t.p[2], Place::Absolute, 0);
    const bool holes = (t.numbers[1] & 1) != 0;
    if (holes) {
        AddValue(g, S(20396), t.v[6]);
        AddPoint(g, S(20397), t.p[3], Place::Absolute, 0);
    }
    if (t.numbers[2])
        AddValue(g, S(20076), t.v[7]);
    else
        AddPoint(g, S(20393), t.p[4], Place::Absolute, 0);
    if (holes) {
        long number = 0;
        for (const PickHole& h : m_kernel.GetPickHoles(pick)) {
            wchar_t value[600];
            std::swprintf(value, 600, L"%ls [T%ld : F%.4lf : S%.4lf] %ls", h.text1.c_str(), h.tool, h.feed, h.speed,
                          h.text2.c_str());
            AddText(g, S(20247) + L" " + std::to_wstring(++number), value);
        }
    }
    if (!t.numbers[2]) {
        if (std::fabs(t.v[5]) > 1e-10 && t.marks[1]) {
            AddValue(g, S(20398), t.v[8]);
            if (t.v[8] > 1e-10) AddValue(g, S(20419), 2.0 * t.v[8]);
        } else if (t.marks[4] && !t.marks[2] && !holes && t.v[9] > 1e-10) {
            AddValue(g, S(20394), t.v[9]);
        }
    }
    if (t.marks[5]) AddValue(g, S(20395), t.v[10]);
}

void CPickPaneModel::ShowPickDetails() {
    long flags = 0, n = 0;
    m_kernel.GetPickInfo(flags, n);
    m_kernel.BuildPickDetail();
    std::vector<PickPaneDetail> details(static_cast<std::size_t>(n > 0 ? n : 0));
    std::vector<bool> have(details.size(), false);
    for (long i = 0; i < n; ++i) {
        have[i] = m_kernel.GetPickDetail(i, details[i]);
        PickRow* g = FindGroup(PickGroup::kDetail, i);
        if (!g || g->rows.size() != 1) continue;
        g->hidden = false;
        g->rows[0].hidden = true;
        if (have[i]) AddDetailRows(*g, details[i], i);
        if (g->rows.size() < 2) AddText(*g, S(648), S(40042));
    }
    for (long i = 1; i < n; ++i) {
        if (!have[i] || !have[i - 1]) continue;
        const PickPaneDetail& cur = details[i];
        const PickPaneDetail& prev = details[i - 1];
        if (!(cur.kind & 4) || !(prev.kind & 4)) continue;
        PickRow* g = nullptr;
        if (flags & 0x40000) {
            g = FindGroup(PickGroup::kDetailDistance, -1);
            if (PickRow* three = FindGroup(PickGroup::kDistance, -1)) three->hidden = true;
        } else {
            g = FindGroup(PickGroup::kToPrevious, i);
        }
        if (!g || g->rows.size() != 1) continue;
        g->hidden = false;
        AddValue(*g, S(20349), Distance(prev.p[2], cur.p[2]));
        AddDifference(*g, S(20348), prev.p[2], cur.p[2]);
        const auto refKind = [](const PickPaneDetail& t) { return t.marks[2] ? 2 : (t.numbers[1] & 1) ? 1 : 0; };
        const auto refPoint = [](const PickPaneDetail& t) {
            return t.marks[2] ? t.p[1] : (t.numbers[1] & 1) ? t.p[3] : t.p[2];
        };
        const int a = refKind(cur), b = refKind(prev);
        if (a || b) {
            const int lo = a < b ? a : b, hi = a < b ? b : a;
            const std::uint32_t label = hi == 2 ? (lo == 2 ? 20413 : lo == 1 ? 20412 : 20415)
                                                : (lo == 1 ? 20411 : 20414);
            AddValue(*g, S(label), Distance(refPoint(prev), refPoint(cur)));
            AddDifference(*g, S(20348), refPoint(prev), refPoint(cur));
        }
        if (!cur.numbers[2] && !prev.numbers[2])
            AddValue(*g, S(20416), m_kernel.AngleVec1Vec2(prev.p[5], cur.p[5]));
    }
}
