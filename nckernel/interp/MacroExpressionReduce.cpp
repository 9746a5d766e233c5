// The shift-reduce parser of one bracket level, with the operators and functions of the macro
// expression engine.

#include "common/SaturatingCast.h"

#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/MacroExpressionNodes.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace macroexpr {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTolerance = 1e-10;
constexpr int kFunctionError = -90;
constexpr int kStopQuietly = 1; // the evaluation ends with the value 0 and no error

MacroExprNode& N(int i) {
    return GetEngine().nodes[i];
}

bool IsNumber(int i) {
    return i >= 0 && N(i).kind == kOperand && N(i).subcode == kNumber;
}

void Post(long code, long place, long index) {
    PostNcMessage(code, 0, place | index << 24, 0);
}

struct Operand {
    char letter; // 'O' shifted, 'S' reduced
    double value;
    int16_t integerFlag;
    int16_t valueState;
};

struct Operator {
    char letter; // 'A', 'M', 'E', 'U', or 'R' for anything the table does not know
    int16_t subcode;
};

double Degrees(double radians) {
    return radians * 180.0 / kPi;
}
double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

double RaiseTo360(double degrees, bool on) {
    if (on && std::isfinite(degrees))
        while (degrees < 0.0)
            degrees += 360.0;
    return degrees;
}

double AwayFromZero(double v) {
    return v >= 0.0 ? std::ceil(v) : std::floor(v);
}

double RoundToUnit(double v, double unit) {
    if (!(unit > kTolerance)) unit = 1.0;
    const double steps = std::floor(std::fabs(v) / unit + 0.5);
    return std::copysign(steps * unit, v);
}

// The decimal digits of the integer part packed into 4-bit groups (123 gives 0x123).
double DecimalToBcd(double v) {
    double n = std::trunc(std::fabs(v));
    double result = 0.0;
    double weight = 1.0;
    while (n >= 1.0 && std::isfinite(result)) {
        result += std::fmod(n, 10.0) * weight;
        weight *= 16.0;
        n = std::floor(n / 10.0);
    }
    return std::copysign(result, v);
}

// A function whose argument lies outside its domain, or whose result overflows.
bool DomainError() {
    Post(-2513, 152, 1);
    return false;
}

// The inverse of DecimalToBcd: each 4-bit group of the integer part is one decimal digit (0x123
// gives 123). A negative value or a group above 9 is no BCD value: the controller alarms.
bool BcdToDecimal(double v, double& out) {
    if (!(v >= 0.0) || !std::isfinite(v)) return DomainError();
    double n = std::trunc(v);
    double result = 0.0;
    double weight = 1.0;
    while (n >= 1.0 && std::isfinite(n)) {
        const double digit = std::fmod(n, 16.0);
        if (digit > 9.0) return DomainError();
        result += digit * weight;
        weight *= 10.0;
        n = std::floor(n / 16.0);
    }
    out = result;
    return true;
}

bool ApplyMacroFunction(int code, double a, double b, bool two, double& v) {
    // The 0..360 ranges are the machine file's switches 0, 1 and 2 (ATN, for the ATAN of code 6
    // only), read at each call so that a machine file loaded after the dialect was set up counts.
    const bool asinRange360 = machineSwitches[0] != 0;
    const bool acosRange360 = machineSwitches[1] != 0;
    const bool atanRange360 = machineSwitches[2] != 0;
    switch (code) {
    case 3:
        v = std::sin(Radians(a));
        break;
    case 4:
        v = std::cos(Radians(a));
        break;
    case 5:
        v = std::tan(Radians(a));
        break;
    case 6:
        v = two ? RaiseTo360(Degrees(std::atan2(a, b)), atanRange360) : Degrees(std::atan(a));
        break;
    case 25:
        v = two ? Degrees(std::atan2(a, b)) : Degrees(std::atan(a));
        break;
    case 7:
        if (a < 0.0) {
            Post(-2501, 152, 0);
            v = 0.0;
        } else {
            v = std::sqrt(a);
        }
        break;
    case 8:
        v = std::fabs(a);
        break;
    case 9:
        if (!BcdToDecimal(a, v)) return false;
        break;
    case 10:
        v = DecimalToBcd(a);
        break;
    case 11:
        v = RoundToUnit(a, GetEngine().roundingUnit);
        break;
    case 12:
        v = std::trunc(a);
        break;
    case 13:
        v = AwayFromZero(a);
        break;
    case 14:
    case 15:
        if (std::fabs(a) > 1.0 + kTolerance) return DomainError();
        a = std::fmax(-1.0, std::fmin(1.0, a));
        v = code == 14 ? RaiseTo360(Degrees(std::asin(a)), asinRange360)
                       : RaiseTo360(Degrees(std::acos(a)), acosRange360);
        break;
    case 16:
        if (!(a > 0.0)) return DomainError();
        v = std::log(a);
        break;
    case 17:
        v = std::exp(a);
        break;
    case 18:
    case 23:
        v = a;
        break;
    case 19:
        v = Degrees(std::atan(a));
        break;
    case 20:
        v = RoundToUnit(a, 0.001);
        break;
    case 21:
        v = std::trunc(a * 1000.0) / 1000.0;
        break;
    case 22:
        v = AwayFromZero(a * 1000.0) / 1000.0;
        break;
    case 24:
        v = Degrees(std::atan2(a, b));
        break;
    default:
        v = a;
        break;
    }
    if (!std::isfinite(v)) return DomainError();
    return true;
}

