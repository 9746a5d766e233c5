// An add-in library for the manager's tests. Its behaviour is fixed at build time by definitions:
// ADDIN_MASK (served types), ADDIN_COMPILER (its compiler version), ADDIN_FILES (paths produced by a
// load), ADDIN_REFUSE (refuses every product mode), ADDIN_NO_COMPILER (lacks the version entry).
// Every call is appended to the file $QXADDIN_TEST_LOG so that the tests see what the program did;
// $QXADDIN_TEST_SCRIPT gives the save dialogue's command codes, comma-separated.
#include "simstudio/shell/QxAddInApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include <dlfcn.h>

#ifndef ADDIN_MASK
#define ADDIN_MASK 0x041
#endif
#ifndef ADDIN_COMPILER
#define ADDIN_COMPILER 1930
#endif
#ifndef ADDIN_FILES
#define ADDIN_FILES 3
#endif

#define ADDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Log(const std::string& line) {
    const char* path = std::getenv("QXADDIN_TEST_LOG");
    if (!path) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text) out += static_cast<char>(*text);
    return out;
}

std::string Num(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

int g_file = 0;
std::wstring g_path;
std::vector<int> g_script;
std::size_t g_step = 0;

} // namespace

ADDIN_EXPORT std::uint16_t QXADDINGetType() {
    Log("GetType");
    return ADDIN_MASK;
}

ADDIN_EXPORT std::int32_t QXADDINGetDescription(std::int32_t type, wchar_t* buffer, std::int32_t size) {
    Log("GetDescription " + std::to_string(type) + " " + std::to_string(size));
    // Type 0x100 has no description: it is listed in the mask only.
    if (type == 0x100) return 0;
    std::swprintf(buffer, static_cast<std::size_t>(size), L"converter for type %d", type);
    return 1;
}

ADDIN_EXPORT void QXADDINSetMilvoxVersion(std::int32_t version) {
    Log("SetMilvoxVersion " + std::to_string(version));
}

ADDIN_EXPORT void QXADDINSetMilvoxWatch(const wchar_t* edition) {
    Log("SetMilvoxWatch " + Narrow(edition));
}

ADDIN_EXPORT std::int32_t QXADDINEnableMilvoxWatch(std::int32_t mode) {
    Log("EnableMilvoxWatch " + std::to_string(mode));
#ifdef ADDIN_REFUSE
    return 0;
#else
    return 1;
#endif
}

ADDIN_EXPORT void QXADDINShowAdvanced(std::int32_t type) {
    Log("ShowAdvanced " + std::to_string(type));
    // The add-in's own window runs a message loop: the test program may come back in meanwhile.
    if (auto reenter = reinterpret_cast<void (*)()>(::dlsym(RTLD_DEFAULT, "QxAddInTestReenter"))) reenter();
}

#ifndef ADDIN_NO_COMPILER
ADDIN_EXPORT std::int32_t QXADDINGetVisualCVersion() {
    return ADDIN_COMPILER;
}
#endif

ADDIN_EXPORT std::int32_t QXADDINLoadFile(std::int32_t type, const wchar_t* path) {
    Log("LoadFile " + std::to_string(type) + " " + Narrow(path));
    g_file = 0;
    g_path = path;
    return ADDIN_FILES > 0 ? 1 : 0;
}

ADDIN_EXPORT const wchar_t* QXADDINGetFilePath() {
    static std::wstring current;
    current = g_path + L"." + std::to_wstring(g_file + 1);
    return current.c_str();
}

ADDIN_EXPORT std::int32_t QXADDINLoadNextFile() {
    return ++g_file < ADDIN_FILES ? 1 : 0;
}

ADDIN_EXPORT std::int32_t QXADDINSaveFile(std::int32_t type, const wchar_t* path) {
    Log("SaveFile " + std::to_string(type) + " " + Narrow(path));
    g_path = path;
    g_file = 0;
    g_script.clear();
    g_step = 0;
    if (const char* script = std::getenv("QXADDIN_TEST_SCRIPT")) {
        const char* p = script;
        while (*p) {
            char* end = nullptr;
            g_script.push_back(static_cast<int>(std::strtol(p, &end, 10)));
            if (end == p) break;
            p = *end == ',' ? end + 1 : end;
        }
    }
    return 1;
}

ADDIN_EXPORT std::int32_t QXADDINSaveCommand() {
    return g_step < g_script.size() ? g_script[g_step++] : -1;
}

ADDIN_EXPORT void QXADDINDoneCommand(std::int32_t code) {
    Log("DoneCommand " + std::to_string(code));
}

ADDIN_EXPORT void QXADDINSetPos(std::int32_t code, std::int32_t index, qxpos p) {
    Log("SetPos " + std::to_string(code) + " " + std::to_string(index) + " " + Num(p.x) + " " + Num(p.y) + " " +
        Num(p.z));
}

ADDIN_EXPORT qxpos QXADDINGetPos(std::int32_t code, std::int32_t index) {
    Log("GetPos " + std::to_string(code) + " " + std::to_string(index));
    return qxpos{static_cast<double>(index), 10.0 * index, 0.5};
}
