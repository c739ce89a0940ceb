#pragma once
// One argument of a printf-style format, captured with its real type so the
// formatter never reads a value the caller did not pass. Integers print with
// the Windows widths: no size or "l" means 32 bits, "I64" or "ll" 64 bits.
#include <cstdint>
#include <string>
#include <type_traits>

class CString;

namespace pl::afx {

struct FormatArg {
    enum class Kind { None, Signed, Unsigned, Real, Text, Pointer };
    Kind kind = Kind::None;
    int64_t s = 0;
    uint64_t u = 0;
    double d = 0;
    const char* text = nullptr;
    const void* ptr = nullptr;

    FormatArg() = default;
    template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    FormatArg(T v) { // NOLINT: implicit on purpose
        if constexpr (std::is_enum_v<T>) {
            kind = Kind::Signed;
            s = static_cast<int64_t>(v);
        } else if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            s = v;
        } else {
            kind = Kind::Unsigned;
            u = v;
        }
    }
    FormatArg(double v) : kind(Kind::Real), d(v) {}
    FormatArg(float v) : kind(Kind::Real), d(v) {}
    FormatArg(const char* v) : kind(Kind::Text), text(v) {}
    FormatArg(char* v) : kind(Kind::Text), text(v) {}
    FormatArg(const unsigned char* v) : kind(Kind::Text), text(reinterpret_cast<const char*>(v)) {}
    FormatArg(unsigned char* v) : kind(Kind::Text), text(reinterpret_cast<const char*>(v)) {}
    FormatArg(const std::string& v) : kind(Kind::Text), text(v.c_str()) {}
    FormatArg(const CString& v);
    FormatArg(std::nullptr_t) : kind(Kind::Pointer) {}
    template <class T> FormatArg(T* p) : kind(Kind::Pointer), ptr(p) {}
};

// Formats `fmt` with `count` captured arguments, appending to `out`.
void FormatInto(std::string& out, const char* fmt, const FormatArg* args, size_t count);

} // namespace pl::afx
