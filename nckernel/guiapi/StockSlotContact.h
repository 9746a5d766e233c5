#pragma once

// Where another item of the set-up touches a revolved stock's profile: the contacts of two
// profiles in their (z, x) plane, and the one a profile's loop is made to start from.

#include <cstdint>

#include "cutsolid/sltypes.h"

struct tagRvls;
struct tagRvlForms;
struct SLg2cncv;

struct RvlContact {
    RvlContact* next;
    tagRvlForms* element; // of the profile
    qxpos point;
};

struct RvlContactSearch {
    tagRvls* profile = nullptr;
    tagRvls* other = nullptr;
    tagMinMax2 profileBox{};
    tagMinMax2 otherBox{};
    long side = 0;
    RvlContact* contacts = nullptr; // newest first
    SLg2cncv* polygon = nullptr;    // the other profile's starts, built on first need

    ~RvlContactSearch();
};

// The (z, x) box of a profile's element starts.
tagMinMax2 RvlProfileBox(const tagRvls* profile);
// 0, -6 when the record cannot be allocated.
long PushRvlContact(RvlContactSearch& search, const qxpos& point, tagRvlForms* element);
// The profile's element starts inside or on the other profile and every crossing of their edges:
// 0, -1 without polygon, or the first failing segment build or intersection.
long CollectRvlContacts(RvlContactSearch& search);

// The contact a loop starts from: side 1 the smallest x, else the largest, the smaller z between
// equal x. kind 128 at its element's start, 160 at its end, 192 inside it. False when the profiles
// do not touch or the search fails.
bool ChooseRvlBeginContact(tagRvls* profile, tagRvls* other, long side, RvlContact* chosen, long* kind);

// Makes a revolved stock's loop start where the other item touches it (the contact chosen as above),
// or, without another item, at its end face of lowest z: side 1 from the smallest x, else the largest.
// 1 when the start was set, else 0.
long SetRvlBeginAtContact(tagRvls* profile, tagRvls* other, long side);
