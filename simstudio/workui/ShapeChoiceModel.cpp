/*
 * Runs the shape choice dialog against a view and a kernel interface, with no windows of its own.
 * OnInitDialog must come first: it opens the sample library and has the view make the embedded
 * selection, the two objects the other handlers work on and test for null. Samples travel from
 * library record to packs to selection on a double click, and the opposite way on an append. The
 * caller's packs are given to the selection at the start and handed out for filling only in OnOK;
 * OnDestroy finally saves the library.
 */
#include "simstudio/workui/ShapeChoiceModel.h"
#include "simstudio/workui/PackHead.h"

#include "simstudio/workui/SetWrkJigPage.h"
#include "simstudio/workui/ShapeSelModel.h"
#include "simstudio/workui/WorkEditHost.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cstring>

namespace {

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

// Every count and slot starts at zero, so a caller fills in only what it uses and the rest reads
// as absent.
std::unique_ptr<tagGUIPackParams> Cleared() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    return pack;
}

std::wstring PathText(const tagGUIPackParams& pack, int slot) {
    return platform::GetUtf16(pack.szPath[slot]);
}
// The whole slot is zeroed before the write, so no tail of a longer earlier path stays behind a
// shorter one.
void PutPath(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    std::fill(std::begin(pack.szPath[slot]), std::end(pack.szPath[slot]), u'\0');
    platform::PutUtf16(pack.szPath[slot], text);
}
std::wstring StringText(const tagGUIPackParams& pack, int slot) {
    return platform::GetUtf16(pack.szText[slot]);
}
void PutString(tagGUIPackParams& pack, int slot, const std::wstring& text) {
    std::fill(std::begin(pack.szText[slot]), std::end(pack.szText[slot]), u'\0');
    platform::PutUtf16(pack.szText[slot], text);
}

// The longest leading part that forms a decimal integer; 0 without one.
long LeadingInteger(const std::wstring& text) {
    // Blanks and tabs, then one sign, may precede the digits; " -12a" gives -12 and "abc" gives 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    long value = 0;
    // Digits are taken only while the value is below 100000000, so a result has at most nine
    // significant digits and fits 32 bits: "1234567890" gives 123456789.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - L'0');
    return negative ? -value : value;
}

std::wstring Cut(const std::wstring& text, std::size_t chars) {
    return text.size() > chars ? text.substr(0, chars) : text;
}

// A sample of the library as shape packs.
void SamplePacks(const tagWrkJigInterface& r, tagGUIPackParams& shape, tagGUIPackParams* jaws) {
    // The first long holds how many int slots are used, here just the form; the path and double
    // counts must likewise match what is filled below them.
    shape.lValue[0] = 1;
    PackIntSlot(shape, 0) = r.form;
    shape.lValue[pack_head::kPaths] = 1;
    PutPath(shape, 0, WjRecordText(r.path, kWorkPathLen));
    shape.lValue[pack_head::kDoubles] = 13;
    for (int k = 0; k < 13; ++k)
        shape.dValue[k] = r.param[k];
    // Without a jaws pack, as in every mode but the chuck's, the record's jaw fields are not read.
    if (jaws == nullptr) return;
    jaws->lValue[0] = 1;
    PackIntSlot(*jaws, 0) = r.jawform;
    jaws->lValue[pack_head::kPaths] = 1;
    PutPath(*jaws, 0, WjRecordText(r.jawpath, kWorkPathLen));
    jaws->lValue[pack_head::kDoubles] = 13;
    for (int k = 0; k < 13; ++k)
        jaws->dValue[k] = r.jawparam[k];
}

} // namespace

// Jaws passed for a mode other than the chuck's are dropped here, so m_pJaws can go to the
// selection unchecked.
ShapeChoiceModel::ShapeChoiceModel(ShapeSelCalls& kernel, ShapeChoiceView& view, int mode, bool diameterMode,
                                   std::uint32_t productMode, tagGUIPackParams* shape, tagGUIPackParams* jaws,
                                   JigLibEnv libEnv)
    : m_kernel(kernel), m_view(view), m_nMode(mode), m_bDiameterMode(diameterMode), m_productMode(productMode),
      m_pShape(shape), m_pJaws(mode == shape_choice_mode::kChuck ? jaws : nullptr), m_libEnv(std::move(libEnv)) {
    // An environment that brings no kernel takes this dialog's, so the library is always made with
    // one set.
    if (m_libEnv.kernel == nullptr) m_libEnv.kernel = &m_kernel;
}

ShapeChoiceModel::~ShapeChoiceModel() = default;

// Components share the work library, as does any mode that is neither jig nor chuck.
int ShapeChoiceModel::LibraryKind(int mode) {
    if (mode == shape_choice_mode::kJig) return jiglib_kind::kJig;
    if (mode == shape_choice_mode::kChuck) return jiglib_kind::kChuck;
    return jiglib_kind::kWork;
}

