// Tool magazine chains: tools, holders, stations and rejected lines.
#include "toolform/qxltoollib.h"

#include "common/QxWordOrder.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>

CQxlHolderCombine::~CQxlHolderCombine() = default;

tagToolMagazine* qxlCreateToolMagazine() {
    auto* magazine = new (std::nothrow) tagToolMagazine;
    if (magazine) std::memset(magazine, 0, sizeof *magazine);
    return magazine;
}

namespace {

void FreeStations(tagToolMagazine* magazine) {
    for (tagToolStation* s = magazine->stations; s;) {
        tagToolStation* next = s->next;
        delete s;
        s = next;
    }
    magazine->stations = nullptr;
}

void ClearHolderValues(tagHolderList* holder) {
    holder->type = 0;
    holder->paramCount = 0;
    holder->comment[0] = 0;
    std::fill(std::begin(holder->params), std::end(holder->params), 0.0);
    std::fill(std::begin(holder->radii), std::end(holder->radii), 0.0);
}

} // namespace

tagToolMagazine* qxlDestroyToolMagazine(tagToolMagazine* magazine) {
    if (!magazine) return nullptr;
    magazine->errorTools = qxlFreeErrorTool(magazine->errorTools);
    magazine->tools = qxlFreeToolList(magazine->tools);
    magazine->holders = qxlFreeHolderList(magazine->holders);
    magazine->masterHolders = qxlFreeHolderList(magazine->masterHolders);
    FreeStations(magazine);
    delete magazine;
    return nullptr;
}

ID_List* qxlFreeErrorTool(ID_List* list) {
    while (list) {
        ID_List* next = list->next;
        delete list;
        list = next;
    }
    return nullptr;
}

void qxlSetUserProcToolMagazine(tagToolMagazine* magazine, QxlToolLineProc lineProc,
                                QxlToolSaveProc saveProc) {
    if (!magazine) return;
    magazine->lineProc = lineProc;
    magazine->saveProc = saveProc;
}

tagToolList* qxlGetToolAttr(tagToolMagazine* magazine, long number) {
    if (!magazine) return nullptr;
    for (tagToolList* t = magazine->tools; t; t = t->next) {
        if (t->kind == L'T' && t->number == number) {
            t->used = 1;
            return t;
        }
    }
    return nullptr;
}

tagToolList* qxlGetToolAttrByComment(tagToolMagazine* magazine, const wchar_t* comment) {
    if (!magazine || !comment || !*comment) return nullptr;
    for (tagToolList* t = magazine->tools; t; t = t->next)
        if (t->kind == L'T' && std::wcscmp(t->comment, comment) == 0) return t;
    return nullptr;
}

tagToolList* qxlExistToolList(tagToolMagazine* magazine, long number, wchar_t kind) {
    if (!magazine) return nullptr;
    for (tagToolList* t = magazine->tools; t; t = t->next)
        if (t->number == number && t->kind == kind) return t;
    return nullptr;
}

tagToolList* qxlGetToolList(tagToolMagazine* magazine, int number, wchar_t kind) {
    if (!magazine) return nullptr;
    for (const tagToolStation* s = magazine->stations; s; s = s->next)
        for (tagToolList* t = s->tool; t; t = t->next)
            if (t->number == number && t->kind == kind) return t;
    return nullptr;
}

tagHolderList* qxlGetHolder(tagHolderList* holder, long id) {
    for (; holder; holder = holder->next)
        if (holder->id == id) return holder;
    return nullptr;
}

tagHolderList* qxlGetHolderList(tagToolMagazine* magazine, long id) {
    return magazine ? qxlGetHolder(magazine->holders, id) : nullptr;
}

tagHolderList* qxlGetMasterHolderList(tagToolMagazine* magazine, long id) {
    return magazine ? qxlGetHolder(magazine->masterHolders, id) : nullptr;
}

tagHolderList* qxlGetMasterHolder(tagToolMagazine* magazine, const wchar_t* name) {
    if (!magazine || !name) return nullptr;
    for (tagHolderList* h = magazine->masterHolders; h; h = h->next)
        if (std::wcscmp(h->name, name) == 0) return h;
    return nullptr;
}

long qxlExistHolder(tagToolMagazine* magazine, long id) {
    const tagHolderList* h = qxlGetHolderList(magazine, id);
    return h && h->paramCount != 0 ? 1 : 0;
}

void qxlResetAllHolder(tagToolMagazine* magazine) {
    if (!magazine) return;
    for (tagHolderList* h = magazine->holders; h; h = h->next)
        ClearHolderValues(h);
}

void qxlResetHolder(tagToolMagazine* magazine, long id) {
    if (!magazine) return;
    for (tagHolderList* h = magazine->holders; h; h = h->next)
        if (h->id == id) ClearHolderValues(h);
}

tagToolList* qxlMallocNewToolList() {
    return new (std::nothrow) tagToolList;
}

tagHolderList* qxlMallocNewHolderList() {
    auto* holder = new (std::nothrow) tagHolderList;
    if (holder) std::memset(static_cast<void*>(holder), 0, sizeof *holder);
    return holder;
}

