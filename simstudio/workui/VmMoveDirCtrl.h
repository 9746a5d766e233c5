// The machine model's table of move directions: code 0 no move, 1-6 the linear directions (+X, -X,
// +Y, -Y, +Z, -Z), 7-12 the rotary ones (+A to -C), each with the kernel's name for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VmModelCalls;

class CVmMoveDirCtrl {
public:
    // Reads the table from the kernel; it needs no loaded model. Empty when the kernel gives none.
    explicit CVmMoveDirCtrl(VmModelCalls& kernel);
    virtual ~CVmMoveDirCtrl() = default;

    // The name of the first entry with that code; empty when there is none.
    std::wstring GetName(std::int32_t code) const;
    // The code of the first entry with exactly that name; -1 when there is none.
    std::int32_t CodeOf(const std::wstring& name) const;

    static bool IsLinear(std::int32_t code) { return code >= 1 && code <= 6; }
    static bool IsRotary(std::int32_t code) { return code >= 7 && code <= 12; }

    // In the kernel's order (codes ascending); the three have the same length.
    std::vector<std::wstring> m_names;
    std::vector<std::int32_t> m_codes;
    std::vector<std::int16_t> m_rotary;
    std::int32_t m_count = 0;
};
