/*
 * Holds the state and logic of the turning tool dialog, apart from the toolkit, which it reaches
 * through a view. LoadFromPack copies packed tool data into members, Init then fills the controls
 * from them, and from there on the controls are the source: each preview update reads them back
 * and hands the tool to the kernel in two packs, members first and shape second. The change
 * handlers end in such an update and a redraw. StoreTool refreshes the preview tool, checks number
 * and bite, then writes a library entry or a tool list item. Loading has to precede Init, and
 * Close ends the preview once.
 */
#include "simstudio/tooldlg/ToolTurnModel.h"

#include "cutsolid/sltypes.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolCutPages.h"
#include "simstudio/tooldlg/ToolKindTables.h"
#include "simstudio/tooldlg/ToolListPickers.h"
#include "simstudio/tooldlg/ToolLoadPages.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace turn_id;

namespace {

constexpr std::uint32_t kCaption = 532;
constexpr std::uint32_t kStoredText = 40003, kExistsText = 40002;
constexpr std::uint32_t kLibraryRange = 20632, kNumberRange = 40031, kAngleRange = 20655;
constexpr std::uint32_t kReportTab = 20005, kCutTab = 20006, kLoadTab = 20260, kOptimisationText = 20061;
constexpr std::uint32_t kLeftText = 20056, kRightText = 20055, kCentreText = 20057;
constexpr long kToolItem = 3, kToolLibrary = 1, kLibraryColours = 135;
constexpr long kMaxLibraryNumber = 9999, kMaxToolNumber = 99999999;
constexpr int kNameChars = 15, kNumberChars = 8, kStoredNameChars = 128;
// The preview mask has no comment bit (0x4); kStoreMembersAttstd is the same mask with that bit
// added. The plain kStoreMembers also lacks 0x400 and 0x4000000, so attachment and position are
// not sent.
constexpr unsigned long kPreviewMembers = 0x0403E40A, kMillTurnFlag = 0x80000000;
constexpr unsigned long kStoreMembers = 0x3E00E, kStoreMembersAttstd = 0x0403E40E;
constexpr unsigned long kShapeFlag = 0x10;
constexpr int kShapeParam18 = 18;
constexpr double kTiny = 1e-10;

int HandText(int hand) {
    return hand == 0 ? kLeftText : hand == 1 ? kRightText : kCentreText;
}

} // namespace

// Maps kind, edge shape and hand to an image index. Only 80000 to 80004 look beyond the kind:
// 80000 with 'Q' and hand 2 gives 3, with hand 0 or 1 it gives 0. An unknown kind gives -1.
int ShapeImageIndex(long kind, std::uint32_t shape, int hand) {
    const bool centre = hand == 2;
    switch (kind) {
    case 80000:
        if (shape == 'Q') return centre ? 3 : 0;
        return centre ? 2 : 1;
    case 80001: return centre ? 5 : 4;
    case 80002: return centre ? 7 : 6;
    case 80003: return centre ? 9 : 8;
    case 80004: return shape == 'Q' ? 11 : 10;
    case 80005: return 12;
    case 80006: return 13;
    case 80007: return 14;
    case 80008: return 15;
    case 80009: return 16;
    case 80011: return 17;
    case 80111: return 18;
    default: return -1;
    }
}

// Packs the Y side into the sign of the angle: 90 on the -Y side becomes -90. Zero has no sign, so
// on that side it is written as -360, and -360 turns back into 0 on the +Y side. Applying it again
// with the same side changes nothing, which lets FillMemberPack run it at each update.
int NormaliseSettingAngle(int angle, int negativeY) {
    if (negativeY == 1) {
        if (angle == 0) return -360;
        return angle > 0 ? -angle : angle;
    }
    if (angle == -360) return 0;
    return angle < 0 ? -angle : angle;
}

// env.kernel is dereferenced here, so it must not be null. The callbacks in env may be empty; they
// are tested before use.
ToolTurnModel::ToolTurnModel(const ToolMillEnv& env, ToolTurnCalls& turnKernel, ToolTurnView& view, long channel,
                             int newTool, int library, Switches switches)
    : m_env(env), m_kernel(*env.kernel), m_turn(turnKernel), m_view(view), m_channel(channel), m_newTool(newTool),
      m_library(static_cast<int16_t>(library)), m_switches(switches),
      m_pageData(std::make_unique<tagGUIPackParams>()) {
    m_pageData->bFlag[5] = 1;
}

ToolTurnModel::~ToolTurnModel() = default;

// Without a callback the answer is true, so the dialog closes after a successful store.
bool ToolTurnModel::ToolNotContOn() const {
    return !m_env.toolNotCont || m_env.toolNotCont() == 1;
}

void ToolTurnModel::ShowMessages() {
    if (m_env.showMessages) m_env.showMessages();
}

std::wstring ToolTurnModel::Caption() const {
    return ToolString(kCaption);
}

// A field index outside the range gives parameter 0 instead of reading past the array.
int ToolTurnModel::FieldParam(int field) const {
    return field >= 0 && field < kFields ? m_fieldParam[field] : 0;
}

bool ToolTurnModel::FieldShown(int field) const {
    return field >= 0 && field < kFields && m_fieldShown[field] != 0;
}

// ---------------------------------------------------------------- loading

