#pragma once

// Revolved forms of the set-up items: a shape's revolved solid, the chuck jaws' profiles and bodies,
// and the chucks' contact with a turned work's profile.

#include <cstdint>
#include <vector>

struct tagWrkJigItem;
struct tagWrkJigShape;
struct tagfacets;
struct tagfposuv;

// Jaw shape codes.
inline constexpr int32_t kShapeJawOuter = 0x5107;
inline constexpr int32_t kShapeJawInner = 0x5207;
inline constexpr int32_t kShapeJawBlock = 0x5505;
inline constexpr int32_t kShapeJawDxf = 0x5680;
inline constexpr int32_t kShapeJawStl = 0x5482;
inline constexpr int32_t kShapeChuckBar = 0x4102;
inline constexpr int32_t kShapeChuckStl = 0x4280;
inline constexpr int32_t kShapeChuckDxf = 0x4380;

// The shape's revolved solid, replacing the old one (step angle 360 / divisions when divisions > 0).
// 0; -1 null shape; on failure the solid is freed and the message origin set: -1400 file not found,
// -200, -100 out of memory, -1804, else -9998.
long BuildShapeRevolvedSolid(tagWrkJigShape* shape, long divisions);
// A work's revolved form for its turning stock: the shape's revolved solid, or, for a shape with no
// revolved form of its own (a box, a CAD model), the solid of revolution enclosing its facets. 0, -1
// for a null shape, else the code of BuildShapeRevolvedSolid or of the conversion (no form is left).
long BuildWorkRevolvedForm(tagWrkJigShape* shape);
// The jaw's profile as (u axial, v radial) points; none for a shape that is not a jaw profile. 0;
// -1 for null arguments.
long BuildJawProfile(const tagWrkJigShape* shape, std::vector<tagfposuv>* profile, bool revolved);
// The jaw bodies swept from the profile over the jaw width (one half-width body with `half`),
// turned to the start angle and repeated round the axis; null when the sweep fails.
tagfacets* SweepJawProfile(const tagWrkJigShape* shape, const std::vector<tagfposuv>& profile, bool half);
// The work's turned profile starts where a chuck at its X and Y touches it (1), else at its end face.
long ApplyChucksToTurningStock(tagWrkJigItem* work, tagWrkJigItem* chucks);
// Every work of the set-up (or the one given): 0; -1 for an empty set-up.
long ApplyChucksToTurningStocks(int slot, tagWrkJigItem* work);
