// Internal state of one turning-tool build: the outline elements being made, the placement and the
// facet step. One object per build on the caller's stack; nothing is shared between builds.
#pragma once

#include "toolform/toolform.h"

namespace bite {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDeg = kPi / 180.0;

inline constexpr int32_t kLeft = 0;
inline constexpr int32_t kRight = 1;
inline constexpr int32_t kCentre = 2;

struct Build {
    tagBiteShape* shape = nullptr;
    tagToolList* tool = nullptr;
    double feed = 0, speed = 0;
    int32_t mirrorHand = 0;        // the hand used for mirroring (the user-defined bite counts as centre)
    double settingMag = 0;         // setting angle magnitude, degrees
    bool reversed = false;         // negative setting angle
    double rotCos = 1, rotSin = 0; // insert rotation
    double insertWidth = 0;        // what the insert builder returned
    tagBiteForms* inset = nullptr; // inset copy of the tool outline
    bool userDrill = false;        // user-defined bite with an L item

    double P(int k) const { return tool->cells[k].value; }
    double H(int k) const { return tool->cells[48 + k].value; }
    int ParamCount() const { return tool->count1; }

    // A new element with this shape's colour and the tool's aux values; null when memory runs out.
    tagBiteForms* Form(int16_t kind, double x, double z, double cx, double cz, uint16_t edgeClass,
                       double nose) const;
    // Local insert point rotated into the insert's position.
    void TransformInsertPoint(double& x, double& z) const {
        const double rx = x * rotCos + z * rotSin;
        const double rz = z * rotCos - x * rotSin;
        x = rx;
        z = rz;
    }
};

// A list under construction: head and tail.
struct Chain {
    tagBiteForms* head = nullptr;
    tagBiteForms* tail = nullptr;
    void Add(tagBiteForms* e) {
        if (e == nullptr) return;
        e->next = nullptr;
        if (tail == nullptr)
            head = e;
        else
            tail->next = e;
        tail = e;
    }
};

long BuildInsert(Build& b);
long BuildToolOutline(Build& b);
void DistributeParams(Build& b);
long InsetBiteOutline(tagBiteForms* list, double distance);
long PlaceBiteOutline(Build& b, double& refX, double& refZ);
long BuildBiteFacets(Build& b);
tagBiteViews* MakeView(const tagBiteForms* list, int divisions, bool toolColours, int* rememberedClass);
bool AllFinite(const tagBiteForms* list);

} // namespace bite