void ToolTurnModel::LoadFromPack(unsigned long mask, const tagGUIPackParams& pack, const double* points) {
    // Only groups named in the mask are touched. A launcher can therefore load one dialog from
    // several packs in turn, as OpenTurningTool does with general data, edge values and shape.
    if (mask & 0x1) {
        m_number = PackIntSlot(pack, 1);
        // The number -2 marks a tool known by name. Its stored text starts with two prefix
        // characters, which are dropped: "T$AB" gives "AB", and a text of two characters or fewer
        // gives an empty name. StoreTool puts the prefix back.
        if (m_number == -2) {
            const std::wstring stored = MillPackText(pack, 0);
            m_name = stored.size() > 2 ? stored.substr(2) : std::wstring();
            m_named = 1;
        }
    }
    if (mask & 0x2) m_kind = PackIntSlot(pack, 2);
    if (mask & 0x8000) m_shape = static_cast<std::uint32_t>(PackIntSlot(pack, 13));
    if (mask & 0x10000) m_hand = PackIntSlot(pack, 14);
    if (mask & 0x4) m_comment = MillPackText(pack, 1);
    if (mask & 0x8) m_colour = PackIntSlot(pack, 3);
    if (mask & 0x2000) m_nose = PackIntSlot(pack, 12);
    // The cast drops any fraction. The sign is kept on purpose, as Init reads the Y side from it.
    if (mask & 0x4000) m_settingAngle = static_cast<int>(pack.dValue[25]);
    if (mask & 0x80000000UL) {
        m_millTurn = m_turn.guiGetMcLatheOnOff() != 0;
        if (m_millTurn) m_millTurnAngle = pack.dValue[52];
    }
    if (mask & 0x20000)
        for (int k = 0; k < 3; ++k)
            m_edge[k] = pack.dValue[26 + k];
    if (m_switches.attstd && (mask & 0x4000000)) {
        m_positionOn = pack.bFlag[6];
        for (int k = 0; k < 3; ++k)
            m_position[k] = pack.dValueEx[k];
    }
    // Slot 8 holds the attachment number plus one, so that 0 can mean none: a stored 3 is shown as
    // 2, and a stored 1 as attachment 0.
    if (m_switches.attstd && (mask & 0x400) && PackIntSlot(pack, 8) > 0) {
        m_attachmentOn = 1;
        m_attachmentNumber = PackIntSlot(pack, 8) - 1;
    }
    if (mask & 0x10) {
        for (int k = 0; k < 10; ++k)
            m_slot[k] = pack.dValue[k];
        m_outlineFromDxf = PackIntSlot(pack, 6);
        if (points != nullptr) {
            // Slot 5 holds the index of the one marked point. Points come as triples, so point 2
            // is read from elements 6, 7 and 8.
            const long marked = PackIntSlot(pack, 5);
            for (int k = 0; k < kTurnOutlinePoints; ++k)
                m_outline[k] = {static_cast<int16_t>(k == marked ? 1 : 0), points[3 * k], points[3 * k + 1],
                                points[3 * k + 2]};
            // Keeps Init from replacing the loaded outline with its default one.
            m_outlineMade = true;
        }
    }
    // The remaining groups belong to the tab pages, which do not exist yet. Their values wait in
    // m_pageData until Init creates the pages and passes them on.
    tagGUIPackParams& data = *m_pageData;
    if (mask & 0x20) {
        for (int i = 32; i <= 34; ++i)
            PackIntSlot(data, i) = PackIntSlot(pack, i);
        data.dValue[14] = pack.dValue[14];
        data.dValue[15] = pack.dValue[15];
    }
    if (mask & 0x40) {
        for (int i : {40, 42, 43, 44, 47, 48, 49})
            data.dValue[i] = pack.dValue[i];
        data.bFlag[5] = pack.bFlag[5];
    }
    if (mask & 0x40000) data.dValue[29] = pack.dValue[29], data.dValue[30] = pack.dValue[30];
    if (mask & 0x80000) {
        for (int i = 31; i <= 36; ++i)
            data.dValue[i] = pack.dValue[i];
        for (int i = 16; i <= 18; ++i)
            PackIntSlot(data, i) = PackIntSlot(pack, i);
        data.bFlag[2] = pack.bFlag[2];
    }
}

// ---------------------------------------------------------------- initialisation