class Reducer {
public:
    Reducer(int first, MacroExprResult& result) : m_cur(first), m_result(result) {}

    int Run() {
        m_result = MacroExprResult{};
        m_result.kind = 1;
        if (!ResolveIndirectOperands()) return kFunctionError;
        for (;;) {
            char state[kNodeCount * 2 + 4];
            BuildState(state);
            const std::string_view s(state);
            if (s == "yE") {
                m_result.complete = 1;
                return 0;
            }
            if (s == "yA") {
                m_ops[m_opCount - 1].letter = 'U';
            } else if (s == "yU" || s == "SY" || s == "SA" || s == "SOA" || s == "SM" || s == "SOAM" ||
                       s == "yY") {
                const int status = Shift();
                if (status == kStopQuietly) return 0;
                if (status != 0) return status;
            } else if (s == "OU") {
                if (m_ops[0].subcode == 2) m_opd[0].value = -m_opd[0].value;
                m_opd[0].letter = 'S';
                m_opCount = 0;
                ++GetEngine().operationCount;
            } else if (s == "SE" || s == "SOAE") {
                if (s == "SOAE" && !Combine(0, 1, 0)) return m_error;
                Finish(m_opd[0]);
                return 0;
            } else if (s == "SOAA") {
                if (!Combine(0, 1, 0)) return m_error;
                m_ops[0] = m_ops[1];
                m_opCount = 1;
            } else if (s == "SOM") {
                if (!Combine(0, 1, 0)) return m_error;
                m_opCount = 0;
            } else if (s == "SOOAM") {
                if (!Combine(1, 2, 1)) return m_error;
                m_opd[1].letter = 'O';
                m_opCount = 1;
            } else if (s == "OY") {
                m_opd[0].letter = 'S';
            } else {
                return ErrorOf(s);
            }
        }
    }

private:
    static int ErrorOf(std::string_view s) {
        struct Row {
            const char* state;
            int error;
        };
        static constexpr Row kErrors[] = {{"yUE", -1},    {"SOY", -2},    {"yUA", -3},  {"yUM", -3},
                                          {"SAA", -4},    {"SAM", -5},    {"SAE", -6},  {"SOOA", -7},
                                          {"SMA", -8},    {"SMM", -9},    {"SME", -10}, {"SOAMA", -11},
                                          {"SOAMM", -12}, {"SOAME", -13}, {"yM", -14}};
        for (const Row& r : kErrors)
            if (s == r.state) return r.error;
        return 0; // a state the table does not know ends the evaluation with what was produced
    }

    void BuildState(char* out) const {
        int n = 0;
        if (m_opdCount == 0) out[n++] = 'y';
        for (int i = 0; i < m_opdCount; ++i)
            out[n++] = m_opd[i].letter;
        if (m_opCount == 0) out[n++] = 'Y';
        for (int i = 0; i < m_opCount; ++i)
            out[n++] = m_ops[i].letter;
        out[n] = 0;
    }

