/*
 * Works out where a screenshot may be taken, how large it becomes and under which path it is
 * saved. LoadCaptureSettings turns the stored record into usable values, ExpandFileName fills in
 * the template, and FreeImagePath then finds an unused name. ComputeCaptureArea builds the allowed
 * area from monitor work areas, and DragClip narrows it for a drag. RatioModel keeps the size
 * dialog's texts and writes each change through to a RememberedSize, which must outlive it.
 */
#include "simstudio/analysis/ScreenShotModel.h"

#include <algorithm>
#include <cwchar>

namespace ScreenShot {

Rect Normalised(Rect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// Rectangles that share just an edge count as not overlapping, and the result is then all zeros
// instead of an inverted rectangle.
Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return r.Empty() ? Rect{} : r;
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty()) return b.Empty() ? Rect{} : b;
    if (b.Empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The touching test looks for b to the right of a or below it, so callers pass the left or upper
// area first; in the other order, adjoining areas would get the bounding rectangle.
Rect MergeWorkAreas(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    const bool touching = !Intersect(a, b).Empty() || b.left == a.right || b.top == a.bottom;
    if (!touching) return Union(a, b);
    // Each candidate takes its corners from a mix of both areas, and the common part of the
    // non-empty ones remains. For a = (0, 0, 1920, 1040) and b = (1920, 0, 3840, 1080), the second
    // and fourth have no width, the others are (0, 0, 3840, 1080) and (0, 0, 3840, 1040), and the
    // result is (0, 0, 3840, 1040).
    const Rect parts[4] = {Normalised({a.left, a.top, b.right, b.bottom}), Normalised({b.left, a.top, a.right, b.bottom}),
                           Normalised({a.left, b.top, b.right, a.bottom}), Normalised({b.left, b.top, a.right, a.bottom})};
    Rect result = parts[0];
    for (int i = 1; i < 4; ++i) {
        if (result.Empty())
            result = parts[i];
        else if (!parts[i].Empty())
            result = Intersect(result, parts[i]);
    }
    return result;
}

Rect ComputeCaptureArea(const Rect& target, bool mainMaximized, const MonitorAt& monitorAt) {
    Rect area;
    if (!mainMaximized) {
        const Rect top = MergeWorkAreas(monitorAt(target.left, target.top), monitorAt(target.right, target.top));
        const Rect bottom = MergeWorkAreas(monitorAt(target.left, target.bottom), monitorAt(target.right, target.bottom));
        area = MergeWorkAreas(top, bottom);
    }
    // Also the path for a maximized main window, where area is still empty because the corners
    // were skipped.
    if (area.Empty()) area = monitorAt((target.left + target.right) / 2, (target.top + target.bottom) / 2);
    return area;
}

Rect DragClip(const Rect& window, const Rect& workArea, const Rect& startMonitor, const Rect& endMonitor, long startX,
              long startY) {
    if (endMonitor == startMonitor) return Intersect(startMonitor, window);
    Rect clip = Intersect(workArea, window);
    if (!clip.Contains(startX, startY)) clip = Intersect(startMonitor, window);
    return clip;
}

std::wstring DefaultFolder(const std::wstring& picturesFolder) {
    // The empty result tells LoadCaptureSettings to use the user data folder.
    if (picturesFolder.empty()) return {};
    return picturesFolder + L"\\Orvane Technology" + L"\\MILVOX";
}

namespace {

std::wstring WithSeparator(std::wstring folder) {
    // An empty folder stays empty; a lone separator would name the root of the drive.
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder;
}

} // namespace

CaptureSettings LoadCaptureSettings(const StoredSettings& stored, const FolderServices& folders) {
    CaptureSettings s;
    s.folder = stored.folder;
    if (s.folder.empty()) {
        const std::wstring base = DefaultFolder(folders.picturesFolder ? folders.picturesFolder() : std::wstring());
        s.folder = base.empty() ? folders.userDataFolder : base;
    }
    s.folder = WithSeparator(s.folder);
    // A missing callback counts as a failure, so without createFolders a folder not known to exist
    // is replaced by the user data folder.
    if (!folders.folderExists || !folders.folderExists(s.folder)) {
        if (!folders.createFolders || !folders.createFolders(s.folder)) s.folder = WithSeparator(folders.userDataFolder);
    }
    // Tags such as "&[Date]" survive the cleaning, since '&', '[' and ']' are not among the
    // removed characters.
    s.nameTemplate = stored.nameTemplate.empty() ? std::wstring(L"Image") : RemoveInvalidFileNameChars(stored.nameTemplate);
    s.format = stored.format;
    // Any number other than 1 or 2 ends up as JPEG, while s.format keeps the stored number.
    if (stored.format == 1) {
        s.extension = L".png";
        s.mimeType = L"image/png";
    } else if (stored.format == 2) {
        s.extension = L".bmp";
        s.mimeType = L"image/bmp";
    } else {
        s.extension = L".jpg";
        s.mimeType = L"image/jpeg";
    }
    // An out-of-range ratio falls back to 100 and not to the nearest limit: 250 gives 100 here,
    // whereas ClampPercentText gives 200.
    s.widthRatio = stored.widthRatio >= 1 && stored.widthRatio <= 200 ? stored.widthRatio : 100;
    s.heightRatio = stored.heightRatio >= 1 && stored.heightRatio <= 200 ? stored.heightRatio : 100;
    s.toClipboard = (stored.flags & 0x2) != 0;
    s.askEachTime = (stored.flags & 0x4) != 0;
    return s;
}

namespace {

// Neither a long nor a short file-name character: control characters, separators, wildcards and the
// characters the file system reserves.
bool InvalidFileNameChar(wchar_t c) {
    if (c < 0x20) return true;
    return std::wcschr(L"\"*/:<>?\\|", c) != nullptr;
}

std::wstring WithoutTagOpeners(const std::wstring& piece) {
    std::wstring out;
    out.reserve(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] == L'&' && i + 1 < piece.size() && piece[i + 1] == L'[') {
            // Together with the loop's own step this skips both characters, so "a&[b" becomes
            // "ab".
            ++i;
            continue;
        }
        out += piece[i];
    }
    return out;
}

std::wstring Formatted(const wchar_t* format, const std::tm& local) {
    wchar_t buffer[128];
    const std::size_t n = std::wcsftime(buffer, 128, format, &local);
    // wcsftime returns 0 when the text does not fit and leaves the buffer's contents unspecified,
    // so the buffer is not read then.
    return n == 0 ? std::wstring() : std::wstring(buffer, n);
}

} // namespace