void ToolTurnModel::Init() {
    // With no outline loaded, the points are all zero and point 1 carries the mark.
    if (!m_outlineMade) {
        m_outline = {};
        m_outline[1].mark = 1;
        m_outlineMade = true;
    }
    m_view.SetCaption(Caption());
    if (m_library != 0) {
        m_view.ShowControl(kNumberLabel, false);
        m_view.ShowControl(kNumberEdit, false);
    }
    // Asked again here because the pack may have been loaded without the 0x80000000 group, which
    // is the other place that sets m_millTurn.
    m_millTurn = m_turn.guiGetMcLatheOnOff() != 0;
    if (m_switches.attstd) {
        m_view.SetText(kAttachmentCheck, ToolString(20072));
        m_view.SetText(kPositionCheck, ToolString(20073));
        m_view.SetText(kPositionXLabel, m_millTurn ? ToolString(20705) : L"X");
        m_view.SetText(kPositionZLabel, m_millTurn ? ToolString(20704) : L"Z");
    }
    m_view.ShowControl(kNewLibraryButton, m_library != 0);
    m_view.ShowControl(kContinuousCheck, m_library == 0);
    m_view.ShowControl(kAddToLibraryButton, m_library == 0);
    if (m_library == 0) {
        m_view.SetText(kContinuousCheck, ToolString(2310));
        // The check box shows the opposite of the stored setting: ticked means the dialog stays
        // open for the next tool.
        m_view.SetCheck(kContinuousCheck, !ToolNotContOn());
        m_view.SetText(kAddToLibraryButton, ToolString(2426));
    } else {
        m_view.SetText(kNewLibraryButton, ToolString(1530));
    }
    for (int id : {2420, 1028, 1029, 1030})
        m_view.ShowControl(id, false);

    // Pages exist only for tools of the tool list. In library mode m_cut, m_load and m_loadOpt are
    // not set here, and the later code tests them before use.
    if (m_library == 0) {
        m_view.CreateReportPage(kReportTab, *ToolUsagePack(*m_pageData));
        m_cut = m_view.CreateCutPage(kCutTab);
        // The load pages belong to the editions with the load-based feed optimisation, and only
        // when the program runs with it.
        if ((m_env.editionFlags & (tool_edition::kKiv | tool_edition::kVorn)) != 0 && m_switches.sorbane) {
            m_load = m_view.CreateLoadPage(ToolString(kLoadTab));
            m_loadOpt =
                m_view.CreateLoadOptPage(ToolString(kLoadTab) + L"(" + ToolString(kOptimisationText) + L")");
        }
        m_view.ShowTabPage(0);
        if (m_cut != nullptr) m_cut->LoadValues(*m_pageData);
        if (m_load != nullptr)
            for (const ToolLoadField& f : ToolLoadModel::Fields())
                m_load->Controls().SetText(f.comboId, ToolNumberText(m_pageData->dValue[f.slot], m_env.decimals));
        if (m_loadOpt != nullptr) m_loadOpt->ShowValues(*m_pageData);
    }

    // The kernel keeps both outline kinds as 80011; an outline taken from a drawing is the other kind.
    if (m_kind == 80011 && m_outlineFromDxf == 1) m_kind = 80111;
    // A named tool shows its name without the prefix; a number below 1 leaves the box empty.
    m_view.SetText(kNumberEdit, m_named != 0 ? m_name : (m_number > 0 ? std::to_wstring(m_number) : L""));
    m_view.SetText(kCommentEdit, m_comment);
    const BiteKindInfo* row = FindBiteKind(static_cast<std::uint32_t>(m_kind));
    m_view.SetText(kKindName, row != nullptr && row->nameString != 0 ? ToolString(row->nameString) : L"");

    m_view.ResetList(kShapeCombo);
    if (row != nullptr)
        for (std::uint32_t letter : row->shapes) {
            // A zero letter marks an unused place in the kind's shape list.
            if (letter == 0) continue;
            const BiteEdgeShapeInfo* shape = FindBiteEdgeShape(letter);
            m_view.AddListItem(kShapeCombo, shape != nullptr && shape->nameString != 0 ? ToolString(shape->nameString)
                                                                                     : L"",
                               static_cast<long>(letter));
            // The item just added is the last one, so count minus one is its index.
            if (letter == m_shape) m_view.SetSelection(kShapeCombo, m_view.ListCount(kShapeCombo) - 1);
        }
    m_view.EnableControl(kShapeCombo, m_view.ListCount(kShapeCombo) > 0);

    m_view.ResetList(kHandCombo);
    if (row != nullptr)
        for (int hand : row->hands) {
            // Values outside 0 to 2 stand for no hand, such as the -1 that a launcher writes for
            // an unknown kind.
            if (hand < 0 || hand > 2) continue;
            m_view.AddListItem(kHandCombo, ToolString(HandText(hand)), hand);
            if (hand == m_hand) m_view.SetSelection(kHandCombo, m_view.ListCount(kHandCombo) - 1);
        }
    m_view.EnableControl(kHandCombo, m_view.ListCount(kHandCombo) > 0);

    m_view.ResetList(kAngleCombo);
    // The item data is the angle that gets stored; only the labels depend on the channel's
    // coordinate rotation. Angle 0 reads +X when that rotation is 90 degrees and +Z otherwise.
    if (std::fabs(m_turn.guiGetToolSettingCoordRotY(m_channel) - 90) <= kTiny) {
        m_view.AddListItem(kAngleCombo, L"+X", 0);
        m_view.AddListItem(kAngleCombo, L"-X", 180);
        m_view.AddListItem(kAngleCombo, L"-Z", 90);
        m_view.AddListItem(kAngleCombo, L"+Z", 270);
    } else {
        m_view.AddListItem(kAngleCombo, L"+Z", 0);
        m_view.AddListItem(kAngleCombo, L"-Z", 180);
        m_view.AddListItem(kAngleCombo, L"+X", 90);
        m_view.AddListItem(kAngleCombo, L"-X", 270);
    }
    if (m_library != 0 && OutlineKind()) m_settingAngle = 0;
    // Undoes NormaliseSettingAngle for display: -90 selects the -Y side and angle 90, -360 selects
    // the -Y side and angle 0.
    if (m_settingAngle < 0) m_negativeY = 1;
    int shownAngle = std::abs(m_settingAngle);
    if (shownAngle == 360) shownAngle = 0;
    for (int i = 0; i < m_view.ListCount(kAngleCombo); ++i)
        if (m_view.ListData(kAngleCombo, i) == shownAngle) m_view.SetSelection(kAngleCombo, i);

    // These kinds offer no side choice. m_negativeY still holds the side read from the sign above,
    // and FillMemberPack goes on applying it.
    if (m_kind == 80008 || m_kind == 80009 || m_kind == 80111) {
        m_view.ShowControl(kSideCombo, false);
        m_view.ShowControl(kMillTurnLabel, false);
        m_view.ShowControl(kMillTurnEdit, false);
    } else {
        m_view.ResetList(kSideCombo);
        m_view.AddListItem(kSideCombo, L"+Y", 0);
        m_view.AddListItem(kSideCombo, L"-Y", 1);
        m_view.SetSelection(kSideCombo, m_negativeY);
        if (m_millTurn) {
            m_view.SetText(kMillTurnLabel, ToolString(20703));
            m_view.SetText(kMillTurnEdit, ToolNumberText(m_millTurnAngle, m_env.decimals));
        } else {
            m_view.ShowControl(kMillTurnLabel, false);
            m_view.ShowControl(kMillTurnEdit, false);
        }
    }

    m_view.SetCheck(kNamedCheck, m_named != 0);
    // Names may have 15 characters and numbers 8, which matches the upper limit of 99999999 tested
    // in StoreTool.
    m_view.SetTextLimit(kNumberEdit, m_named != 0 ? kNameChars : kNumberChars);
    UpdateShapeImage();

    const std::vector<std::uint32_t> colours = m_view.CutColours();
    // A colour index outside the palette selects nothing, so FillMemberPack later takes whatever
    // the view reports as its colour.
    if (m_colour >= 0 && m_colour < static_cast<long>(colours.size())) m_view.SelectColour(static_cast<int>(m_colour));

    // Has to come before UpdatePreviewTool below, which reads the boxes back into m_edge and
    // m_slot; with unfilled boxes the loaded values would be lost.
    WriteFields();
    UpdateParameterFields();

    if (m_switches.attstd) {
        m_view.SetCheck(kPositionCheck, m_positionOn == 1);
        qxpos p{m_position[0], m_position[1], m_position[2]};
        // Converts the stored position in place for display in the channel's coordinates;
        // FillMemberPack applies the inverse call to what the boxes hold.
        m_turn.guiGetToolSettingCoordPos(m_channel, &p);
        m_view.SetText(kPositionX, ToolNumberText(p.x, m_env.decimals));
        m_view.SetText(kPositionZ, ToolNumberText(p.z, m_env.decimals));
        if (m_env.editionFlags & tool_edition::kSolid) {
            m_view.EnableControl(kAttachmentCheck, false);
        } else {
            m_view.SetCheck(kAttachmentCheck, m_attachmentOn == 1);
            m_view.SetText(kAttachmentEdit, m_attachmentOn == 1 ? std::to_wstring(m_attachmentNumber) : L"");
        }
    }

    m_view.ResetList(kNoseCombo);
    for (int i = 0; i <= 9; ++i)
        m_view.AddListItem(kNoseCombo, std::to_wstring(i), i);
    // From here on m_nose is the number as shown, not as stored, and FillMemberPack converts it
    // back. Running this step twice on the same member would convert it twice.
    m_nose = static_cast<int>(m_turn.guiGetToolSettingCoordNose(m_channel, m_nose));
    if (m_nose >= 0 && m_nose <= 9) m_view.SetSelection(kNoseCombo, m_nose);
    m_view.ShowNoseIcon(m_nose);
    if (OutlineKind()) m_view.EnableControl(kNoseCombo, false);

    // The kernel gets the tool before the preview starts, and the fit comes last because it needs
    // the preview's view slot.
    UpdatePreviewTool();
    if (!m_view.InitPreview()) ShowMessages();
    FitPreview(1);

    // For an existing tool the number box is read-only and the name switch is hidden, so storing
    // goes back to the same item.
    if (m_newTool == 0) {
        m_view.SetReadOnly(kNumberEdit, true);
        m_view.EnableControl(kNamedCheck, false);
        m_view.ShowControl(kNamedCheck, false);
        m_view.ShowControl(kAddToLibraryButton, false);
    } else if (m_library != 0) {
        for (int id : {1749, 1780, 2298, 1008, 1026, 1007, 1744, 1025, 1783, 1760, 1752, 1753, 2238, 2257, 1759, 2297,
                       1094, 1096, 2294, 2296})
            m_view.ShowControl(id, false);
    }
    // Uses the text set earlier in Init: tool 12 gives the caption "T12", and a named tool its
    // name after the T.
    if (m_newTool == 0) {
        m_view.SetCaption(L"T" + m_view.GetText(kNumberEdit));
        m_view.EnableControl(kContinuousCheck, false);
        m_view.ShowControl(kContinuousCheck, false);
        m_view.FocusControl(kCommentEdit);
    }
}

