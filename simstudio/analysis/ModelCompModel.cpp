/*
 * Runs a model comparison dialog in two variants chosen by m_solid: one checks the tolerances
 * against limits and can build a work model, the other has a reference point. Init fills the
 * controls from the kernel; after that the path, tolerances and reference point live in the text
 * fields and are read from there when needed. Start sends them and starts the job, JobStartStop
 * locks and unlocks the dialog around it, and JobFinished either takes over a built model or saves
 * the comparison and ends the dialog.
 */
#include "simstudio/analysis/ModelCompModel.h"

#include "common/QxFormat.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <cstdio>
#include <cstring>
#include <memory>

using namespace model_comp_st;

namespace {

constexpr int kTimerId = 1;

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// The clearing matters: a field that a caller does not set reaches the kernel as 0, and the design
// packs rely on this for the parts they leave out.
std::unique_ptr<tagGUIPackParams> Cleared() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

// The slot's units before its end: a longer path cut to them would name another file.
bool FitsPathSlot(const std::wstring& path) {
    return platform::Utf16Length(path) <= 259;
}

void CopyPath(char16_t* to, const std::wstring& path) {
    platform::PutUtf16(to, 260, path);
}

// The dot is searched only behind the last slash, so dots in folder names do no harm:
// "a.b/part.v2.stl" gives "part.v2". A name without a dot is returned whole.
std::wstring Stem(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

} // namespace

ModelCompModel::ModelCompModel(ModelCompCalls& kernel, ModelCompView& view, bool solid, int decimals)
    : m_kernel(kernel), m_view(view), m_solid(solid), m_decimals(decimals) {}

std::wstring ModelCompModel::Fixed(double v, int decimals) const {
    return ModelCompNumberText(v, decimals);
}

void ModelCompModel::Init() {
    m_view.ShowProgress(false);
    if (!m_solid) m_view.ShowControl(kBuild, false);
    auto pack = Cleared();
    m_kernel.guiGetModelComp(pack.get());
    m_view.SetText(kPath, platform::GetUtf16(pack->szPath[0]));
    const bool locked = pack->bFlag[2] == 1;
    if (m_solid) {
        if (locked) {
            // A locked dialog shows the pair from slots 8 and 9, an open one the pair from slots 3
            // and 0.
            m_view.SetText(kTol1, Fixed(pack->dValue[8], 3));
            m_view.SetText(kTol2, Fixed(pack->dValue[9], 3));
            m_view.SetReadOnly(kTol1, true);
            m_view.SetReadOnly(kTol2, true);
            for (int id : {kBrowse, kBuild, kOk})
                m_view.EnableControl(id, false);
        } else {
            m_view.SetText(kTol1, Fixed(pack->dValue[3], 3));
            m_view.SetText(kTol2, Fixed(pack->dValue[0], 3));
        }
        // Kept for Start, which refuses tolerances above them.
        m_limit1 = pack->dValue[6];
        m_limit2 = pack->dValue[7];
        const std::wstring format = Res(kLimitFormat);
        wchar_t text[256];
        const int ids[2] = {kLimit1, kLimit2};
        const double limits[2] = {m_limit1, m_limit2};
        // A negative return means the text could not be formatted; the label then keeps what it
        // had.
        for (int i = 0; i < 2; ++i)
            if (FormatWideString(text, 256, format.c_str(), limits[i]) >= 0) m_view.SetText(ids[i], text);
        for (int id : kRefLabels)
            m_view.ShowControl(id, false);
        for (int id : kRefPoint)
            m_view.ShowControl(id, false);
        m_view.ShowControl(kRefPick, false);
        // The rest concerns the reference point, which this variant has hidden, so no design pack
        // is sent from Init here.
        return;
    }
    m_view.SetText(kTol1, Fixed(pack->dValue[3], 2));
    m_view.SetText(kTol2, Fixed(pack->dValue[0], 2));
    if (locked) {
        m_view.EnableControl(kBrowse, false);
        m_view.EnableControl(kOk, false);
        m_view.SetReadOnly(kTol1, true);
        m_view.SetReadOnly(kTol2, true);
    }
    m_view.ShowControl(kLimit1, false);
    m_view.ShowControl(kLimit2, false);
    for (int i = 0; i < 3; ++i)
        m_view.SetText(kRefPoint[i], ModelCompNumberText(pack->dValueEx[18 + i], m_decimals));
    // Only the third coordinate can be typed, in line with ReferencePicked, which sets the first
    // two to 0.
    m_view.SetReadOnly(kRefPoint[0], true);
    m_view.SetReadOnly(kRefPoint[1], true);
    // The kernel is told the shown state again.
    SendReference(true);
    m_view.RedrawViews();
}

// Takes the point from the text fields, so they must be up to date before the call. The path
// travels only if asked for, not empty and short enough; otherwise the pack carries the point
// alone.
long ModelCompModel::SendReference(bool withPath) {
    auto pack = Cleared();
    const std::wstring path = m_view.GetText(kPath);
    if (withPath && !path.empty() && FitsPathSlot(path)) {
        pack->lValue[4] = 1;
        CopyPath(pack->szPath[0], path);
    }
    pack->lValue[6] = 1;
    for (int i = 0; i < 3; ++i)
        pack->dValueEx[18 + i] = ModelCompTextToDouble(m_view.GetText(kRefPoint[i]));
    return m_kernel.guiSetDesignModelComp(pack.get());
}

void ModelCompModel::Browse() {
    const std::wstring current = m_view.GetText(kPath);
    if (m_solid) {
        const auto chosen = m_view.ChooseFile(4, true, current, false);
        if (!chosen) return;
        auto pack = Cleared();
        // In this variant the chosen file is only loaded for its information, and the path is
        // shown if that succeeds. The design itself is sent by Start.
        if (!FitsPathSlot(*chosen) || m_kernel.guiLoadModelInfo(chosen->c_str(), pack.get()) != 0) {
            m_view.ShowMessageDialog();
            return;
        }
        m_view.SetText(kPath, *chosen);
        return;
    }
    const auto chosen = m_view.ChooseFile(12, true, current, true);
    if (!chosen) return;
    if (!FitsPathSlot(*chosen)) {
        m_view.ShowMessageDialog();
        return;
    }
    // This variant sends the design at once instead, so the views can show it before a comparison
    // starts.
    m_view.SetText(kPath, *chosen);
    auto pack = Cleared();
    pack->lValue[4] = 1;
    CopyPath(pack->szPath[0], *chosen);
    m_kernel.guiSetDesignModelComp(pack.get());
    m_view.RedrawViews();
}

bool ModelCompModel::Start() {
    const std::wstring path = m_view.GetText(kPath);
    const double tol1 = ModelCompTextToDouble(m_view.GetText(kTol1));
    const double tol2 = ModelCompTextToDouble(m_view.GetText(kTol2));
    // The limits count only for the solid variant, and a tolerance equal to its limit passes: with
    // a limit of 0.5, 0.5 is accepted and 0.6 refused.
    if (path.empty() || !FitsPathSlot(path) || (m_solid && (tol1 > m_limit1 || tol2 > m_limit2))) {
        m_view.MessageBox(Res(kInvalidInput), ModelCompBoxIcon::kError);
        return false;
    }
    if (m_solid) {
        auto design = Cleared();
        design->lValue[4] = 1;
        CopyPath(design->szPath[0], path);
        m_kernel.guiSetDesignModelComp(design.get());
    }
    auto pack = Cleared();
    // The order is crossed: the first field belongs to slot 3 and the second to slot 0, as Init
    // reads them. Changing one side alone would swap the tolerances.
    pack->dValue[0] = tol2;
    pack->dValue[3] = tol1;
    m_kernel.guiSetTolModelComp(pack.get());
    return m_view.StartComparison();
}

// Asks for the source and then for the output, proposing the source's name without folder and
// extension. Cancelling either choice starts nothing.
void ModelCompModel::BuildWorkModel() {
    if (!m_solid) return;
    const auto source = m_view.ChooseFile(8, true, std::wstring(), false);
    if (!source) return;
    const auto output = m_view.ChooseFile(4, false, Stem(*source), false);
    if (!output) return;
    // Remembered because JobFinished gets no path and puts this one into the path field.
    m_lastWorkModel = *output;
    m_view.StartWorkModel(*source, *output);
}

void ModelCompModel::JobStartStop(bool started) {
    const int ids[] = {kBrowse, kBuild, kTol1, kTol2, kOk, kCancel};
    if (started) {
        auto pack = Cleared();
        // Slot 0 tells the kernel which job's progress is set up: 2 for building a work model, 1
        // for a comparison. The job word must therefore already be set when this is called.
        PackIntSlot(*pack, 0) = (m_view.RunningJobWord() & kWorkModelJob) ? 2 : 1;
        m_kernel.guiInitProgressWJ(pack.get());
        m_view.SetProgressStep(5);
        m_view.SetProgress(0);
        m_view.ShowProgress(true);
        // Every 200 ms Timer moves the bar by the step of 5 set above, so it keeps moving between
        // two reports of JobProgress.
        m_view.StartTimer(kTimerId, 200);
        for (int id : ids)
            m_view.EnableControl(id, false);
        m_view.EnableCloseCommand(false);
        // While this is set, Cancel does nothing.
        m_running = 1;
        return;
    }
    for (int id : ids)
        m_view.EnableControl(id, true);
    m_view.EnableCloseCommand(true);
    m_running = 0;
    m_view.StopTimer(kTimerId);
    m_view.ShowProgress(false);
    m_view.SetProgress(0);
}

void ModelCompModel::JobProgress(int percent) {
    m_view.SetProgress(percent);
}

void ModelCompModel::Timer(int id) {
    if (id == kTimerId) m_view.StepProgress();
}

void ModelCompModel::JobFinished(std::uint32_t word, long result) {
    // A negative result or 1 leaves the dialog open with its fields unchanged, and nothing is
    // saved.
    if (result < 0 || result == 1) return;
    m_view.RefreshMessagePane();
    if (word & kWorkModelJob) {
        // The dialog stays open here: the new model becomes the path, ready to be compared by
        // Start.
        m_view.SetText(kPath, m_lastWorkModel);
        return;
    }
    if (auto chosen = m_view.ChooseFile(15, false, std::wstring(), true)) {
        std::wstring path = *chosen;
        // An add-in may save under another path; that one is then used both for saving and for
        // opening the file again.
        if (const auto byAddIn = m_view.SaveByAddIn(path)) path = *byAddIn;
        const long saved = m_view.BatchMode() ? m_kernel.guiFileSaveWrkForBatch(0, 0, path.c_str())
                                              : m_kernel.guiFileSaveWrk(0, -1, path.c_str());
        // The file is opened again only if saving returned 0; a failure of either step shows the
        // kernel's messages. The dialog ends with OK in each case, also when no file was chosen.
        if (saved == 0 && m_kernel.guiFileOpenWrk(0, path.c_str()) == 0)
            m_view.RefreshWorkFileEntry();
        else
            m_view.ShowMessageDialog();
    }
    m_kernel.guiTermModelComp();
    m_view.RedrawViews();
    m_view.EndDialog(true);
}

// Only the height of the picked point is used: a pick at (12, 7, 3.5) gives the reference (0, 0,
// 3.5). The fields are written first because SendReference reads them.
void ModelCompModel::ReferencePicked(const std::optional<ModelCompPoint>& point) {
    if (m_solid || !point) return;
    m_view.SetText(kRefPoint[0], ModelCompNumberText(0, m_decimals));
    m_view.SetText(kRefPoint[1], ModelCompNumberText(0, m_decimals));
    m_view.SetText(kRefPoint[2], ModelCompNumberText(point->z, m_decimals));
    SendReference(false);
    m_view.RedrawViews();
}

// Reacts to the reference fields only; the tolerances are read when Start runs.
void ModelCompModel::ValueCommitted(int id) {
    if (m_solid || (id != kRefPoint[0] && id != kRefPoint[1] && id != kRefPoint[2])) return;
    SendReference(false);
    m_view.RedrawViews();
}

void ModelCompModel::Cancel() {
    if (!m_running) m_view.EndDialog(false);
}

void ModelCompModel::Destroyed() {
    m_kernel.guiTermModelComp();
    m_view.RedrawViews();
}
