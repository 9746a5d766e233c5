#include "platform/PngWriter.h"

#include "platform/FileSystem.h"

#include <png.h>

#include <cstdio>

#include <unistd.h>

namespace platform {

namespace {

// libpng reports errors by longjmp; this function holds no C++ objects with destructors across setjmp.
bool WriteRows(std::FILE* file, int width, int height, const std::uint8_t* rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb + stride * y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePngRgb(const std::filesystem::path& path, int width, int height, const std::uint8_t* rgb) {
    if (width <= 0 || height <= 0 || !rgb) return false;
    // Written beside the target and renamed over it: a failed write keeps an earlier image.
    ReplacingFile target;
    // The path is the file system's own: no round trip through wide text, which would read a '\' as
    // a separator and turn bytes that are not UTF-8 into another name.
    if (!target.OpenNative(path.string())) return false;
    const int fd = ::dup(target.get());
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    bool ok = WriteRows(file, width, height, rgb);
    ok = (std::fclose(file) == 0) && ok;
    return ok && target.Commit();
}

} // namespace platform
