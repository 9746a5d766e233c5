#include "simstudiores/StringTable.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace simstudiores {
namespace {

// Each owner keeps its texts in its own file so that edits of different subsystems never meet.
const StringEntry kEntries[] = {
#include "simstudiores/strings_app.inc"
#include "simstudiores/strings_nceditor.inc"
#include "simstudiores/strings_batch.inc"
#include "simstudiores/strings_panes.inc"
#include "simstudiores/strings_project.inc"
#include "simstudiores/strings_settings.inc"
#include "simstudiores/strings_settingpages.inc"
#include "simstudiores/strings_shell.inc"
#include "simstudiores/strings_uikit.inc"
#include "simstudiores/strings_workrec.inc"
#include "simstudiores/strings_frame.inc"
#include "simstudiores/strings_tooldlg.inc"
#include "simstudiores/strings_toolmill.inc"
#include "simstudiores/strings_workui.inc"
#include "simstudiores/strings_toolpath.inc"
#include "simstudiores/strings_setwrkjig.inc"
#include "simstudiores/strings_toollist.inc"
#include "simstudiores/strings_vmpane.inc"
#include "simstudiores/strings_vmfile.inc"
#include "simstudiores/strings_calc.inc"
#include "simstudiores/strings_cutgraph.inc"
#include "simstudiores/strings_modelcomp.inc"
#include "simstudiores/strings_vmdlg.inc"
#include "simstudiores/strings_dxfhole.inc"
#include "simstudiores/strings_shapesel.inc"
#include "simstudiores/strings_report.inc"
#include "simstudiores/strings_output.inc"
#include "simstudiores/strings_toollib.inc"
#include "simstudiores/strings_toolface.inc"
#include "simstudiores/strings_textimp.inc"
#include "simstudiores/strings_toolhold.inc"
#include "simstudiores/strings_keymouse.inc"
#include "simstudiores/strings_optim.inc"
#include "simstudiores/strings_shellx.inc"
#include "simstudiores/strings_shellsave.inc"
#include "simstudiores/strings_mdbgstep.inc"
#include "simstudiores/strings_splash.inc"
#include "simstudiores/strings_framepop.inc"
#include "simstudiores/strings_procopt.inc"
#include "simstudiores/strings_toolload.inc"
#include "simstudiores/strings_toolopt.inc"
#include "simstudiores/strings_mainmenu.inc"
    {0, ""},
};

// Sorted once, then read without locks by any thread.
const std::vector<StringEntry>& Sorted() {
    static const std::vector<StringEntry> table = [] {
        std::vector<StringEntry> v(std::begin(kEntries), std::end(kEntries) - 1);
        std::stable_sort(v.begin(), v.end(),
                         [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
        return v;
    }();
    return table;
}

const StringEntry* Find(std::uint32_t id) {
    const auto& t = Sorted();
    auto it = std::lower_bound(t.begin(), t.end(), id,
                               [](const StringEntry& e, std::uint32_t v) { return e.id < v; });
    return it != t.end() && it->id == id ? &*it : nullptr;
}

} // namespace

std::string_view LoadString(std::uint32_t id) {
    const StringEntry* e = Find(id);
    return e ? std::string_view(e->text) : std::string_view();
}

bool HasString(std::uint32_t id) {
    return Find(id) != nullptr;
}

std::size_t DuplicateStringIds(std::uint32_t* out, std::size_t capacity) {
    const auto& t = Sorted();
    std::size_t n = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i].id == t[i - 1].id && (n == 0 || out[n - 1] != t[i].id) && n < capacity) out[n++] = t[i].id;
    }
    return n;
}

} // namespace simstudiores
