// The magazine behind samples/tools/sample.tol, built in code: every tool type, every insert shape,
// drills, user profiles, offsets, every holder type and the attribute lines.
#pragma once

#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

#include "toolfiles.h"

namespace toolfiles {

inline tagToolList* AddTool(tagToolMagazine* m, const tagToolList& t) {
    tagToolList* copy = qxlMallocNewToolList();
    copy->Copy(t);
    tagToolList** link = &m->tools;
    while (*link)
        link = &(*link)->next;
    *link = copy;
    return copy;
}

inline tagToolList MillTool(int number, int type, double D, double L, double E, const wchar_t* comment) {
    tagToolList t;
    t.kind = L'T';
    t.number = number;
    t.type = type;
    t.diameter = D, t.length = L, t.edgelength = E, t.shankdia = D;
    t.cutcolor = 136 + (number < 0 ? 0 : number % 7);
    std::wcsncpy(t.comment, comment, 63);
    return t;
}

inline tagToolList TurnTool(int number, int type, int hand, int tip, std::initializer_list<double> p,
                            wchar_t letter, std::initializer_list<double> tv, const wchar_t* comment) {
    tagToolList t;
    t.kind = L'T';
    t.number = number;
    t.type = t.bitetype = type;
    t.hand = hand;
    t.bitedigit = tip;
    // Placed as mounted on the lathe: outer holders lie outside the bar (180); boring bars and drills
    // point along the spindle axis out of the work (270), the left-hand bars from the -Y side, since
    // on the +Y side a left-hand bar would lie across the bore wall.
    const bool inner = type >= 80004 && type <= 80007;
    const bool drill = type >= 80008 && type <= 80010;
    t.setangle = inner ? (hand == 0 ? -270 : 270) : drill ? 270 : 180;
    t.cutcolor = 140;
    for (double v : p)
        t.cells[t.count1++].value = v;
    t.letter2 = letter;
    for (double v : tv)
        t.cells[48 + t.count2++].value = v;
    std::wcsncpy(t.comment, comment, 63);
    return t;
}

inline void AddHolder(tagToolMagazine* m, int id, int type, std::initializer_list<double> values,
                      const wchar_t* comment = L"", const wchar_t* name = nullptr) {
    tagHolderList* h = qxlMallocNewHolderList();
    h->id = name ? -2 : id;
    qxlSetTypeHolderList(h, m, type);
    for (double v : values)
        h->params[h->paramCount++] = v;
    std::wcsncpy(h->comment, comment, 63);
    qxlReturnHolderLength(h);
    qxlReturnHolderDia(h);
    if (name) {
        std::wcsncpy(h->name, name, 127);
        h->next = m->masterHolders;
        m->masterHolders = h;
    } else {
        h->next = m->holders;
        m->holders = h;
        qxlSortHolderList(&m->holders);
    }
}

inline Magazine BuildSampleMagazine() {
    Magazine m = NewMagazine();
    tagToolMagazine* g = m.get();

    tagToolList t1 = MillTool(1, kToolFlat, 10, 50, 20, L"荒加工 roughing");
    t1.holderid = 1;
    t1.vvalue = 120, t1.wvalue = 0.5;
    const float opt[6] = {1, 2, 3, 4, 5, 6};
    std::copy(opt, opt + 6, t1.optparams);
    // 500 mm/min at 3000 rpm, within 400-600 mm/min and 2500-3500 rpm.
    const double t1cut[10] = {500, 0, 3000, 400, 600, 0, 0, 2500, 3500, 0};
    std::copy(t1cut, t1cut + 10, t1.cutcond);
    t1.cutvolume[0] = 12.5, t1.cutvolumeint[0] = 3, t1.cutvolumeshort = 1;
    t1.bush = 1, t1.bushvalues[0] = 12, t1.bushvalues[1] = 30;
    // Measured on the presetter from the spindle's set point: the collet holder's length (100) and
    // the tool's, so the model hangs the tool where its holder seats.
    t1.usecutterxyz = 1, t1.cutterxyz[2] = 150;
    t1.setangle = 15;
    AddTool(g, t1);

    tagToolList t2 = MillTool(2, kToolBall, 6, 60, 20, L"finish");
    t2.holderid = 3, t2.bmark = 1, t2.fvalue = 300;
    AddTool(g, t2);
    tagToolList t3 = MillTool(3, kToolBullnose, 12, 70, 25, L"corner");
    t3.subvalue1 = 2, t3.hmark = 1, t3.cvalue = 1.5;
    AddTool(g, t3);
    tagToolList t4 = MillTool(4, kToolTapered, 8, 60, 30, L"taper");
    t4.subvalue1 = 1, t4.angle = 5, t4.sublength = 40;
    t4.shankdia = qxlGetTaperShankDia(8, 40, 5);
    AddTool(g, t4);
    tagToolList t5 = MillTool(5, kToolStepTaper, 6, 80, 30, L"step taper");
    t5.angle = 3, t5.sublength = 20, t5.subvalue1 = 5, t5.subvalue2 = 30;
    AddTool(g, t5);
    tagToolList t6 = MillTool(6, kToolTslot, 20, 60, 6, L"t-slot");
    t6.subvalue1 = 8, t6.subvalue2 = 2, t6.shankdia = 8;
    AddTool(g, t6);
    tagToolList t7 = MillTool(7, kToolTslot2, 20, 60, 6, L"t-slot 2");
    t7.subvalue1 = 8, t7.subvalue2 = 12, t7.shankdia = 8;
    AddTool(g, t7);
    tagToolList t8 = MillTool(8, kToolTap, 10, 40, 20, L"M10 tap");
    t8.subvalue1 = 2, t8.subvalue2 = 1.5, t8.subvalue3 = 1, t8.angle = 0, t8.sublength = 0;
    // The pitch per turn (flag 1) at 200 rpm within 150-250 rpm, after drill T10.
    t8.cutcond[0] = 1.5, t8.cutcond[2] = 200, t8.cutcond[7] = 150, t8.cutcond[8] = 250;
    t8.cutcondflag = 1;
    t8.cutcondint[0] = 10;
    AddTool(g, t8);
    tagToolList t9 = MillTool(9, kToolBore, 20, 80, 30, L"bore");
    t9.subvalue1 = 2.5;
    AddTool(g, t9);
    tagToolList t10 = MillTool(10, kToolDrill, 8, 60, 2.403701, L"drill");
    t10.cutdepthq = 4, t10.samehole = 1;
    AddTool(g, t10);
    // Carried on an attachment the sample machines do not have: a run that mounts it is warned.
    tagToolList t11 = MillTool(11, kToolMill, 16, 60, 30, L"#already marked");
    t11.idxno = 3, t11.idxsub = 2;
    t11.idxvalues[0] = 90, t11.idxvalues[3] = 45;
    AddTool(g, t11);

    tagToolList t12 = MillTool(12, kToolUserDef, 10, 40, 30, L"profile");
    const udefps profile[] = {{0, 5}, {0, 0}, {0, 5}, {0, 30}, {'R', 2}, {0, 4}, {0, 40}};
    qxlPackUdefPrm(&t12, profile, 7);
    AddTool(g, t12);
    tagToolList t13 = MillTool(13, kToolBallTaper, qxlGetTaperBallDia(5, 5), 60, 30, L"ball taper");
    t13.subvalue1 = 5, t13.angle = 5, t13.sublength = 30;
    AddTool(g, t13);
    tagToolList t14 = MillTool(14, kToolFlatTaper, 10, 60, 30, L"flat taper");
    t14.angle = 4, t14.sublength = 30;
    AddTool(g, t14);

    tagToolList t15 = MillTool(15, kToolFaceMill, 0, 170, 10, L"face mill");
    t15.tiptype = 1;
    t15.tipparams = {10};
    t15.shanktype = 5;
    t15.shankparams = {40, 60};
    t15.shankposz = 5, t15.tipposx = 25;
    t15.rampingangle = 3, t15.checkramping = 1;
    t15.cutcolor = 0, t15.holderid = 2;
    AddTool(g, t15);
    // A chamfer tool with a tip width is an extended tool, built elsewhere: this one has none.
    tagToolList t16 = MillTool(16, kToolChamfer, 10, 50, 5, L"chamfer");
    t16.angle = 45;
    AddTool(g, t16);
    tagToolList t17 = MillTool(17, kToolBackBore, 20, 60, 6, L"back bore");
    t17.subvalue1 = 8, t17.subvalue2 = 2, t17.shankdia = 8;
    AddTool(g, t17);
    tagToolList named = MillTool(-2, kToolFlat, 4, 30, 10, L"named tool");
    std::wcscpy(named.name, L"T$SMALL");
    AddTool(g, named);

    // Turning tools whose inserts fit their holders, so that every one of them builds; the outer
    // inserts are set 10 degrees back from square so that none of their edges digs into the work.
    AddTool(g, TurnTool(21, 80000, 0, 3, {110, 30, 25, 100, 12, 30}, L'T', {6, 0.4}, L"outer cut T"));
    AddTool(g, TurnTool(22, 80000, 1, 4, {80, 30, 25, 100, 12, 30}, L'S', {12.7, 0.8}, L"outer cut S"));
    AddTool(g, TurnTool(23, 80000, 0, 3, {115, 30, 25, 100, 12, 30}, L'Q', {55, 6.35, 0.4}, L"outer cut Q"));
    AddTool(g, TurnTool(24, 80001, 0, 3, {30, 25, 100, 12, 30}, L'R', {10}, L"outer profile R"));
    AddTool(g, TurnTool(25, 80002, 0, 8, {40, 15, 20, 25}, L'L', {10, 4, 0.4}, L"outer groove L"));
    AddTool(g, TurnTool(26, 80003, 1, 8, {40, 15, 20, 25}, L'T', {9.525, 0.4}, L"outer thread"));
    AddTool(g,
            TurnTool(27, 80004, 0, 2, {93, 10, 6, 10, 1, 20, 150, 16, 16}, L'T', {6.35, 0.4}, L"inner cut"));
    AddTool(g, TurnTool(28, 80005, 0, 2, {93, 10, 9, 6, 10, 1, 20, 150, 16, 16}, L'Q', {35, 6.35, 0.4},
                        L"inner profile"));
    AddTool(g,
            TurnTool(29, 80006, 0, 6, {10, 6, 10, 1, 20, 150, 16, 16}, L'L', {4, 3, 0.2}, L"inner groove"));
    AddTool(g, TurnTool(30, 80007, 0, 6, {10, 6, 10, 1, 20, 150, 16, 16}, L'T', {4, 0.2}, L"inner thread"));
    AddTool(g, TurnTool(31, 80000, 2, 8, {80, 30, 25, 100, 12, 30}, L'S', {12.7, 0.8}, L"centre cut"));
    AddTool(g, TurnTool(32, 80001, 2, 8, {30, 25, 100, 12, 30}, L'R', {10}, L"centre profile"));
    AddTool(g, TurnTool(33, 80008, 3, 0, {120, 60, 10, 118}, 0, {}, L"drill"));
    AddTool(g, TurnTool(34, 80009, 3, 0, {120, 60, 10}, 0, {}, L"inner drill"));
    AddTool(g, TurnTool(35, 80010, 0, 0, {120, 60, 10, 118, 5, 10, 12, 90}, 0, {}, L"centre drill"));
    tagToolList bite = TurnTool(36, 80011, 3, 0, {}, 0, {}, L"user bite");
    const udefps biteProfile[] = {{0, 0},   {0, 0}, {0, 0},    {0, 3},   {0, -1}, {0, 4}, {'R', 1},
                                  {0, -10}, {0, 4}, {'H', 30}, {0, -10}, {0, -2}, {0, 0}, {0, -2}};
    qxlPackUdefPrm(&bite, biteProfile, 14);
    AddTool(g, bite);

    tagToolList d1;
    d1.kind = L'D', d1.number = 1, d1.doffset = 5;
    AddTool(g, d1);
    tagToolList h1;
    h1.kind = L'H', h1.number = 1, h1.hoffset = 120.25;
    AddTool(g, h1);
    tagToolList p1;
    p1.kind = L'P', p1.number = 1, p1.pnumber = 2;
    for (int i = 0; i < 8; ++i)
        p1.pvalues[i] = static_cast<float>(i * 1.5);
    AddTool(g, p1);

    AddHolder(g, 0, kHolderStd, {40, 100});
    AddHolder(g, 1, kHolderStd, {40, 100}, L"collet");
    AddHolder(g, 2, kHolderTaper, {30, 60, 50});
    AddHolder(g, 3, kHolderStep, {25, 30, 40, 50});
    AddHolder(g, 4, kHolderTstep, {20, 20, 30, 45, 40});
    AddHolder(g, 5, kHolderUser, {10, 0, 10, 20, 15, 30});
    qxlGetHolderList(g, 5)->radii[1] = 5;
    AddHolder(g, 6, kHolderCombine, {}, L"stack");
    tagHolderList* stack = qxlGetHolderList(g, 6);
    stack->combine->parts = {{1, 0}, {3, 0}};
    stack->paramCount = 2;
    qxlVerifyCombineHolder(g, 6, true);
    AddHolder(g, 0, kHolderStd, {32, 80}, L"", L"/$SPARE");
    return m;
}

} // namespace toolfiles