// The count of withheld kinds goes to the first long and the kinds themselves to the int slots
// from 0 on. A work with the kTurn bit gets seven kinds plus STEP, so the count is 8; a jig or
// chuck gets STEP alone.
std::unique_ptr<tagGUIPackParams> ShapeChoiceModel::AvailableKinds(int mode, bool diameterMode,
                                                                   std::uint32_t productMode) {
    auto pack = Cleared();
    std::vector<long> withheld;
    if (mode == shape_choice_mode::kComponent) {
        withheld = {shape_kind::kCylinderEx, shape_kind::kPrism,   shape_kind::kPrismEx, shape_kind::kCone,
                    shape_kind::kConeEx,     shape_kind::kPyramid, shape_kind::kPyramidEx, shape_kind::kFillet,
                    shape_kind::kFilletEx,   shape_kind::kRvl,     shape_kind::kDxf,     shape_kind::kSwp,
                    shape_kind::kIges,       shape_kind::kStep};
    } else {
        // The diameter flag is passed on for works, jigs and chucks; a component's pack has a flag
        // count of zero.
        pack->lValue[pack_head::kFlags] = 1;
        pack->bFlag[0] = diameterMode ? 1 : 0;
        if (mode == shape_choice_mode::kWork) {
            // The first matching bit decides, so the order matters when productMode carries
            // several: kTool together with kTurn withholds only IGES here.
            if (productMode & work_mode::kTool)
                withheld = {shape_kind::kIges};
            else if (productMode & work_mode::kTurn)
                withheld = {shape_kind::kBox,       shape_kind::kPrism, shape_kind::kPrismEx, shape_kind::kPyramid,
                            shape_kind::kPyramidEx, shape_kind::kSwp,   shape_kind::kIges};
            else if (productMode & work_mode::kTirso)
                withheld = {shape_kind::kDxf, shape_kind::kIges};
            else if (productMode & work_mode::kSolid)
                withheld = {shape_kind::kDxf};
            else if (productMode & (work_mode::kKiv | work_mode::kVorn))
                withheld = diameterMode ? std::vector<long>{shape_kind::kBox, shape_kind::kSwp, shape_kind::kIges}
                                        : std::vector<long>{shape_kind::kIges};
        }
        // The component list above already contains STEP, so it is added only on this branch.
        withheld.push_back(shape_kind::kStep);
    }
    pack->lValue[0] = static_cast<int32_t>(withheld.size());
    for (std::size_t i = 0; i < withheld.size(); ++i)
        PackIntSlot(*pack, static_cast<int>(i)) = static_cast<int32_t>(withheld[i]);
    return pack;
}

// The folder is cut before the extension, so a dot in a folder name is not taken for the
// extension's. "C:\a.b\mill.v2.dat" becomes "mill.v2.wlib", and an empty path gives ".wlib".
std::wstring ShapeChoiceModel::LibraryFileName() {
    auto pack = Cleared();
    PackIntSlot(*pack, 0) = 2;
    m_kernel.guiGetPathName(pack.get());
    std::wstring path = PathText(*pack, 0);
    const std::size_t slash = path.find_last_of(L"/\\");
    if (slash != std::wstring::npos) path.erase(0, slash + 1);
    const std::size_t dot = path.rfind(L'.');
    if (dot != std::wstring::npos) path.erase(dot);
    return path + L".wlib";
}

void ShapeChoiceModel::OnInitDialog() {
    if (m_nMode == shape_choice_mode::kComponent)
        m_view.ShowNameEdit(true, m_pShape ? StringText(*m_pShape, 0) : std::wstring());
    else
        m_view.ShowNameEdit(false, std::wstring());
    m_lib = std::make_unique<CWrkJigLIB>(LibraryFileName(), LibraryKind(m_nMode), m_libEnv);
    // ImportSamples runs only when Read returns 0; otherwise the library stays as read.
    if (m_lib->Read() == 0) m_lib->ImportSamples();
    const auto available = AvailableKinds(m_nMode, m_bDiameterMode, m_productMode);
    // The view may return null; appending then reports an error, and OK closes the dialog without
    // touching the packs.
    m_embedded = m_view.CreateEmbedded(m_nMode, *available, m_bDiameterMode);
    if (m_embedded != nullptr) m_embedded->SetShape(m_pShape, m_pJaws);
}

// With an index of 0 or more, GetItem counts among the records of the form preset in r, so the
// record is made anew for each k. Without a library the list is emptied.
void ShapeChoiceModel::FillSampleList(long kind) {
    std::vector<ShapeSampleRow> rows;
    if (m_lib) {
        const long n = m_lib->CountOfKind(static_cast<std::int32_t>(kind));
        for (long k = 0; k < n; ++k) {
            tagWrkJigInterface r{};
            r.form = static_cast<int32_t>(kind);
            // Empty records (number -1) are never listed.
            if (m_lib->GetItem(k, &r) != 0 || r.id < 0) continue;
            rows.push_back({std::to_wstring(r.id), WjRecordComment(r), k});
        }
    }
    // Numbers are compared by value, so "9" comes before "10"; equal numbers keep their library
    // order.
    std::stable_sort(rows.begin(), rows.end(), [](const ShapeSampleRow& a, const ShapeSampleRow& b) {
        return LeadingInteger(a.number) < LeadingInteger(b.number);
    });
    m_view.SetSampleRows(rows);
}

