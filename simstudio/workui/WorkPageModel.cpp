/*
 * Holds the stock's source, shape, placement and panel values between the set-up record and the
 * page's windows. LoadItem fills the fields, InitPage shows them, the handlers change them and
 * StoreItem writes them back. The precision and density panels are the exception: their current
 * values live in the windows and are fetched only by StoreItem and IsModified, or when a stock
 * file is loaded. Handlers that alter the previewed work set m_bModified and then call
 * SendItemChanged. UpdateSource and EnableControls read the source radio from the view, so the
 * radio must be set before they run.
 */
#include "simstudio/workui/WorkPageModel.h"
#include "simstudio/workui/PackHead.h"

#include "nckernel/GuiPackParams.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {
std::unique_ptr<tagGUIPackParams> ClearedPack() {
    return std::make_unique<tagGUIPackParams>();
}

// The whole part; beyond the 32-bit range it stays at the range's end (converting such a value, or
// NaN, to an integer is undefined), NaN shows 0.
std::wstring IntegerText(double v) {
    // Examples: 12.9 gives "12", -0.5 gives "0" and 3e9 gives "2147483647". NaN needs its own test
    // because clamp would pass it through to the cast.
    if (std::isnan(v)) return L"0";
    return std::to_wstring(static_cast<long>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)));
}

void SetPackPath(tagGUIPackParams& pack, int k, const std::wstring& path) {
    // The whole field is cleared first, so nothing of a longer earlier path remains behind the new
    // one.
    std::fill(std::begin(pack.szPath[k]), std::end(pack.szPath[k]), u'\0');
    platform::PutUtf16(pack.szPath[k], kWjPathChars + 1, path);
}

std::wstring PackPath(const tagGUIPackParams& pack, int k) {
    return platform::GetUtf16(pack.szPath[k]);
}
} // namespace

WorkPageModel::WorkPageModel(SetWrkJigCalls& kernel, WorkPageView& view, std::uint32_t productMode, int decimals)
    : WjPlacementPage(kernel, view, decimals, false), m_view(view), m_mode(productMode) {
    // Precision is tested first and wins when bits of both groups are set; a mode with none of the
    // four bits keeps kNone.
    if (m_mode & (work_mode::kSolid | work_mode::kTirso))
        m_panel = WorkPanelKind::kPrecision;
    else if (m_mode & (work_mode::kKiv | work_mode::kVorn))
        m_panel = WorkPanelKind::kDensity;
}

// Turn mode shows the chucking regardless of the diameter flag; tool and kiv modes need that flag
// as well.
bool WorkPageModel::ShowsChucking() const {
    return ((m_mode & (work_mode::kTool | work_mode::kKiv)) && m_bDiameterMode) || (m_mode & work_mode::kTurn);
}

bool WorkPageModel::ShowsRotation() const {
    const std::uint32_t allowed = work_mode::kTool | work_mode::kKiv | work_mode::kVorn;
    // A single mode bit outside the allowed three hides the rotation. A mode of 0 passes the mask
    // test, leaving the diameter flag to decide.
    return (m_mode & ~allowed) == 0 && !m_bDiameterMode;
}

int WorkPageModel::FitCommand() const {
    return m_bDiameterMode ? work_page_cmd::kFitCylinder : work_page_cmd::kFitBox;
}

bool WorkPageModel::IsCylinderKind() const {
    return m_nShapeKind == wj_shape::kCylinder || m_nShapeKind == wj_shape::kCylinderX ||
           m_nShapeKind == wj_shape::kCylinderY;
}

// Expects LoadItem to have run: the AtLoad values shown here are -1 until then, and the undo list
// takes the loaded placement as its first state.
void WorkPageModel::InitPage() {
    m_view.SetColour(m_color);
    m_view.SetAxisSelection(2);
    m_bAxisChoice = ((m_mode & work_mode::kKiv) && !m_bDiameterMode) || (m_mode & work_mode::kTirso) ? 1 : 0;
    m_undo.Start(m_pos, m_rot);
    RefreshPlacementEdits(true);
    if (m_panel == WorkPanelKind::kPrecision)
        m_view.SetPrecisionTexts(WjLengthText(m_dPrecisionAtLoad, m_decimals), IntegerText(m_dBufferAtLoad));
    else if (m_panel == WorkPanelKind::kDensity)
        m_view.SetSliderPos(m_nFinenessAtLoad);
    // Radio and path go to the view before UpdateSource, which reads both back from there.
    m_view.SetSourceRadio(m_bFromFile != 0);
    if (m_bFromFile) m_view.SetStockFileText(m_strStockFile);
    UpdateSource();
}