// May be called more than once; the flag makes sure the preview is ended a single time. A negative
// slot means there is no preview to end.
void ToolTurnModel::Close() {
    if (m_closed) return;
    m_closed = true;
    if (m_view.PreviewView() >= 0) m_kernel.guiTermPreview(m_view.PreviewView(), kTurnPreviewKind);
}

// ---------------------------------------------------------------- fields

void ToolTurnModel::ReadFields() {
    // The value boxes have consecutive ids: three edge values first, then ten shape values. Hidden
    // boxes are read as well, so their values survive a change of shape or hand.
    for (int k = 0; k < 3; ++k)
        m_edge[k] = ToolTextToDouble(m_view.GetText(kFirstField + k));
    for (int k = 0; k < 10; ++k)
        m_slot[k] = ToolTextToDouble(m_view.GetText(kFirstField + 3 + k));
}

// Writes the same thirteen boxes that ReadFields reads, so both must keep the same order and
// offset.
void ToolTurnModel::WriteFields() {
    for (int k = 0; k < 3; ++k)
        m_view.SetText(kFirstField + k, ToolNumberText(m_edge[k], m_env.decimals));
    for (int k = 0; k < 10; ++k)
        m_view.SetText(kFirstField + 3 + k, ToolNumberText(m_slot[k], m_env.decimals));
}

void ToolTurnModel::UpdateShapeImage() {
    // Outline kinds have a picture control of their own; the index comes from the same function
    // for both.
    m_view.ShowImage(OutlineKind() ? kOutlineImage : kShapeImage, ShapeImageIndex(m_kind, m_shape, m_hand));
}