void ShapeChoiceModel::OnPreviewEnded() {
    // A failed preview alone shows nothing; the kernel must also have errors to list.
    if (m_embedded && m_embedded->PreviewFailed() && m_kernel.guiGetErrorCount() > 0) m_view.ShowMessageDialog();
}

// The selection's current shape is read into local packs, so neither a failure nor a cancelled
// question changes the library or the caller's packs.
void ShapeChoiceModel::OnAppendSample() {
    if (m_embedded == nullptr || m_embedded->PreviewFailed() || !m_lib) {
        m_view.Error(40011);
        return;
    }
    auto shape = Cleared();
    auto jaws = Cleared();
    const bool chuck = m_nMode == shape_choice_mode::kChuck;
    if (m_embedded->GetShape(shape.get(), chuck ? jaws.get() : nullptr) != 0) {
        m_view.Error(40011);
        return;
    }
    const auto answer = m_view.AskSample(std::to_wstring(m_lib->FreeNumber()), StringText(*shape, 0));
    if (!answer) return;
    tagWrkJigInterface r{};
    // The number is free text from the user: "12a" is stored as 12, and text without leading
    // digits as 0.
    r.id = static_cast<int32_t>(LeadingInteger(answer->first));
    WjSetRecordComment(r, Cut(answer->second, kJigLibNameChars));
    r.form = PackIntSlot(*shape, 0);
    WjSetRecordText(r.path, kWorkPathLen, PathText(*shape, 0), kWorkPathLen - 1);
    for (int k = 0; k < 13; ++k)
        r.param[k] = shape->dValue[k];
    // For the other modes the jaw fields keep the zeros from the record's initialisation.
    if (chuck) {
        r.jawform = PackIntSlot(*jaws, 0);
        WjSetRecordText(r.jawpath, kWorkPathLen, PathText(*jaws, 0), kWorkPathLen - 1);
        for (int k = 0; k < 13; ++k)
            r.jawparam[k] = jaws->dValue[k];
    }
    m_lib->AddItem(&r);
    // The list switches to the new sample's form, whichever kind it showed before.
    FillSampleList(r.form);
}

// The sample is found by the number in its row, not by its list position, which sorting may have
// changed. DeleteItem's positive result is the form whose list is refilled; any other result
// leaves the list alone.
void ShapeChoiceModel::OnDeleteSample() {
    const auto row = m_view.FocusedRow();
    if (!row || !m_lib) return;
    const std::wstring text = Cut(row->number, 15) + L", " + Cut(row->name, 63) + L"\r\n" + Res(40012);
    if (!m_view.AskYesNo(text)) return;
    const std::int32_t form = m_lib->DeleteItem(static_cast<std::int32_t>(LeadingInteger(Cut(row->number, 15))));
    if (form > 0) FillSampleList(form);
}

void ShapeChoiceModel::OnSampleDoubleClick(long row) {
    if (row < 0 || !m_lib || m_embedded == nullptr) return;
    const auto focused = m_view.RowAt(row);
    if (!focused) return;
    tagWrkJigInterface r{};
    r.id = static_cast<int32_t>(LeadingInteger(Cut(focused->number, 15)));
    // Index -1 asks for the record by the number set in r.id, whatever its form.
    if (m_lib->GetItem(-1, &r) != 0) return;
    auto shape = Cleared();
    auto jaws = Cleared();
    const bool chuck = m_nMode == shape_choice_mode::kChuck;
    SamplePacks(r, *shape, chuck ? jaws.get() : nullptr);
    // These packs live only until the handler returns, and the caller's own stay unchanged until
    // OK.
    m_embedded->SetShape(shape.get(), chuck ? jaws.get() : nullptr);
}

void ShapeChoiceModel::OnOK() {
    if (m_embedded == nullptr) {
        m_view.EndDialog(true);
        return;
    }
    // Zero means the shape was taken. On any other result the user is asked: yes cancels the
    // dialog, no leaves it open for correction.
    if (m_embedded->GetShape(m_pShape, m_pJaws) == 0) {
        // Only components have the name field, whose text goes to the string slot OnInitDialog
        // showed it from.
        if (m_nMode == shape_choice_mode::kComponent && m_pShape) PutString(*m_pShape, 0, Cut(m_view.NameText(), 255));
        m_embedded->EndPreview();
        m_view.EndDialog(true);
        return;
    }
    if (m_view.AskYesNo(Res(40000))) OnCancel();
}

// Also reached from OnOK when the user gives up a shape that could not be taken.
void ShapeChoiceModel::OnCancel() {
    if (m_embedded) m_embedded->EndPreview();
    m_view.EndDialog(false);
}

// The selection is only forgotten, not deleted, as this class does not own it. Releasing the
// library after the write makes a second call return early.
void ShapeChoiceModel::OnDestroy() {
    m_embedded = nullptr;
    if (!m_lib) return;
    if (m_lib->Modified()) m_lib->Write();
    m_lib.reset();
}
