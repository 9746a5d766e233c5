// Keyword tables of the tool file.
#include "toolform/qxltoollib.h"
#include "toolform/toollib/ToolFileText.h"

const tagToolDefLang qxl_holderdeflang[] = {{L"STD_HOLDER", 100001},
                                            {L"TAPER_HOLDER", 100002},
                                            {L"STEP_HOLDER", 100003},
                                            {L"TSTEP_HOLDER", 100004},
                                            {L"USER_HOLDER", 100005},
                                            {L"COMBINE_HOLDER", 100006},
                                            {nullptr, 0}};

const tagToolDefLang qxl_tfadeflang[] = {{L"CUT_CONDITION", 0}, {L"HOLE_CONDITION", 1}, {L"OPT_PARAMETER", 2},
                                         {L"WITH_IDX_NO", 3},   {L"BUSH", 4},           {L"CUTTER_XYZ", 5},
                                         {L"SHANK_STL", 6},     {L"SETANGLE", 7},       {L"CUT_VOLUME", 8},
                                         {L"CUTDEPTHQ", 9},     {L"INIT_TOOL_ORI", 10}, {L"SAMEHOLE", 11},
                                         {nullptr, 0}};

const tagToolDefLang qxl_tfaexattr_deflang[] = {{L"USERDEFEXSHANK", 0},
                                                {L"USERDEFEXATTR", 1},
                                                {L"CUTCOLOR", 2},
                                                {L"HOLDER", 3},
                                                {L"COMMENT", 4},
                                                {L"FACEMILLSHANK_POSZ", 8},
                                                {L"FACEMILLTIP_POSX", 9},
                                                {L"FACEMILL_RAMPINGANGLE", 12},
                                                {L"FACEMILLSHANKTYPE_1", 13},
                                                {L"FACEMILLSHANKTYPE_2", 14},
                                                {nullptr, 0}};

long FindDefLangCode(const tagToolDefLang* table, long code) {
    if (!table) return -1;
    for (long i = 0; table[i].word; ++i)
        if (table[i].code == code) return i;
    return -1;
}