// Rebuilds which parameter each box stands for and whether it is shown, from kind, hand and edge
// shape. It has to run after a change to any of these, since FieldParam and the preset lists rely
// on the result. Without a table row the arrays stay zero and the boxes hidden.
void ToolTurnModel::UpdateParameterFields() {
    m_fieldParam = {};
    m_fieldShown = {};
    const BiteKindInfo* row = FindBiteKind(static_cast<std::uint32_t>(m_kind));
    for (int k = 0; k < 10; ++k)
        if (row != nullptr) {
            m_fieldParam[3 + k] = row->slotParam[k];
            // The hand takes part in the decision, which is why OnHandChange calls this method
            // too.
            m_fieldShown[3 + k] = IsSlotVisible(row, m_hand, k) ? 1 : 0;
        }
    const BiteEdgeShapeInfo* shape = FindBiteEdgeShape(m_shape);
    for (int k = 0; k < 3; ++k)
        if (shape != nullptr) {
            m_fieldParam[k] = shape->edgeParam[k];
            m_fieldShown[k] = IsEdgeFieldVisible(shape, k) ? 1 : 0;
        }
    // Hides everything first, because the new set of boxes may be smaller than the one on screen.
    for (int f = 0; f < kFields; ++f) {
        m_view.ShowControl(kFirstField + f, false);
        m_view.ShowControl(kFirstLabel + f, false);
    }
    for (int id : {kOutlineImage, kOutlineList, kOutlineButton})
        m_view.ShowControl(id, false);
    for (int f = 0; f < kFields; ++f) {
        if (m_fieldShown[f] == 0) continue;
        m_view.ShowControl(kFirstField + f, true);
        m_view.ShowControl(kFirstLabel + f, true);
        m_view.SetText(kFirstLabel + f,
                       m_env.catalog != nullptr ? m_env.catalog->GetParameterLabel(m_fieldParam[f]) : L"");
    }
    if (OutlineKind())
        for (int id : {kOutlineImage, kOutlineList, kOutlineButton})
            m_view.ShowControl(id, true);
}

// Fills a drop-down the first time it is needed and then remembers it. OnPresetButton clears the
// flag after an edit, so the list is read again the next time.
void ToolTurnModel::FillPresetList(int field) {
    if (field < 0 || field >= kFields) return;
    // The leading :: is needed: the member of the same name would otherwise hide the free
    // function.
    if (m_presetLoaded[field] == 0)
        ::FillPresetList(m_view, kFirstField + field, m_fieldParam[field], m_kernel, m_env.decimals);
    m_presetLoaded[field] = 1;
}

// With mill-turn on, the fit modes are shifted by two, so the usual view 1 becomes 3.
int ToolTurnModel::FitMode(int view) const {
    return m_millTurn ? view + 2 : view;
}

// The redraw happens even without a preview slot; only the fitting is skipped.
void ToolTurnModel::FitPreview(int view) {
    const int slot = m_view.PreviewView();
    if (slot >= 0) m_kernel.guiSetMinMaxPreview(slot, FitMode(view), kTurnPreviewKind, 0);
    m_view.RedrawPreview();
}

// ---------------------------------------------------------------- preview

void ToolTurnModel::FillMemberPack(tagGUIPackParams& pack, bool store) {
    // Kind 80111 exists only inside the dialog. It is stored as 80011, and slot 6 of the shape
    // pack keeps the difference, from which Init restores 80111. The preview is given the kind
    // unchanged.
    PackIntSlot(pack, 2) = static_cast<int32_t>(store && m_kind == 80111 ? 80011 : m_kind);
    PackIntSlot(pack, 3) = m_view.ColourIndex();
    // Turns the displayed nose number back into the stored one, the reverse of the call in Init.
    PackIntSlot(pack, 12) = static_cast<int32_t>(m_turn.guiGetToolSettingCoordNoseInv(m_channel, m_nose));
    // Joins the angle and side chosen in two separate lists. The result is kept in the member, so
    // an angle of -90 turns into 90 at the next update once the side is switched to +Y.
    m_settingAngle = NormaliseSettingAngle(m_settingAngle, m_negativeY);
    pack.dValue[25] = m_settingAngle;
    pack.bFlag[6] = m_view.IsChecked(kPositionCheck) ? 1 : 0;
    if (m_millTurn) {
        m_millTurnAngle = ToolTextToDouble(m_view.GetText(kMillTurnEdit));
        pack.dValue[52] = m_millTurnAngle;
    }
    // The dialog has boxes for X and Z only, so Y enters the conversion as 0.
    qxpos p{ToolTextToDouble(m_view.GetText(kPositionX)), 0, ToolTextToDouble(m_view.GetText(kPositionZ))};
    m_turn.guiGetToolSettingCoordPosInv(m_channel, &p);
    pack.dValueEx[0] = p.x;
    pack.dValueEx[1] = p.y;
    pack.dValueEx[2] = p.z;
    const std::wstring attachment = ToolTrim(m_view.GetText(kAttachmentEdit));
    // Adds the one that LoadFromPack takes off: a typed 0 is stored as 1. An unticked or empty box
    // leaves slot 8 as the caller's pack has it, which is zero for the fresh packs used here.
    if (m_view.IsChecked(kAttachmentCheck) && !attachment.empty())
        PackIntSlot(pack, 8) = static_cast<int32_t>(ToolTextToLong(attachment) + 1);
    PackIntSlot(pack, 13) = static_cast<int32_t>(m_shape);
    PackIntSlot(pack, 14) = m_hand;
    for (int k = 0; k < 3; ++k)
        pack.dValue[26 + k] = ToolTextToDouble(m_view.GetText(kFirstField + k));
    // The edge shape goes in twice: slot 13 as a member, and slot 15 together with the edge
    // values, as in the launcher's query for them.
    PackIntSlot(pack, 15) = static_cast<int32_t>(m_shape);
}

