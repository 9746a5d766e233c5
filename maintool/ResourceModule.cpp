#include "maintool/ResourceModule.h"

#include "platform/Utf8.h"

#include <dlfcn.h>
#include <unistd.h>

namespace {

template <typename F> bool Bind(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(handle, name));
    return out != nullptr;
}

} // namespace

std::string ResourceModule::ProgramFolder() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string program(path, static_cast<std::size_t>(n));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

bool ResourceModule::Load(const std::string& path) {
    Free();
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    if (!Bind(handle, maintoolres::kLanguageSymbol, m_language) ||
        !Bind(handle, maintoolres::kStringSymbol, m_string) ||
        !Bind(handle, maintoolres::kDialogSymbol, m_dialog) ||
        !Bind(handle, maintoolres::kIconSymbol, m_icon) ||
        !Bind(handle, maintoolres::kVersionSymbol, m_version)) {
        ::dlclose(handle);
        m_language = nullptr;
        m_string = nullptr;
        m_dialog = nullptr;
        m_icon = nullptr;
        m_version = nullptr;
        return false;
    }
    m_handle = handle;
    return true;
}

void ResourceModule::Free() {
    if (m_handle) ::dlclose(m_handle);
    m_handle = nullptr;
    m_language = nullptr;
    m_string = nullptr;
    m_dialog = nullptr;
    m_icon = nullptr;
    m_version = nullptr;
}

std::int32_t ResourceModule::Language() const {
    return m_language ? m_language() : 0;
}

std::wstring ResourceModule::String(std::int32_t id) const {
    const char* text = m_string ? m_string(id) : nullptr;
    return text ? platform::WideFromUtf8(text) : std::wstring();
}

const MaintoolResDialog* ResourceModule::Dialog(std::int32_t id) const {
    return m_dialog ? m_dialog(id) : nullptr;
}

const MaintoolResIcon* ResourceModule::Icon(std::int32_t id) const {
    return m_icon ? m_icon(id) : nullptr;
}

std::string ResourceModule::Version(const char* name) const {
    const char* value = m_version ? m_version(name) : nullptr;
    return value ? value : "";
}
