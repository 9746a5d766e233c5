// The loaded resource library: every dialog, icon and string of the program comes from it.
#pragma once

#include "maintoolres/MaintoolResources.h"

#include <cstdint>
#include <string>

class ResourceModule {
public:
    ResourceModule() = default;
    ~ResourceModule() { Free(); }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    // The library's file name, as the program looks for it.
    static constexpr const char* kLibraryName = "libmaintoolres.so";
    // The folder of the running program file, with its trailing '/'; empty when unknown.
    static std::string ProgramFolder();

    // Loads the library at `path` and binds its entry points; false (nothing held) when either fails.
    bool Load(const std::string& path);
    void Free();
    bool IsLoaded() const { return m_handle != nullptr; }

    std::int32_t Language() const;
    // The text of string `id`, empty when there is none.
    std::wstring String(std::int32_t id) const;
    const MaintoolResDialog* Dialog(std::int32_t id) const;
    const MaintoolResIcon* Icon(std::int32_t id) const;
    std::string Version(const char* name) const;

private:
    void* m_handle = nullptr;
    std::int32_t (*m_language)() = nullptr;
    const char* (*m_string)(std::int32_t) = nullptr;
    const MaintoolResDialog* (*m_dialog)(std::int32_t) = nullptr;
    const MaintoolResIcon* (*m_icon)(std::int32_t) = nullptr;
    const char* (*m_version)(const char*) = nullptr;
};