void ToolTurnModel::FillShapePack(tagGUIPackParams& pack, std::array<double, kTurnOutlineDoubles>& points) {
    for (int k = 0; k < 10; ++k)
        pack.dValue[k] = ToolTextToDouble(m_view.GetText(kFirstField + 3 + k));
    // Unlike the member pack, this one sends 80011 for 80111 in the preview as well; slot 6 tells
    // the two apart.
    PackIntSlot(pack, 4) = static_cast<int32_t>(m_kind == 80111 ? 80011 : m_kind);
    PackIntSlot(pack, 6) = static_cast<int32_t>(m_outlineFromDxf);
    PackIntSlot(pack, 5) = 0;
    for (int k = 0; k < kTurnOutlinePoints; ++k) {
        // Stores the index of the marked point. With several marks the last one wins, and with
        // none the index stays 0.
        if (m_outline[k].mark != 0) PackIntSlot(pack, 5) = k;
        points[3 * k] = m_outline[k].x;
        points[3 * k + 1] = m_outline[k].z;
        points[3 * k + 2] = m_outline[k].r;
    }
}

// Brings the kernel's preview tool in line with the controls, starting from cleared tool data.
// Members and shape go in separate calls, with the pack emptied in between so that no member value
// travels with the shape. It also refreshes m_edge, m_slot and m_settingAngle, which StoreTool
// depends on.
void ToolTurnModel::UpdatePreviewTool() {
    ReadFields();
    m_kernel.guiInitPreviewToolData();
    auto pack = std::make_unique<tagGUIPackParams>();
    FillMemberPack(*pack, false);
    m_turn.guiSetPreviewToolParam(m_millTurn ? kPreviewMembers | kMillTurnFlag : kPreviewMembers, pack.get(),
                                  nullptr);
    *pack = tagGUIPackParams{};
    std::array<double, kTurnOutlineDoubles> points{};
    FillShapePack(*pack, points);
    m_turn.guiSetPreviewToolParam(kShapeFlag, pack.get(), points.data());
    // A failure is only shown; the caller is not told and carries on.
    if (m_turn.guiSetPreviewBite() == -1) ShowMessages();
}

// ---------------------------------------------------------------- storing

bool ToolTurnModel::FailAtNumber() {
    // Restoring the plain caption removes the "stored" text that an earlier success may have left
    // there.
    m_view.SetCaption(Caption());
    m_view.FocusControl(kNumberEdit);
    return false;
}

// Stores the tool and returns 0, or -1 after a message or a refused overwrite. The argument counts
// only in library mode, where a value below 1 means the number in the box; in tool list mode it is
// replaced.
int ToolTurnModel::StoreTool(long number) {
    // Comes first because guiCheckBiteParams below takes no arguments and relies on the tool data
    // already given to the kernel.
    UpdatePreviewTool();
    const std::wstring text = m_view.GetText(kNumberEdit);
    std::wstring name;
    const bool named = m_library == 0 && m_view.IsChecked(kNamedCheck);
    if (m_library != 0) {
        if (number < 1) number = ToolTextToLong(text);
        // Library numbers run from 1 to 9999; both ends are accepted.
        if (number < 1 || number > kMaxLibraryNumber) {
            m_view.MessageAt(kRegisterButton, ToolString(kLibraryRange), ToolMessageKind::kError, 0);
            FailAtNumber();
            return -1;
        }
    } else if (named) {
        // Named tools carry the prefix T$ and the number -2, the form LoadFromPack recognises:
        // "AB" is stored as "T$AB".
        name = (L"T$" + text).substr(0, kStoredNameChars);
        number = -2;
    } else {
        number = ToolTextToLong(text);
        if (number < 1 || number > kMaxToolNumber) {
            m_view.MessageAt(kRegisterButton, ToolString(kNumberRange), ToolMessageKind::kError, 0);
            FailAtNumber();
            return -1;
        }
    }
    if (m_library == 0) {
        const std::wstring currentName = m_named != 0 ? L"T$" + m_name : std::wstring();
        // Storing the tool under its own identity asks nothing. Named tools all share -2, so for
        // them the names have to match too. Changing tool 5 to 7 asks only if 7 exists.
        const bool same = number == m_number && (!named || name == currentName);
        if (!same && m_kernel.guiExistToollist(m_channel, kToolItem, number, named ? name.c_str() : nullptr) != 0) {
            const std::wstring question = (named ? name : std::to_wstring(number)) + ToolString(kExistsText);
            if (!m_view.MessageAt(kRegisterButton, question, ToolMessageKind::kQuestion, 0)) {
                FailAtNumber();
                return -1;
            }
        }
    }
    // Checked before anything is written, so a rejected bite leaves list and library as they were.
    if (m_turn.guiCheckBiteParams() < 0) {
        ShowMessages();
        m_view.SetCaption(Caption());
        return -1;
    }

    const std::wstring comment = m_view.GetText(kCommentEdit);
    auto pack = std::make_unique<tagGUIPackParams>();
    std::array<double, kTurnOutlineDoubles> points{};
    // A library entry takes members and shape in one pack, which works because the two use
    // different slots. Colour, setting angle, nose and position are not filled in.
    if (m_library != 0) {
        PackIntSlot(*pack, 1) = static_cast<int32_t>(number);
        PackIntSlot(*pack, 2) = static_cast<int32_t>(m_kind == 80111 ? 80011 : m_kind);
        SetMillPackText(*pack, 1, comment);
        PackIntSlot(*pack, 13) = static_cast<int32_t>(m_shape);
        PackIntSlot(*pack, 14) = m_hand;
        PackIntSlot(*pack, 15) = static_cast<int32_t>(m_shape);
        // m_edge is up to date here because UpdatePreviewTool has just read the boxes.
        for (int k = 0; k < 3; ++k)
            pack->dValue[26 + k] = m_edge[k];
        FillShapePack(*pack, points);
        if (m_turn.guiAddToolLibList(kToolLibrary, number, pack.get(), points.data(), kLibraryColours) != 0) {
            ShowMessages();
            m_view.SetCaption(Caption());
            return -1;
        }
        m_view.SetCaption(Caption() + L" / " + ToolString(kStoredText));
        m_view.NotifyStored(number, kTurnToolKindBit);
        FitPreview(1);
        return 0;
    }

    // The item has to be added before the guiSetCurToollistData calls, which name no tool
    // themselves.
    if (m_kernel.guiAddToollist(m_channel, kToolItem, number, named ? name.c_str() : nullptr) != 0) {
        ShowMessages();
        m_view.SetCaption(Caption());
        return -1;
    }
    // Updated only once the item has been added, so the next store compares against the tool last
    // added, not against a failed attempt.
    m_number = number;
    m_named = named ? 1 : 0;
    m_name = named ? name.substr(2) : std::wstring();

    FillMemberPack(*pack, true);
    SetMillPackText(*pack, 1, comment);
    // Without this switch the position and attachment boxes are not set up by Init, so what
    // FillMemberPack read from them is cleared again.
    if (!m_switches.attstd) {
        pack->bFlag[6] = 0;
        pack->dValueEx[0] = pack->dValueEx[1] = pack->dValueEx[2] = 0;
        PackIntSlot(*pack, 8) = 0;
    }
    unsigned long members = m_switches.attstd ? kStoreMembersAttstd : kStoreMembers;
    // Adds the group with the mill-turn angle, which FillMemberPack writes only in that state.
    if (m_millTurn) members |= kMillTurnFlag;
    m_turn.guiSetCurToollistData(members, pack.get(), nullptr);
    *pack = tagGUIPackParams{};
    // The shape follows in a pack of its own, as in the preview, with the outline points beside
    // it.
    FillShapePack(*pack, points);
    m_turn.guiSetCurToollistData(kShapeFlag, pack.get(), points.data());
    // Each existing page writes its group from an emptied pack, so values of the previous group
    // cannot slip in. Pages that were not created leave their data untouched.
    if (m_cut != nullptr) {
        *pack = tagGUIPackParams{};
        m_cut->StoreValues(*pack);
        m_kernel.guiSetCurToollistData(kToolCutDataFlag, pack.get());
    }
    if (m_load != nullptr) {
        *pack = tagGUIPackParams{};
        for (const ToolLoadField& f : ToolLoadModel::Fields())
            pack->dValue[f.slot] = ToolTextToDouble(m_load->Controls().GetText(f.comboId));
        m_kernel.guiSetCurToollistData(kToolLoadDataFlag, pack.get());
    }
    if (m_loadOpt != nullptr) {
        *pack = tagGUIPackParams{};
        m_loadOpt->StoreValues(*pack);
        m_kernel.guiSetCurToollistData(kToolLoadOptionDataFlag, pack.get());
    }
    *pack = tagGUIPackParams{};
    PackIntSlot(*pack, 0) = static_cast<int32_t>(m_channel);
    m_kernel.guiSetCurToollistData(0, pack.get());

    m_view.SetCaption(Caption() + L" / " + (named ? name : std::to_wstring(number)) + ToolString(kStoredText));
    m_view.NotifyStored(number, kTurnToolKindBit);
    if (m_env.setToolListModified) m_env.setToolListModified();
    m_kernel.guiSetMinToolDia();
    // Only numbered tools are registered as a station; a named one has just the shared -2. Slots 0
    // and 1 both receive the number.
    if (!named) {
        *pack = tagGUIPackParams{};
        PackIntSlot(*pack, 0) = static_cast<int32_t>(number);
        PackIntSlot(*pack, 1) = static_cast<int32_t>(number);
        m_kernel.guiAddStation(m_channel, pack.get());
    }
    FitPreview(1);
    return 0;
}

