// The screenshot capture without the toolkit: the settings as one capture uses them, the file name
// built from the template, the first free path, the scaled output size, the screen area a capture may
// cover across monitors, and the percent edits of the size dialog.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace ScreenShot {

// The capture commands.
constexpr int kCmdActiveView = 33248, kCmdViewFirst = 33249, kCmdViewLast = 33254, kCmdMainWindow = 33255,
              kCmdInteractive = 33256, kCmdRepeat = 33257, kCmdApplication = 33258;
constexpr int kResultDone = 1, kResultNone = 2;

struct Rect {
    long left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    long Width() const { return right - left; }
    long Height() const { return bottom - top; }
    bool Contains(long x, long y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;
};
Rect Normalised(Rect r);
// Empty when the two do not overlap.
Rect Intersect(const Rect& a, const Rect& b);
Rect Union(const Rect& a, const Rect& b);

// The work areas of two monitors joined as the capture may cover them: side by side gives the band
// common to both across their whole width; apart, the bounding rectangle.
Rect MergeWorkAreas(const Rect& a, const Rect& b);
// The work area under a screen point; empty when no monitor is there.
using MonitorAt = std::function<Rect(long x, long y)>;
// The area a capture of `target` may cover: the merged work areas of the monitors at its corners,
// or the monitor at its centre when those give nothing or the main window is maximized.
Rect ComputeCaptureArea(const Rect& target, bool mainMaximized, const MonitorAt& monitorAt);
// The clip of an interactive drag (screen coordinates): the start monitor's area when the end point
// lies on a monitor of the same work area, else the capture area, or the start monitor's area again
// when the start lies outside the capture area; each cut to the window.
Rect DragClip(const Rect& window, const Rect& workArea, const Rect& startMonitor, const Rect& endMonitor, long startX,
              long startY);

// The settings record as it is stored.
struct StoredSettings {
    int format = 0; // 0 JPEG, 1 PNG, 2 BMP
    std::wstring folder;
    std::wstring nameTemplate = L"Image";
    int widthRatio = 100, heightRatio = 100;
    std::uint32_t flags = 1; // 1 keep aspect, 2 clipboard, 4 ask each time, 8 background colour mode
};

// What one capture writes with.
struct CaptureSettings {
    std::wstring folder; // ends in '\'
    std::wstring nameTemplate;
    int format = 0;
    std::wstring extension;
    std::wstring mimeType;
    int widthRatio = 100, heightRatio = 100;
    bool toClipboard = false;
    bool askEachTime = false;
};

struct FolderServices {
    // The user's pictures folder; empty when there is none.
    std::function<std::wstring()> picturesFolder;
    std::wstring userDataFolder;
    // Creates the folder with every missing parent; false on failure.
    std::function<bool(const std::wstring&)> createFolders;
    std::function<bool(const std::wstring&)> folderExists;
};

// The default save folder below the pictures folder, without the closing '\'; empty without one.
std::wstring DefaultFolder(const std::wstring& picturesFolder);
CaptureSettings LoadCaptureSettings(const StoredSettings& stored, const FolderServices& folders);

// Removes every character a file name cannot hold.
std::wstring RemoveInvalidFileNameChars(const std::wstring& text);
// Index of the first such character; npos when there is none.
std::size_t FirstInvalidFileNameChar(const std::wstring& text);
// The template with "&[Date]" and "&[Time]" replaced from `local`; any other "&[" is dropped.
std::wstring ExpandFileName(const std::wstring& nameTemplate, const std::tm& local);
// folder + name + extension, or with "_1", "_2", ... before the extension while that path exists.
std::wstring FreeImagePath(const std::wstring& folder, const std::wstring& name, const std::wstring& extension,
                           const std::function<bool(const std::wstring&)>& exists);
// percent x size / 100, truncated toward zero.
long ScaledSize(long size, int percent);

// The percent edits of the settings page and the size dialog: text outside 1 to 200 is replaced.
// Returns true with the replacement in `corrected` when the text has to change.
bool ClampPercentText(const std::wstring& text, std::wstring& corrected);
// The integer value of a percent text (0 for text that is not a number).
long PercentValue(const std::wstring& text);

// The settings page's values as its OK stores them: a folder gets its closing '\' and, like the
// template, at most 255 characters; a percent that is not above 0 falls back to 100.
std::wstring FolderForSaving(const std::wstring& folder);
std::wstring TemplateForSaving(const std::wstring& nameTemplate);
int RatioForSaving(const std::wstring& text);
// Replaces the selection [from, to) of a template by the tag "&[<name>]"; `caret` comes after it.
std::wstring InsertTag(const std::wstring& text, std::size_t from, std::size_t to, const std::wstring& name,
                       std::size_t& caret);

// The views' background words (mode, then red, green, blue) switched to the plain capture colour
// (0x00BBGGRR); false when they already show it and nothing changed.
bool UsePlainBackground(std::int16_t words[4], std::uint32_t colour);

// The size values remembered between captures of one program run.
struct RememberedSize {
    bool initialised = false;
    bool keepAspect = true;
    long widthPercent = 100, heightPercent = 100;
    void InitOnce(const StoredSettings& stored);
};

// The size dialog's state: the two percent texts, keep aspect and the resulting size.
class RatioModel {
public:
    RatioModel(RememberedSize& remembered, long capturedWidth, long capturedHeight);
    const std::wstring& WidthText() const { return m_width; }
    const std::wstring& HeightText() const { return m_height; }
    bool KeepAspect() const { return m_keepAspect; }
    long ResultWidth() const { return m_resultWidth; }
    long ResultHeight() const { return m_resultHeight; }
    // "%ld x %ld" of the resulting height and width.
    std::wstring ResultText() const;
    // A percent edit changed to `text` (width or height): clamped, copied to the other edit under
    // keep aspect, then the result updated.
    void SetWidthText(const std::wstring& text) { Edit(m_width, m_height, text); }
    void SetHeightText(const std::wstring& text) { Edit(m_height, m_width, text); }
    // Checking keep aspect copies the height text into the width text.
    void SetKeepAspect(bool on);
    void Update();

private:
    void Edit(std::wstring& mine, std::wstring& other, const std::wstring& text);
    RememberedSize& m_remembered;
    long m_capturedWidth, m_capturedHeight;
    std::wstring m_width, m_height;
    bool m_keepAspect;
    long m_resultWidth = 0, m_resultHeight = 0;
};

} // namespace ScreenShot