void WorkPageModel::UpdateSource() {
    if (!m_view.FileRadioChecked()) {
        if (m_bAxisChoice) {
            // Axis selections are 0 for X, 1 for Y and 2 for the plain cylinder. A shape that is
            // no cylinder leaves the selection as it was.
            if (m_nShapeKind == wj_shape::kCylinder) m_view.SetAxisSelection(2);
            else if (m_nShapeKind == wj_shape::kCylinderX) m_view.SetAxisSelection(0);
            else if (m_nShapeKind == wj_shape::kCylinderY) m_view.SetAxisSelection(1);
        }
        m_bFromFile = 0;
    } else {
        // The load result does not decide the source: with an empty path the page still counts as
        // taking its stock from a file, with a zero box.
        LoadStockFileInfo(m_view.StockFileText());
        m_bFromFile = 1;
    }
    EnableControls();
}

std::optional<std::pair<double, double>> WorkPageModel::ReadPanel() const {
    const auto texts = m_view.PrecisionTexts();
    if (!texts) return std::nullopt;
    return std::make_pair(WjTextToDouble(texts->first), WjTextToDouble(texts->second));
}

long WorkPageModel::LoadStockFileInfo(const std::wstring& path) {
    // The box is zeroed before any check, so an empty, overlong or failing path cannot leave the
    // previous file's box behind. The result is 0 on success, -1 for a path turned down here, or
    // else the kernel's own code; an empty path is the one failure without a message.
    m_boxMin = {0, 0, 0};
    m_boxMax = {0, 0, 0};
    if (path.empty()) return -1;
    // Cut to the record's units, the path would name another stock file.
    if (platform::Utf16Length(path) > static_cast<std::size_t>(kWjPathChars)) {
        m_view.ShowMessageDialog();
        return -1;
    }
    auto pack = ClearedPack();
    const long result = m_kernel.guiLoadModelInfo(path.c_str(), pack.get());
    if (result != 0) {
        m_view.ShowMessageDialog();
        return result;
    }
    // The first three extended doubles are the minimum corner and the next three the maximum. The
    // class's own SetReferenceBox is called so that the density panel gets the box too.
    const WjPoint min{pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]};
    const WjPoint max{pack->dValueEx[3], pack->dValueEx[4], pack->dValueEx[5]};
    SetReferenceBox(&min, &max);
    if (m_panel == WorkPanelKind::kPrecision && m_view.PageWindowExists()) {
        const auto panel = ReadPanel();
        const double buffer = panel ? panel->second : 0;
        // The kernel leaves these slots empty: a zero precision would only blank the panel.
        const double precision = pack->dValue[0] > 0 ? pack->dValue[0] : (panel ? panel->first : m_dPrecision);
        // The buffer can only grow here: with 5 in the panel, a file value of 3 keeps 5 and a file
        // value of 8 gives 8. A panel that does not read counts as 0.
        const double newBuffer = pack->dValue[1] > buffer ? pack->dValue[1] : buffer;
        m_view.SetPrecisionTexts(WjLengthText(precision, m_decimals), IntegerText(newBuffer));
    } else if (m_panel == WorkPanelKind::kDensity && m_view.PageWindowExists()) {
        m_view.SetSliderPos(PackIntSlot(*pack, 0));
    }
    return 0;
}

// Works out the whole control state anew on each call, from the mode, the radio and the shape
// kind, and hands it over in one step. Call it after any change to one of these.
void WorkPageModel::EnableControls() {
    WorkPageControls c;
    c.fileRadio = (m_mode & work_mode::kTool) == 0;
    c.colourEnabled = (m_mode & work_mode::kTool) != 0;
    c.colourShown = c.colourEnabled;
    c.panelEdits = m_panel == WorkPanelKind::kPrecision;
    c.machineDisplay = m_bMachineModel != 0;
    c.machineDisplayShown = (m_mode & work_mode::kTirso) != 0;
    const bool shape = !m_view.FileRadioChecked();
    c.shapeButton = shape;
    c.fileEdit = !shape;
    c.fileButton = !shape;
    c.slider = shape && m_panel == WorkPanelKind::kDensity;
    // The axis combo needs all three: a mode that offers the choice, a shape as the source, and a
    // cylinder as that shape.
    c.axisShown = m_bAxisChoice && shape && IsCylinderKind();
    m_view.ApplyControls(c);
}