// ---------------------------------------------------------------- commands

void ToolTurnModel::OnShapeChange() {
    // Nothing selected leaves the tool as it is; the other list handlers begin with the same test.
    const int sel = m_view.GetSelection(kShapeCombo);
    if (sel < 0) return;
    m_shape = static_cast<std::uint32_t>(m_view.ListData(kShapeCombo, sel));
    UpdateShapeImage();
    // Picks up what the user has typed, so that rewriting the edge boxes below does not bring back
    // old values.
    ReadFields();
    auto defaults = std::make_unique<tagGUIPackParams>();
    if (m_env.catalog != nullptr) m_env.catalog->GetEdgeDefaults(m_shape, m_kind, *defaults);
    // Only parameter 18 receives a default, and only when it is practically zero: a typed 0.4
    // stays, while a 0 is replaced by the default for the new edge shape.
    if (const BiteEdgeShapeInfo* shape = FindBiteEdgeShape(m_shape))
        for (int k = 0; k < 3; ++k)
            if (shape->edgeParam[k] == kShapeParam18 && m_edge[k] < kTiny) m_edge[k] = defaults->dValue[26 + k];
    // The boxes must be written before UpdatePreviewTool, which reads them again and would
    // otherwise undo the default.
    for (int k = 0; k < 3; ++k)
        m_view.SetText(kFirstField + k, ToolNumberText(m_edge[k], m_env.decimals));
    UpdateParameterFields();
    UpdatePreviewTool();
    FitPreview(1);
}

void ToolTurnModel::OnHandChange() {
    const int sel = m_view.GetSelection(kHandCombo);
    if (sel < 0) return;
    m_hand = static_cast<int>(m_view.ListData(kHandCombo, sel));
    UpdateShapeImage();
    // A different hand can show or hide shape boxes, so the fields are rebuilt before the preview.
    UpdateParameterFields();
    UpdatePreviewTool();
    FitPreview(1);
}

void ToolTurnModel::OnSettingAngleChange() {
    const int sel = m_view.GetSelection(kAngleCombo);
    if (sel < 0) return;
    // The list supplies a plain angle without a side; UpdatePreviewTool puts the sign back.
    // Choosing 180 while the side is -Y ends as -180.
    m_settingAngle = static_cast<int>(m_view.ListData(kAngleCombo, sel));
    UpdatePreviewTool();
    FitPreview(1);
}