std::size_t FirstInvalidFileNameChar(const std::wstring& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (InvalidFileNameChar(text[i])) return i;
    return std::wstring::npos;
}

std::wstring RemoveInvalidFileNameChars(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text)
        if (!InvalidFileNameChar(c)) out += c;
    return out;
}

// Copies the text between tags and replaces the known ones, matching their names exactly,
// including case. In "A&[Foo]&[Date]" the unknown tag loses just its opener, which gives "AFoo]"
// followed by the date.
std::wstring ExpandFileName(const std::wstring& t, const std::tm& local) {
    const std::wstring date = Formatted(L"%Y%m%d", local);
    const std::wstring time = Formatted(L"%H%M%S", local);
    std::wstring out;
    if (t.empty()) return out;
    std::size_t d = 0;
    std::size_t c = t.find(L"&[", d);
    while (c != std::wstring::npos) {
        const std::size_t f = t.find(L']', c + 2);
        // An opener without a closing bracket ends the search; the rest is copied below without
        // the opener.
        if (f == std::wstring::npos) break;
        out += WithoutTagOpeners(t.substr(d, c - d));
        const std::wstring tag = t.substr(c + 2, f - c - 2);
        if (tag == L"Date") {
            out += date;
            d = f + 1;
        } else if (tag == L"Time") {
            out += time;
            d = f + 1;
        } else {
            // Resumes right behind the opener, not behind the bracket, so the inner tag of
            // "&[&[Date]" is still found.
            d = c + 2;
        }
        c = t.find(L"&[", d);
    }
    if (d < t.size()) out += WithoutTagOpeners(t.substr(d));
    return out;
}

// The folder must already end in a separator, as none is added. If "Image.png" and "Image_1.png"
// exist, the result uses "Image_2.png".
std::wstring FreeImagePath(const std::wstring& folder, const std::wstring& name, const std::wstring& extension,
                           const std::function<bool(const std::wstring&)>& exists) {
    std::wstring path = folder + name + extension;
    for (long i = 1; exists(path); ++i)
        path = folder + name + L"_" + std::to_wstring(i) + extension;
    return path;
}

long ScaledSize(long size, int percent) {
    // The product is formed in 64 bits because long has 32 bits on Windows. 33 percent of 1001 is
    // 330.33 and gives 330.
    return static_cast<long>(static_cast<long long>(percent) * size / 100);
}

long PercentValue(const std::wstring& text) {
    // Trailing text is ignored, so "50abc" is 50, and a number too large for long becomes its
    // largest value, which ClampPercentText turns into 200.
    return std::wcstol(text.c_str(), nullptr, 10);
}