    void Finish(const Operand& o) {
        m_result.kind = 1;
        m_result.value = o.value;
        m_result.integerFlag = o.integerFlag;
        m_result.valueState = o.valueState;
        m_result.complete = 1;
    }

    // An operand that is "#" alone takes the number behind it as its variable number. A number that
    // rounds below 0 names no variable: read as vacant it would let #[-1]=... pass unnoticed.
    bool ResolveIndirectOperands() {
        for (int i = m_cur; i >= 0; i = N(i).next) {
            MacroExprNode& n = N(i);
            if (n.kind != kOperand || n.subcode != kName) continue;
            if (n.textOffset >= 0) {
                std::wcsncpy(m_result.name, GetEngine().copy + n.textOffset, 15);
                m_result.name[15] = 0;
            }
            const int next = n.next;
            if (!IsNumber(next)) continue;
            if (std::round(N(next).value) < 0.0) {
                SetMessageWordText(L"#[" + std::to_wstring(N(next).value) + L"]");
                Post(-2506, 150, 1);
                return false;
            }
            const double number = std::trunc(N(next).value + 0.5);
            if (!(number <= 2147483647.0)) continue; // stays unresolved
            vardats v;
            ReadVariable(v, static_cast<long>(number), nullptr);
            GetEngine().lastVariable = static_cast<int>(number);
            n.subcode = kNumber;
            n.variableNumber = static_cast<int32_t>(number);
            n.value = v.value;
            n.integerFlag = static_cast<int16_t>(v.attribute);
            n.valueState = v.state;
            n.next = N(next).next;
        }
        return true;
    }

    void PushOperand(double value, int16_t integerFlag, int16_t state) {
        if (m_opdCount < kNodeCount) m_opd[m_opdCount++] = Operand{'O', value, integerFlag, state};
    }

    int Shift() {
        while (m_cur >= 0) {
            const int i = m_cur;
            MacroExprNode& n = N(i);
            m_cur = n.kind == kEnd ? -1 : n.next;
            switch (n.kind) {
            case kAdditive:
                m_ops[m_opCount++] = Operator{'A', n.subcode};
                return 0;
            case kMultiplicative:
                m_ops[m_opCount++] = Operator{'M', n.subcode};
                return 0;
            case kEnd:
                m_ops[m_opCount++] = Operator{'E', 0};
                return 0;
            case kRelational:
                m_ops[m_opCount++] = Operator{'R', n.subcode};
                return 0;
            case kOperand:
                if (n.subcode == kNumber) {
                    PushOperand(n.value, n.integerFlag, n.valueState);
                    return 0;
                }
                if (n.subcode == kName) {
                    SetMessageWordText(L"NotProcessedVALNUMBER");
                    Post(-2506, 150, 0);
                    m_result.value = 0.0;
                    return kStopQuietly;
                }
                return Function(i);
            default:
                break; // delimiters and in-line brackets
            }
        }
        m_ops[m_opCount++] = Operator{'E', 0};
        return 0;
    }

    // A signed number at i; the node behind it in next. false when there is none.
    static bool SignedNumber(int i, double& value, int& next) {
        double sign = 1.0;
        if (i >= 0 && N(i).kind == kAdditive && (N(i).subcode == 1 || N(i).subcode == 2)) {
            if (N(i).subcode == 2) sign = -1.0;
            i = N(i).next;
        }
        if (!IsNumber(i)) return false;
        value = sign * N(i).value;
        next = N(i).next;
        return true;
    }