namespace toolfiles {

// Attachment definitions of samples/tools/heads.idx and heads.lib; part files under `folder`.
inline void FillSampleHeads(tagAttachList** head, const std::wstring& folder) {
    auto add = [&](long number, int32_t kind, std::initializer_list<double> values, const wchar_t* name) {
        tagAttachList* e = qxlAddAttachList(head, number);
        e->attachment = qxlCreateAttachment();
        tagAttachDef* d = e->attachment->definition;
        d->kind = kind;
        int i = 0;
        for (double v : values)
            d->values[i++] = v;
        std::wcsncpy(d->name, name, 63);
        return d;
    };
    add(1, kAttachStdType1, {60, 0, 120, 20, 80, 40, 30, 90}, L"angle head 90");
    add(2, kAttachStdType2, {50, 50, 100, 60, 45, 0}, L"tilted head");
    tagAttachDef* stl = add(3, kAttachStl, {0, 0, -80, 1, 0, 0, 270}, L"side head");
    std::wcscpy(stl->partFiles[0], (folder + L"parts/side_head.stl").c_str());
    std::wcscpy(stl->partFiles[2], (folder + L"parts/clamp.stl").c_str());
    tagAttachDef* step = add(4, kAttachStep, {0, 0, -90, 0, 1, 0, 0}, L"STEP head");
    std::wcscpy(step->partFiles[0], (folder + L"parts/head.step").c_str());
    step->linearDeflection[0] = 0.05;
    step->angularDeflection[0] = 0.3490658503988659;
    tagAttachDef* uni = add(5, kAttachUnivEx, {10, 20, 150, 0, 0, 60, 0, 45, 0, 30, 90}, L"universal");
    std::wcscpy(uni->partFiles[0], (folder + L"parts/base.stl").c_str());
    std::wcscpy(uni->partFiles[1], (folder + L"parts/swivel.stl").c_str());
    tagAttachDef* pdif = add(6, kAttachUnivPdifStep, {80, 40, 0, 15}, L"offset universal");
    std::wcscpy(pdif->partFiles[0], (folder + L"parts/base.step").c_str());
    std::wcscpy(pdif->partFiles[1], (folder + L"parts/swivel.step").c_str());
    pdif->linearDeflection[1] = 0.1;
    add(7, kAttachStdBox, {40, 30, 20, 0, 0, 10, 0, 90, 0, 0, 15}, L"block");
    add(8, kAttachStdCyl, {30, 50, 0, 0, 0, 0, 0, 0, 0, 0, -30}, L"sleeve");
    qxlSortAttachList(head);
}

inline void FillSampleTools(tagLibrary* lib) {
    auto mill = [&](long n, int32_t type, std::initializer_list<double> values, const wchar_t* name) {
        tagToolData* t = qxlAddLibraryList(lib, n)->tool;
        std::vector<double> v(values);
        v.resize(std::max<size_t>(v.size(), 11));
        t->type = type;
        qxlSetToolParam(t, type, v.data(), static_cast<long>(v.size()));
        qxlUpdateToolData(t);
        std::wcsncpy(t->name, name, 63);
        return t;
    };
    mill(1, kToolFlat, {10, 50, 20}, L"flat 10");
    mill(2, kToolBullnose, {12, 60, 25, 0, 2}, L"bull nose")->flagB = 1;
    mill(3, kToolTapered, {8, 60, 30, 0, 1, 0, 5, 40}, L"taper");
    mill(4, kToolDrill, {8, 60, 0, 0, 0, 0, 0, 0, 0, 0, 118}, L"drill");
    mill(5, kToolUserDef, {10, 40, 30, 10, 5, 0, 0, 5, 30, 2, 4, 40, 0}, L"profile");
    tagToolData* bite = qxlAddLibraryList(lib, 6)->tool;
    bite->type = 80002;
    bite->biteInteger = 8;
    const double p[4] = {41, 6, 27, 43};
    std::copy(p, p + 4, bite->biteValues);
    bite->biteCount = 4;
    bite->tipLetter = L'L';
    bite->tipValues[0] = 16, bite->tipValues[1] = 11, bite->tipValues[2] = 0.2;
    bite->tipCount = 3;
    std::wcscpy(bite->name, L"溝入れ groove");
}

inline void FillSampleHolders(tagLibrary* lib) {
    auto add = [&](long n, int32_t type, std::initializer_list<double> values, const wchar_t* name) {
        tagHolderData* h = qxlAddLibraryList(lib, n)->holder;
        std::vector<double> v(values);
        h->type = type;
        qxlSetHolderParam(h, type, v.data(), static_cast<long>(v.size()));
        qxlUpdateHolderData(h);
        std::wcsncpy(h->name, name, 63);
    };
    add(1, kHolderStd, {40, 100, 0, 0, 0}, L"collet");
    add(2, kHolderTaper, {30, 60, 0, 0, 50}, L"");
    add(3, kHolderStep, {25, 30, 40, 50, 0}, L"step");
    add(4, kHolderTstep, {20, 20, 45, 40, 30}, L"taper step");
    add(5, kHolderUser, {10, 0, 0, 10, 20, 5, 15, 30, 0}, L"profile");
}

} // namespace toolfiles