bool qxlSetTypeHolderList(tagHolderList* holder, tagToolMagazine* magazine, long type) {
    if (!holder || (type == kHolderCombine && !magazine)) return false;
    delete holder->combine;
    holder->combine = nullptr;
    if (type == kHolderCombine) {
        holder->combine = new (std::nothrow) CQxlHolderCombine;
        if (holder->combine) holder->combine->holders = &magazine->holders;
    }
    holder->type = static_cast<int32_t>(type);
    return false;
}

tagToolList* qxlFreeToolList(tagToolList* head) {
    while (head) {
        tagToolList* next = head->next;
        delete head;
        head = next;
    }
    return nullptr;
}

namespace {
void FreeHolder(tagHolderList* holder) {
    delete holder->combine;
    delete holder;
}
} // namespace

tagHolderList* qxlFreeHolderList(tagHolderList* head) {
    while (head) {
        tagHolderList* next = head->next;
        FreeHolder(head);
        head = next;
    }
    return nullptr;
}

tagToolList* qxlDeleteToolList(tagToolList* head, tagToolList* tool) {
    if (!tool) return head;
    tagToolList** link = &head;
    while (*link && *link != tool)
        link = &(*link)->next;
    if (*link) {
        *link = tool->next;
        delete tool;
    }
    return head;
}

tagHolderList* qxlDeleteHolderList(tagHolderList* head, tagHolderList* holder) {
    if (!holder) return head;
    tagHolderList** link = &head;
    while (*link && *link != holder)
        link = &(*link)->next;
    if (*link) {
        *link = holder->next;
        FreeHolder(holder);
    }
    return head;
}

tagToolList* qxlSortToolList(tagToolList* head) {
    // Groups: numbered T, named T, D, H, P, then any other kind (kept last in chain order rather
    // than lost from the chain). Stable sorts keep equal numbers in chain order.
    std::vector<tagToolList*> groups[6];
    for (tagToolList* t = head; t; t = t->next) {
        int g = 5;
        switch (t->kind) {
        case L'T':
            g = t->number == -2 ? 1 : 0;
            break;
        case L'D':
            g = 2;
            break;
        case L'H':
            g = 3;
            break;
        case L'P':
            g = 4;
            break;
        default:
            break;
        }
        groups[g].push_back(t);
    }
    auto byNumber = [](const tagToolList* a, const tagToolList* b) { return a->number < b->number; };
    for (int g : {0, 2, 3, 4})
        std::stable_sort(groups[g].begin(), groups[g].end(), byNumber);
    CQxWordOrder order;
    std::stable_sort(groups[1].begin(), groups[1].end(),
                     [&order](const tagToolList* a, const tagToolList* b) { return order.Less(a->name, b->name); });
    tagToolList* first = nullptr;
    tagToolList** link = &first;
    for (auto& group : groups)
        for (tagToolList* t : group) {
            *link = t;
            link = &t->next;
        }
    *link = nullptr;
    return first;
}

void qxlSortHolderList(tagHolderList** head) {
    if (!head || !*head) return;
    std::vector<tagHolderList*> all;
    for (tagHolderList* h = *head; h; h = h->next)
        all.push_back(h);
    std::stable_sort(all.begin(), all.end(),
                     [](const tagHolderList* a, const tagHolderList* b) { return a->id < b->id; });
    for (size_t i = 0; i + 1 < all.size(); ++i)
        all[i]->next = all[i + 1];
    all.back()->next = nullptr;
    *head = all.front();
}

tagToolStation* qxlGetToolStation(tagToolMagazine* magazine, long number) {
    if (!magazine) return nullptr;
    for (tagToolStation* s = magazine->stations; s; s = s->next)
        if (s->number == number) return s;
    return nullptr;
}

tagToolStation* qxlAddToolStation(tagToolMagazine* magazine, long number) {
    if (!magazine) return nullptr;
    if (tagToolStation* s = qxlGetToolStation(magazine, number)) return s;
    auto* s = new (std::nothrow) tagToolStation{};
    if (!s) return nullptr;
    s->number = static_cast<int32_t>(number);
    s->next = magazine->stations;
    magazine->stations = s;
    return s;
}

long qxlDeleteToolStation(tagToolMagazine* magazine, long number) {
    if (!magazine) return -1001;
    for (tagToolStation** link = &magazine->stations; *link; link = &(*link)->next) {
        if ((*link)->number == number) {
            tagToolStation* s = *link;
            *link = s->next;
            delete s;
            break;
        }
    }
    return 0;
}

long qxlAllDeleteToolStation(tagToolMagazine* magazine) {
    if (!magazine) return -1001;
    FreeStations(magazine);
    return 0;
}

long qxlSetStationToollist(tagToolMagazine* magazine, long station, long tool) {
    tagToolStation* s = qxlGetToolStation(magazine, station);
    if (!s) return -1001;
    for (tagToolList* t = magazine->tools; t; t = t->next) {
        if (t->kind == L'T' && t->number == tool) {
            s->tool = t;
            break;
        }
    }
    return 0;
}

long qxlSetStationAttachment(tagToolMagazine* magazine, long station, long) {
    return qxlGetToolStation(magazine, station) ? 0 : -1001;
}