void WorkPageModel::OnSourceRadio() {
    const bool file = m_view.FileRadioChecked();
    // This has to be compared before UpdateSource, which overwrites m_bFromFile with the radio's
    // new state. Clicking the radio that is already active reports a change but does not mark the
    // page modified.
    if (file != (m_bFromFile != 0)) m_bModified = 1;
    UpdateSource();
    m_view.SendItemChanged(1, 1);
}

// The return value depends on the path taken: a successful fit gives 0, while any other command
// returns EditShape's dialog result, where 1 means confirmed.
long WorkPageModel::OnShapeButton(int command) {
    long kind = 0;
    if (command == work_page_cmd::kFitBox)
        kind = wj_shape::kBox;
    else if (command == work_page_cmd::kFitCylinder)
        kind = wj_shape::kCylinder;
    else
        return EditShape();
    auto pack = ClearedPack();
    pack->lValue[0] = 1;
    PackIntSlot(*pack, 0) = static_cast<int32_t>(kind);
    const long result = m_kernel.guiAutoCalcWorkSize(pack.get());
    // A failed fit leaves shape, position and modified flag as they were.
    if (result != 0) return result;
    // The pack works both ways: slot 0 carries the wanted kind in and the resulting kind out, with
    // the 13 shape parameters and the new position beside it.
    m_nShapeKind = PackIntSlot(*pack, 0);
    for (int i = 0; i < 13; ++i)
        m_dShapeParam[static_cast<std::size_t>(i)] = pack->dValue[i];
    m_pos = {pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]};
    RefreshPlacementEdits(false);
    EnableControls();
    m_bModified = 1;
    m_view.SendItemChanged(1, 1);
    return 0;
}

long WorkPageModel::EditShape() {
    auto pack = ClearedPack();
    pack->lValue[0] = 1;
    // The shape choice is given the plain cylinder for X and Y cylinders; the axis is put back
    // from the combo after confirmation.
    const bool axisKind = m_nShapeKind == wj_shape::kCylinderX || m_nShapeKind == wj_shape::kCylinderY;
    PackIntSlot(*pack, 0) = axisKind ? static_cast<int32_t>(wj_shape::kCylinder) : m_nShapeKind;
    pack->lValue[pack_head::kPaths] = 1;
    SetPackPath(*pack, 0, m_strShapeFile);
    pack->lValue[pack_head::kDoubles] = 13;
    for (int i = 0; i < 13; ++i)
        pack->dValue[i] = m_dShapeParam[static_cast<std::size_t>(i)];
    const long result = m_view.RunShapeChoice(*pack, m_bDiameterMode != 0);
    // Only 1 takes the pack over. On any other result the fields are untouched, whatever was
    // edited in the pack.
    if (result != 1) return result;
    m_nShapeKind = PackIntSlot(*pack, 0);
    m_strShapeFile = PackPath(*pack, 0);
    for (int i = 0; i < 13; ++i)
        m_dShapeParam[static_cast<std::size_t>(i)] = pack->dValue[i];
    // Example: a kCylinderY stock is edited as kCylinder, and with the combo at 1 it becomes
    // kCylinderY again. Without the axis choice the kind stays the plain cylinder.
    if (m_nShapeKind == wj_shape::kCylinder && m_bAxisChoice) {
        const int axis = m_view.AxisSelection();
        if (axis == 0) m_nShapeKind = wj_shape::kCylinderX;
        else if (axis == 1) m_nShapeKind = wj_shape::kCylinderY;
    }
    m_bModified = 1;
    EnableControls();
    m_view.SendItemChanged(1, 1);
    return result;
}

long WorkPageModel::BrowseStockFile() {
    std::wstring start = m_view.StockFileText();
    // Cutting is harmless here because the text is only the dialog's starting point; the chosen
    // path is length-checked in LoadStockFileInfo.
    if (start.size() > kWjPathChars) start.resize(kWjPathChars);
    const auto path = m_view.ChooseStockFile(start);
    if (!path) return 2;
    // The edit and m_strStockFile take the path only after it loaded, so a failing choice keeps
    // the former name. The result is 1 either way; 2 means that the dialog was cancelled.
    if (LoadStockFileInfo(*path) == 0) {
        m_view.SetStockFileText(*path);
        m_strStockFile = *path;
        if (m_kernel.guiCheckRvlStock(path->c_str()) < 0) m_view.ShowMessageDialog();
        m_bModified = 1;
        m_view.SendItemChanged(1, 1);
    }
    return 1;
}