bool ClampPercentText(const std::wstring& text, std::wstring& corrected) {
    const long value = PercentValue(text);
    if (value >= 1 && value <= 200) return false;
    // Empty or non-numeric text reads as 0 and therefore becomes "1".
    corrected = value <= 0 ? L"1" : L"200";
    return true;
}

std::wstring FolderForSaving(const std::wstring& folder) {
    std::wstring out = folder;
    if (!out.empty() && out.back() != L'\\') out += L'\\';
    // The cut comes after the separator is added, so a folder of exactly 255 characters without
    // one loses it again; LoadCaptureSettings puts it back.
    return out.substr(0, 255);
}

std::wstring TemplateForSaving(const std::wstring& nameTemplate) {
    return nameTemplate.substr(0, 255);
}

int RatioForSaving(const std::wstring& text) {
    const long value = PercentValue(text);
    // There is no limit of 200 here: 500 is stored as it is, and LoadCaptureSettings later reads
    // it as 100.
    return value > 0 && value <= 0x7FFFFFFF ? static_cast<int>(value) : 100;
}

std::wstring InsertTag(const std::wstring& text, std::size_t from, std::size_t to, const std::wstring& name,
                       std::size_t& caret) {
    // Both ends are brought into the text first, since substr throws for a start beyond it. A `to`
    // before `from` becomes a plain insertion: "Date" at 5 in "Image" gives "Image&[Date]" with
    // the caret at 12.
    from = std::min(from, text.size());
    to = std::min(std::max(to, from), text.size());
    const std::wstring tag = L"&[" + name + L"]";
    caret = from + tag.size();
    return text.substr(0, from) + tag + text.substr(to);
}

bool UsePlainBackground(std::int16_t words[4], std::uint32_t colour) {
    // The lowest byte is red: 0x00336699 becomes 0, 153, 102, 51.
    const std::int16_t wanted[4] = {0, static_cast<std::int16_t>(colour & 0xFF), static_cast<std::int16_t>((colour >> 8) & 0xFF),
                                    static_cast<std::int16_t>((colour >> 16) & 0xFF)};
    if (std::equal(wanted, wanted + 4, words)) return false;
    std::copy(wanted, wanted + 4, words);
    return true;
}

void RememberedSize::InitOnce(const StoredSettings& stored) {
    // Later calls must not overwrite the values that RatioModel has written since the first one.
    if (initialised) return;
    initialised = true;
    keepAspect = (stored.flags & 0x1) != 0;
    // As the capture without the dialog takes them: a hand-edited 100000 would ask for a picture a
    // thousand times the screen's size.
    widthPercent = stored.widthRatio >= 1 && stored.widthRatio <= 200 ? stored.widthRatio : 100;
    heightPercent = stored.heightRatio >= 1 && stored.heightRatio <= 200 ? stored.heightRatio : 100;
}

RatioModel::RatioModel(RememberedSize& remembered, long capturedWidth, long capturedHeight)
    : m_remembered(remembered),
      m_capturedWidth(capturedWidth),
      m_capturedHeight(capturedHeight),
      m_width(std::to_wstring(remembered.widthPercent)),
      m_height(std::to_wstring(remembered.heightPercent)),
      m_keepAspect(remembered.keepAspect) {
    // Computes the first result size. Differing percents stay different even under keep aspect
    // until an edit or SetKeepAspect aligns them.
    Update();
}

std::wstring RatioModel::ResultText() const {
    return std::to_wstring(m_resultHeight) + L" x " + std::to_wstring(m_resultWidth);
}

void RatioModel::Edit(std::wstring& mine, std::wstring& other, const std::wstring& text) {
    mine = text;
    std::wstring corrected;
    // Corrected before the copy, so both edits get the valid value: "250" under keep aspect makes
    // both "200", and 1920 by 1080 becomes 3840 by 2160.
    if (ClampPercentText(mine, corrected)) mine = corrected;
    if (m_keepAspect) other = mine;
    Update();
}

void RatioModel::SetKeepAspect(bool on) {
    m_keepAspect = on;
    if (on) m_width = m_height;
    Update();
}

void RatioModel::Update() {
    const long widthPercent = PercentValue(m_width);
    const long heightPercent = PercentValue(m_height);
    // Remembered on every change, with no separate confirming step in this class.
    m_remembered.widthPercent = widthPercent;
    m_remembered.heightPercent = heightPercent;
    m_resultWidth = ScaledSize(m_capturedWidth, static_cast<int>(widthPercent));
    m_resultHeight = ScaledSize(m_capturedHeight, static_cast<int>(heightPercent));
    m_remembered.keepAspect = m_keepAspect;
}

} // namespace ScreenShot
