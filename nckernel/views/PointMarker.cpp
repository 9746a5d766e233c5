/*
 * Draws one small mark, a point or a filled triangle with an optional text, looked up by its kind
 * in a single table that lives in a function static. The rows are filled from constant seeds on
 * first use, and relabelling overwrites the texts from the loaded machine definition's commands.
 * Drawing and relabelling share that table, so a new text shows from the next mark drawn. A row of
 * kind -1 ends each walk over the rows.
 */
#include "nckernel/views/PointMarker.h"

#include "cutsolid/slview.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/views/KernelView.h"

#include <GL/gl.h>

#include <cstdio>
#include <cwchar>

namespace {

struct MarkerSeed {
    int32_t kind;
    const wchar_t* label;
    int32_t ncCode;
    int32_t dx, dy, shape;
};

constexpr int P = kPointMarkerPoint;
constexpr int T = kPointMarkerTriangle;

// clang-format off
constexpr MarkerSeed kSeeds[kPointMarkerRows] = {
    {17, L"", 0, 7, 8, T}, {18, L"", 0, 7, 8, T},
    {19, L"F", 0, 0, 5, P}, {20, L"R", 0, 0, 5, P}, {21, L"M", 0, 0, 5, P}, {96, L"O", 0, 0, 5, P},
    {22, L"54", 0, 0, 5, P}, {23, L"55", 0, 0, 5, P}, {24, L"56", 0, 0, 5, P}, {25, L"57", 0, 0, 5, P},
    {26, L"58", 0, 0, 5, P}, {27, L"59", 0, 0, 5, P}, {28, L"5X", 0, 0, 5, P},
    {29, L"81", 5081, 0, 5, P}, {30, L"82", 5082, 0, 5, P}, {31, L"83", 5083, 0, 5, P},
    {32, L"84", 5084, 0, 5, P}, {33, L"85", 5085, 0, 5, P}, {34, L"86", 5086, 0, 5, P},
    {35, L"87", 5087, 0, 5, P}, {36, L"88", 5088, 0, 5, P}, {37, L"89", 5089, 0, 5, P},
    {38, L"90", 5190, 0, 5, P}, {39, L"92", 5192, 0, 5, P}, {40, L"94", 5194, 0, 5, P},
    {41, L"70", 5070, 0, 5, P}, {42, L"71", 5071, 0, 5, P}, {43, L"72", 5072, 0, 5, P},
    {44, L"73", 5073, 0, 5, P}, {45, L"74", 5074, 0, 5, P}, {46, L"75", 5075, 0, 5, P},
    {47, L"76", 5076, 0, 5, P}, {48, L"77", 5077, 0, 5, P}, {49, L"78", 5078, 0, 5, P},
    {50, L"79", 5079, 0, 5, P}, {67, L"831", 5831, 0, 5, P}, {68, L"841", 5841, 0, 5, P},
    {69, L"842", 5842, 0, 5, P}, {70, L"843", 5843, 0, 5, P}, {71, L"861", 5861, 0, 5, P},
    {82, L"178", 5378, 0, 5, P}, {83, L"179", 5379, 0, 5, P}, {84, L"181", 5380, 0, 5, P},
    {85, L"182", 5381, 0, 5, P}, {86, L"183", 5382, 0, 5, P}, {87, L"184", 5383, 0, 5, P},
    {88, L"185", 5384, 0, 5, P}, {89, L"186", 5385, 0, 5, P}, {90, L"187", 5386, 0, 5, P},
    {91, L"188", 5387, 0, 5, P}, {92, L"189", 5388, 0, 5, P}, {93, L"190", 5390, 0, 5, P},
    {94, L"186", 5104, 0, 5, P}, {51, L"", 0, 0, 0, P},
    {72, L"H", 0, 0, 5, P}, {73, L"P", 0, 0, 5, P}, {74, L"H1", 0, 0, 5, P}, {75, L"H2", 0, 0, 5, P},
    {76, L"H3", 0, 0, 5, P}, {77, L"H4", 0, 0, 5, P}, {78, L"H5", 0, 0, 5, P}, {79, L"H6", 0, 0, 5, P},
    {80, L"H7", 0, 0, 5, P}, {81, L"H8", 0, 0, 5, P},
    {97, L"P1", 0, 2, 5, P}, {98, L"P2", 0, 2, 5, P}, {99, L"P3", 0, 2, 5, P},
    {100, L"R", 0, -10, 5, P}, {101, L"I", 0, -10, 5, P}, {102, L"Z", 0, -10, -10, P}, {103, L"E", 0, 5, 5, P},
};
// clang-format on

struct MarkerTable {
    // The extra row is not touched by Seed and keeps its default kind -1, which is the end mark
    // the loops rely on.
    PointMarkerRow rows[kPointMarkerRows + 1];
    MarkerTable() { Seed(); }
    void Seed() {
        for (int i = 0; i < kPointMarkerRows; ++i) {
            const MarkerSeed& s = kSeeds[i];
            // Assigning the whole row also zeroes the label, so copying at most 15 characters
            // leaves a terminator and no rest of a longer earlier text.
            rows[i] = {s.kind, s.ncCode, s.dx, s.dy, s.shape, {}};
            std::wcsncpy(rows[i].label, s.label, kPointMarkerLabelChars - 1);
        }
    }
};

MarkerTable& Table() {
    static MarkerTable table;
    return table;
}

// The word of the machine definition's command of `code` as the file writes it, without its letter
// ("G081" gives "081"); false when the file does not define the command.
bool MachineWordOf(int32_t code, wchar_t* label) {
    // The groups and their definitions are searched in list order and the first definition of the
    // code wins.
    for (const NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (const NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
            // The row number comes from the definition, so it is checked before it indexes the
            // command table.
            if (d->row < 0 || d->row >= kNcCommandRowCount) continue;
            if (NcCommandTable[d->row].code != code) continue;
            // An empty word has no letter to skip; it still counts as found and gives an empty
            // label.
            const wchar_t* word = d->word[0] != L'\0' ? d->word + 1 : d->word;
            std::wcsncpy(label, word, kPointMarkerLabelChars - 1);
            label[kPointMarkerLabelChars - 1] = L'\0';
            return true;
        }
    return false;
}

} // namespace

PointMarkerRow* PointMarkerTable() {
    return Table().rows;
}

void RelabelPointMarkers() {
    MarkerTable& table = Table();
    // Seeding first drops the words of the previous definition; a code that the new one lacks
    // would otherwise keep the old word.
    table.Seed();
    for (PointMarkerRow* row = table.rows; row->kind != -1; ++row) {
        wchar_t label[kPointMarkerLabelChars] = {};
        // Both buffers hold 16 characters, so the copy fits. Kind 29 has code 5081 and starts as
        // "81"; a definition that writes the command "G081" makes it "081".
        if (row->ncCode != 0 && MachineWordOf(row->ncCode, label)) std::wcscpy(row->label, label);
    }
}

void DrawPointMarker(QxViewCtx* view, int32_t x, int32_t y, int16_t kind, uint32_t colour) {
    const PointMarkerRow* row = PointMarkerTable();
    while (row->kind != -1 && row->kind != kind)
        ++row;
    // Reached for an unknown kind and also for -1 itself, before any GL state is changed.
    if (row->kind == -1) return;
    // Red is the low byte: 0x00FFFF gives red 255, green 255, blue 0.
    glColor3ub(static_cast<GLubyte>(colour & 0xFF), static_cast<GLubyte>((colour >> 8) & 0xFF),
               static_cast<GLubyte>((colour >> 16) & 0xFF));
    if (row->shape == kPointMarkerPoint) {
        // The size has to be set before glBegin, and it stays set for whatever the caller draws
        // next.
        glPointSize(static_cast<GLfloat>(GetGuiSimSettings().pointSize));
        glBegin(GL_POINTS);
        glVertex3i(x, y, 0);
        glEnd();
    }
    if (view == nullptr) return;
    if (row->shape == kPointMarkerTriangle) {
        // Kind 17 (dx 7, dy 8) at (100, 50) gets the corners (100, 50), (107, 58) and (93, 58).
        glBegin(GL_TRIANGLES);
        glVertex2i(x, y);
        glVertex2i(x + row->dx, y + row->dy);
        glVertex2i(x - row->dx, y + row->dy);
        glEnd();
    }
    if (view->slView != nullptr && row->label[0] != L'\0')
        slDrawStringGL(view->slView, row->label, x + row->dx, y + row->dy);
}