void WorkPageModel::OnAxisChange() {
    if (!IsCylinderKind()) return;
    const int axis = m_view.AxisSelection();
    m_nShapeKind = axis == 0 ? wj_shape::kCylinderX : axis == 1 ? wj_shape::kCylinderY : wj_shape::kCylinder;
    m_bModified = 1;
    m_view.SendItemChanged(1, 1);
}

void WorkPageModel::OnChuckingChange(std::int32_t chucking) {
    // The preview does not show the chucking; the chucks read it when their page is shown.
    if (chucking == m_nChucking) return;
    m_nChucking = chucking;
    m_bModified = 1;
}

long WorkPageModel::OnEditCommitted(int id) {
    OnPlacementCommitted(id);
    return 0;
}

void WorkPageModel::OnColourChanged(std::uint32_t colour) {
    m_color = colour;
    m_bModified = 1;
    m_view.SendItemChanged(1, 0);
}

long WorkPageModel::OnMachineModelDisplay() {
    // The dialog works on copies, so cancelling leaves every field as it was.
    VmWorkDisplay values{m_bVmStl, m_strVmStlFile, m_vmOffset, m_color};
    if (!m_view.RunMachineModelDisplay(values)) return 0;
    m_bVmStl = values.useFile;
    m_strVmStlFile = values.stlPath;
    m_vmOffset = values.offset;
    m_color = values.colour;
    // The colour is shared with the page's own colour control, which therefore has to follow.
    m_view.SetColour(m_color);
    m_bModified = 1;
    m_view.SendItemChanged(1, 1);
    return 1;
}

long WorkPageModel::LoadItem(const tagWrkJigInterface& record, bool undo) {
    CWrkJigChuckDlg::LoadItem(record, undo);
    // The comparison values are taken while they still hold the negative start value, normally at
    // the first load. Later loads, undo included, keep them, so IsModified goes on comparing with
    // the state the page opened with.
    if (m_dPrecisionAtLoad < 0) {
        m_dPrecisionAtLoad = m_dPrecision;
        m_dBufferAtLoad = m_dBufferSize;
        m_nFinenessAtLoad = m_nFineness;
    }
    // Without windows only the fields are filled; InitPage shows them later.
    if (m_view.PageWindowExists()) {
        m_view.SetColour(m_color);
        m_view.SetSourceRadio(m_bFromFile != 0);
        if (m_bFromFile) m_view.SetStockFileText(m_strStockFile);
        RefreshPlacementEdits(true);
        UpdateSource();
    }
    return 0;
}

long WorkPageModel::StoreItem(tagWrkJigInterface& record) {
    // The panel values are fetched before the base class writes the record, or the record would
    // get the old ones. Texts that do not read, or a page without windows, leave the fields at
    // their last values.
    if (m_view.PageWindowExists()) {
        if (m_panel == WorkPanelKind::kPrecision) {
            if (const auto panel = ReadPanel()) {
                m_dPrecision = panel->first;
                m_dBufferSize = panel->second;
            }
        } else if (m_panel == WorkPanelKind::kDensity) {
            m_nFineness = static_cast<std::int32_t>(m_view.SliderPos());
        }
    }
    return CWrkJigChuckDlg::StoreItem(record);
}

long WorkPageModel::SetReferenceBox(const WjPoint* min, const WjPoint* max) {
    const long result = CWrkJigChuckDlg::SetReferenceBox(min, max);
    if (m_panel == WorkPanelKind::kDensity && m_view.PageWindowExists()) m_view.SetDensityBox(min, max);
    return result;
}

// More than a query: a difference found in the panel is written to m_bModified. The flag then
// stays set, even if the user puts the old value back.
long WorkPageModel::IsModified() {
    if (!m_view.PageWindowExists()) return m_bModified;
    if (m_panel == WorkPanelKind::kPrecision) {
        const auto panel = ReadPanel();
        // Texts that do not read compare as 0, so clearing a precision that was 0.5 at load counts
        // as a change.
        const double precision = panel ? panel->first : 0;
        const double buffer = panel ? panel->second : 0;
        if ((std::fabs(precision - m_dPrecisionAtLoad) > kWjPlacementTolerance ||
             std::fabs(buffer - m_dBufferAtLoad) > kWjPlacementTolerance) &&
            !m_bModified) {
            m_bModified = 1;
            return 1;
        }
    } else if (m_panel == WorkPanelKind::kDensity) {
        if (m_view.SliderPos() != m_nFinenessAtLoad) m_bModified = 1;
    }
    return m_bModified;
}