void ToolTurnModel::OnSideChange() {
    const int sel = m_view.GetSelection(kSideCombo);
    if (sel < 0) return;
    // Only the side changes here. The sign of the angle already held is corrected during
    // UpdatePreviewTool.
    m_negativeY = static_cast<int>(m_view.ListData(kSideCombo, sel));
    UpdatePreviewTool();
    FitPreview(1);
}

void ToolTurnModel::OnNoseChange() {
    const int sel = m_view.GetSelection(kNoseCombo);
    if (sel < 0) return;
    m_nose = static_cast<int>(m_view.ListData(kNoseCombo, sel));
    m_view.ShowNoseIcon(m_nose);
    UpdatePreviewTool();
    // Redraws without a new fit, unlike the shape, hand and angle handlers.
    m_view.RedrawPreview();
}

void ToolTurnModel::OnRedrawChange() {
    UpdatePreviewTool();
    m_view.RedrawPreview();
}

// Accepts 0 to 360, both included. A value outside returns false before the preview is updated, so
// the kernel keeps the last accepted angle. With mill-turn off there is nothing to check and the
// preview is simply refreshed.
bool ToolTurnModel::OnMillTurnAngleEdited() {
    if (m_millTurn) {
        const double angle = ToolTextToDouble(m_view.GetText(kMillTurnEdit));
        if (angle < 0 || angle > 360) {
            m_view.MessageAt(kRegisterButton, ToolString(kAngleRange), ToolMessageKind::kError, 0);
            m_view.SetCaption(Caption());
            m_view.FocusControl(kMillTurnEdit);
            return false;
        }
    }
    OnRedrawChange();
    return true;
}

void ToolTurnModel::OnFieldFocus(int field) {
    m_view.EnableControl(kPresetButton, true);
    // Remembers the parameter rather than the box, as the preset editor works by parameter number.
    m_currentParam = FieldParam(field);
}

void ToolTurnModel::OnOtherFocus() {
    // The remembered parameter stays; only the button is switched off.
    m_view.EnableControl(kPresetButton, false);
}

// Lets another source name the parameter directly: the index is taken as the parameter number, not
// as a field position.
void ToolTurnModel::OnPresetFocus(long index, long enable) {
    m_view.EnableControl(kPresetButton, enable != 0);
    m_currentParam = static_cast<int>(index);
}

// Reads the current presets of the remembered parameter and opens the editor with them. A false
// result from the editor ends here and leaves the filled lists alone.
void ToolTurnModel::OnPresetButton() {
    if (m_currentParam < 0 || !m_env.editPresets) return;
    int16_t defined = 0;
    ToolPresetValues values{};
    m_kernel.guiGetToolDefineParams(m_currentParam, &defined, &values);
    if (!m_env.editPresets(m_currentParam, values)) return;
    // The first edge field and the first value slot of the parameter reload at their next drop-down.
    for (int first : {0, 3}) {
        // The first pass covers boxes 0 to 2, the second the rest. The break ends only the inner
        // loop, so each group can have one list marked for reloading.
        const int last = first == 0 ? 3 : kFields;
        for (int f = first; f < last; ++f)
            if (m_fieldParam[f] == m_currentParam) {
                m_presetLoaded[f] = 0;
                break;
            }
    }
    // The pages keep lists of their own, so they are told about the same parameter.
    if (m_cut != nullptr) m_cut->ResetPresetList(m_currentParam);
    if (m_load != nullptr) m_load->ResetPresetList(m_currentParam);
    if (m_loadOpt != nullptr) m_loadOpt->ResetPresetList(m_currentParam);
}

// After a successful store the dialog stays open only for a new tool list item with continuous
// entry switched on. A failed store also leaves it open, so the input can be corrected.
void ToolTurnModel::OnRegister() {
    if (StoreTool(0) != 0) return;
    if (m_library != 0 || ToolNotContOn() || m_newTool == 0) m_view.EndDialog(0);
}

// Looks at the continuous setting alone, while the register button also closes for library entries
// and existing tools.
void ToolTurnModel::OnEnterKey() {
    if (StoreTool(0) == 0 && ToolNotContOn()) m_view.EndDialog(0);
}

void ToolTurnModel::OnCloseButton() {
    m_view.EndDialog(0);
}

void ToolTurnModel::OnNamedSwitch() {
    // Applies the limits that Init sets, 15 for a name and 8 for a number, as soon as the switch
    // changes.
    m_view.SetTextLimit(kNumberEdit, m_view.IsChecked(kNamedCheck) ? kNameChars : kNumberChars);
}

void ToolTurnModel::OnContinuousSwitch() {
    // The value saved is the reverse of the tick: ticked saves 0, unticked saves 1.
    const int16_t notCont = m_view.IsChecked(kContinuousCheck) ? 0 : 1;
    if (m_env.saveToolNotCont) m_env.saveToolNotCont(notCont);
}

void ToolTurnModel::OnNewLibraryEntry() {
    // The id handed to the callback takes the place of the number box in StoreTool, provided it is
    // at least 1. StoreTool's result is dropped; errors reach the user through its own messages.
    StoreToFreeLibraryEntry(m_env, m_kernel, kToolLibrary, [this](long id) { StoreTool(id); });
}

void ToolTurnModel::OnAddToLibrary() {
    // StoreTool uses the id only while m_library is not 0; otherwise it takes number or name from
    // the dialog.
    AddToFreeLibraryEntry(m_env, m_kernel, kToolLibrary, m_library, [this](long id) { StoreTool(id); });
}

void ToolTurnModel::OnTabChange(int index) {
    m_view.ShowTabPage(index);
}
