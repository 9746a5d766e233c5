// Writers of the stock to a file: the caller picks one by the output type and calls Save. The writing
// itself is the kernel's; these classes choose the kernel call, write beside the target and rename,
// and show the message dialog after a failure when asked to.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// What the writers need of the kernel and the application.
class IStockOutputHost {
public:
    virtual ~IStockOutputHost() = default;
    virtual long guiFileSaveWrk(long stockId, long flag, const wchar_t* path) = 0;
    virtual long guiFileSaveWrkForBatch(long stockId, long flag, const wchar_t* path) = 0;
    virtual long guiFileSaveWrkToStl(long stockId, const wchar_t* path) = 0;
    virtual long guiFileSaveWrkToDxf(long stockId, const wchar_t* path) = 0;
    // The application's batch-mode flag.
    virtual bool IsBatchMode() = 0;
    virtual void ShowMessageDialog() = 0;
};

// Output type codes of the callers.
enum StockOutputType : int { kStockOutputWrk = 4, kStockOutputStl = 8, kStockOutputDxf = 12 };

class CSaveWrk {
public:
    CSaveWrk(IStockOutputHost& host, int showMessages) : m_host(host), m_showMessages(showMessages) {}
    virtual ~CSaveWrk() = default;
    // 0 when the file was written; the kernel's negative status otherwise (the target is then
    // unchanged).
    virtual long Save(long stockId, const wchar_t* path);

protected:
    // One kernel write of the stock to `path`.
    virtual long Write(long stockId, const wchar_t* path);
    IStockOutputHost& m_host;

private:
    int m_showMessages;
};

class CSaveStl : public CSaveWrk {
public:
    using CSaveWrk::CSaveWrk;

protected:
    long Write(long stockId, const wchar_t* path) override;
};

class CSaveDxf : public CSaveWrk {
public:
    using CSaveWrk::CSaveWrk;

protected:
    long Write(long stockId, const wchar_t* path) override;
};

// The most characters of a path the kernel's stock writers take; they cut longer ones.
constexpr std::size_t kStockWriterPathMax = 259;

// Runs write(partial) for a file beside `path` and renames it over `path` when write returned 0; on
// failure the partial file is removed and `path` keeps its former content. A replaced file keeps its
// permissions, and through a link the file it leads to is replaced. The status of write, or -1 when
// the rename failed, the path is empty, or it names something other than a regular file that may be
// written (a pipe, a device, a folder, a file without write permission), which is left untouched.
// With a pathLimit (the most characters `write` takes in a path), a longer `path` is refused with -1
// and the partial name is kept within the limit; when no name beside the target fits, the target
// itself is written.
long WriteBesideAndRename(const wchar_t* path, const std::function<long(const wchar_t*)>& write,
                          std::size_t pathLimit = 0);
// The same checks, for a `write` whose messages name the file it is given: it writes `path` itself
// (through a link, the file the link leads to) while the former file waits beside it under another
// name; on failure what write left is removed and the former file comes back, on success the former
// file is removed and the new one takes its permissions.
long WriteMovingAside(const wchar_t* path, const std::function<long(const wchar_t*)>& write,
                      std::size_t pathLimit = 0);

// The file a replacing write of `path` puts its content in: through a link the file the link leads
// to, so that the link stays; the path itself otherwise (also for a link that leads nowhere).
std::wstring ReplacedFile(const std::wstring& path);
// False when `path` (through a link, the file it leads to) names something a write beside it may not
// replace: a pipe, a device, a folder, a file without write permission. A missing file may be made.
bool IsReplaceableTarget(const std::wstring& path);

// The writer of an output type code; null for a code that saves nothing.
std::unique_ptr<CSaveWrk> MakeStockWriter(int outputType, IStockOutputHost& host, int showMessages);
// The output type for a file name: ".stl" STL, ".dxf" DXF (either case), anything else WRK.
int StockOutputTypeOfPath(const std::wstring& path);