    int Function(int i) {
        MacroExprNode& f = N(i);
        const Engine& e = GetEngine();
        const int form = f.form >= 0 && f.form < 10 ? e.atanForms[f.form] : -1;
        double a = 0.0;
        double b = 0.0;
        bool two = false;
        int next = f.next;
        if (f.subcode == 6) {
            if (f.form < 0 || f.form > 9 || (form != 1 && form != 2) || !IsNumber(f.next)) {
                Post(-2514, 150, 1);
                return kFunctionError;
            }
            a = N(f.next).value;
            next = N(f.next).next;
            if (form == 2) {
                const int divide = next;
                if (divide < 0 || !IsNumber(N(divide).next)) {
                    Post(-2514, 150, 2);
                    return kFunctionError;
                }
                b = N(N(divide).next).value;
                next = N(N(divide).next).next;
                two = true;
            }
        } else if (f.subcode == 24 || f.subcode == 25) {
            int after = -1;
            // The in-line argument list's opening bracket stays linked before its contents.
            const int first = f.next >= 0 && N(f.next).kind == kInline ? N(f.next).next : f.next;
            if (!SignedNumber(first, a, after)) {
                Post(-2514, 150, f.subcode == 24 ? 9 : 18);
                return kFunctionError;
            }
            const bool comma = after >= 0 && N(after).kind == kDelimiter && N(after).subcode == 2;
            const bool slash = after >= 0 && N(after).kind == kMultiplicative && N(after).subcode == 2;
            if ((f.subcode == 24 && !comma) || (f.subcode == 25 && form == 4 && !slash) ||
                (f.subcode == 25 && form != 3 && form != 4)) {
                Post(-2514, 150, f.subcode == 24 ? 10 : 19);
                return kFunctionError;
            }
            if (comma || slash) {
                if (!SignedNumber(N(after).next, b, after)) {
                    Post(-2514, 150, f.subcode == 24 ? 11 : 20);
                    return kFunctionError;
                }
                two = true;
            }
            if (after < 0 || N(after).kind != kEnd) {
                Post(-2514, 150, f.subcode == 24 ? 17 : 27);
                return kFunctionError;
            }
            next = after;
        } else {
            if (!IsNumber(f.next)) {
                Post(-2513, 150, 0);
                return kFunctionError;
            }
            a = N(f.next).value;
            if (f.subcode == 23 && N(f.next).valueState == 0) a = 0.0;
            next = N(f.next).next;
        }
        double value = 0.0;
        if (!ApplyMacroFunction(f.subcode, a, b, two, value)) return kFunctionError;
        ++GetEngine().operationCount;
        m_cur = next;
        PushOperand(value, 0, 1);
        return 0;
    }

    // Reduces operand l, the operator at op and operand r into operand l.
    bool Combine(int l, int r, int op) {
        Operand& x = m_opd[l];
        const Operand& y = m_opd[r];
        const int16_t sub = m_ops[op].subcode;
        double v = 0.0;
        if (m_ops[op].letter == 'A') {
            switch (sub) {
            case 1:
                v = x.value + y.value;
                break;
            case 2:
                v = x.value - y.value;
                break;
            case 3:
                v = SaturatingTrunc<int32_t>(x.value) | SaturatingTrunc<int32_t>(y.value);
                break;
            default:
                v = SaturatingTrunc<int32_t>(x.value) ^ SaturatingTrunc<int32_t>(y.value);
                break;
            }
        } else {
            switch (sub) {
            case 1:
                v = x.value * y.value;
                break;
            case 2:
            case 4:
                if (y.valueState == 0 || std::fabs(y.value) <= kTolerance) {
                    Post(-2504, 151, 0);
                    m_error = kFunctionError;
                    return false;
                }
                v = sub == 2 ? x.value / y.value : std::fmod(x.value, y.value);
                break;
            default:
                v = SaturatingTrunc<int32_t>(x.value) & SaturatingTrunc<int32_t>(y.value);
                break;
            }
        }
        ++GetEngine().operationCount;
        if (!std::isfinite(v)) {
            Post(-2504, 151, 1);
            m_error = kFunctionError;
            return false;
        }
        x.value = v;
        // Whole operands can give a fraction (7/2): such a result was not written as a whole number,
        // and a word taking it must not be scaled as one.
        x.integerFlag = static_cast<int16_t>(x.integerFlag && y.integerFlag && v == std::trunc(v));
        x.valueState = 1;
        x.letter = 'S';
        --m_opdCount;
        if (r + 1 < m_opdCount + 1) {
            for (int i = r; i < m_opdCount; ++i)
                m_opd[i] = m_opd[i + 1];
        }
        return true;
    }

    int m_cur;
    MacroExprResult& m_result;
    Operand m_opd[kNodeCount];
    int m_opdCount = 0;
    Operator m_ops[kNodeCount];
    int m_opCount = 0;
    int m_error = 0;
};

} // namespace

int ReduceExpressionList(int first, MacroExprResult& result) {
    Reducer r(first, result);
    return r.Run();
}

} // namespace macroexpr
