// The printf family's formatting with the Windows C runtime's sizes, over
// captured arguments: a conversion that does not fit its argument prints the
// argument as best it can instead of reading memory it was not given.
#include "platform/afx/afx_string.h"
#include "platform/afx/format_arg.h"

#include <cstdio>
#include <cstring>

namespace pl::afx {

// Stores a pointer to the string's characters, so the CString must outlive the argument and stay
// unchanged.
FormatArg::FormatArg(const CString& v) : kind(Kind::Text), text(v.GetString()) {}

namespace {

// Long prints as 32 bits, like Default, because long is 32 bits wide on Windows.
enum class Size { Default, Short, Char, Long, LongLong };

// Unsigned values pass through as the same 64 bits, so a caller casting back to uint64_t loses
// nothing. Text counts as 0.
int64_t AsSigned(const FormatArg& a) {
    switch (a.kind) {
    case FormatArg::Kind::Signed:
        return a.s;
    case FormatArg::Kind::Unsigned:
        return static_cast<int64_t>(a.u);
    case FormatArg::Kind::Real:
        return static_cast<int64_t>(a.d);
    case FormatArg::Kind::Pointer:
        return static_cast<int64_t>(reinterpret_cast<uintptr_t>(a.ptr));
    default:
        return 0;
    }
}

double AsReal(const FormatArg& a) {
    switch (a.kind) {
    case FormatArg::Kind::Signed:
        return static_cast<double>(a.s);
    case FormatArg::Kind::Unsigned:
        return static_cast<double>(a.u);
    case FormatArg::Kind::Real:
        return a.d;
    default:
        return 0;
    }
}

// snprintf returns the full length even when it cuts the text short, so 256 or more characters
// take a second pass into a buffer of that length plus the terminator. The values must match the
// conversion that ends the directive.
template <class... V> void Append(std::string& out, const std::string& directive, V... v) {
    char small[256];
    const int n = std::snprintf(small, sizeof small, directive.c_str(), v...);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, n);
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), directive.c_str(), v...);
    out.append(big.data(), n);
}

} // namespace

void FormatInto(std::string& out, const char* fmt, const FormatArg* args, size_t count) {
    if (!fmt)
        return;
    size_t next = 0;
    static const FormatArg none;
    // Once the arguments run out this keeps returning the same placeholder, so a format with too
    // many conversions does not read past args.
    auto take = [&]() -> const FormatArg& { return next < count ? args[next++] : none; };

    const char* p = fmt;
    while (*p) {
        if (*p != '%') {
            const char* q = std::strchr(p, '%');
            const size_t n = q ? static_cast<size_t>(q - p) : std::strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        // start marks the percent sign so that an unfinished or unknown directive can be copied
        // out as written.
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::string directive = "%";
        // strchr also finds the terminating zero, so the end of the format is tested first.
        while (*p && std::strchr("-+ #0", *p))
            directive += *p++;
        if (*p == '*') {
            // The starred width is written into the directive as digits; -5 turns %*d into %-5d,
            // which is left-justified as in C.
            directive += std::to_string(static_cast<int>(AsSigned(take())));
            ++p;
        } else {
            while (*p >= '0' && *p <= '9')
                directive += *p++;
        }
        if (*p == '.') {
            directive += *p++;
            if (*p == '*') {
                directive += std::to_string(static_cast<int>(AsSigned(take())));
                ++p;
            } else {
                while (*p >= '0' && *p <= '9')
                    directive += *p++;
            }
        }
        // The prefix is consumed but not copied, since the integer cases narrow the value
        // themselves and then print it with ll. I32 keeps the default 32 bits.
        Size size = Size::Default;
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            size = Size::LongLong;
            p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            p += 3;
        } else if (p[0] == 'l' && p[1] == 'l') {
            size = Size::LongLong;
            p += 2;
        } else if (p[0] == 'h' && p[1] == 'h') {
            size = Size::Char;
            p += 2;
        } else if (*p == 'h') {
            size = Size::Short;
            ++p;
        } else if (*p == 'l' || *p == 'L' || *p == 'w') {
            size = Size::Long;
            ++p;
        }
        const char conv = *p;
        if (!conv) {
            out.append(start);
            break;
        }
        ++p;
        switch (conv) {
        case 'd':
        case 'i': {
            // %hd with 70000 becomes int16_t 4464 and is printed through %lld.
            const int64_t v = AsSigned(take());
            long long w = v;
            if (size == Size::Short)
                w = static_cast<int16_t>(v);
            else if (size == Size::Char)
                w = static_cast<int8_t>(v);
            else if (size != Size::LongLong)
                w = static_cast<int32_t>(v);
            Append(out, directive + "lld", w);
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            // Narrowing keeps negative values at the requested width: %x with -1 prints ffffffff,
            // not sixteen digits.
            const uint64_t v = static_cast<uint64_t>(AsSigned(take()));
            unsigned long long w = v;
            if (size == Size::Short)
                w = static_cast<uint16_t>(v);
            else if (size == Size::Char)
                w = static_cast<uint8_t>(v);
            else if (size != Size::LongLong)
                w = static_cast<uint32_t>(v);
            Append(out, directive + "ll" + conv, w);
            break;
        }
        case 'c':
        case 'C':
            // A zero character survives, because Append copies by length.
            Append(out, directive + "c",
                   static_cast<int>(static_cast<unsigned char>(AsSigned(take()))));
            break;
        case 's':
        case 'S': {
            const FormatArg& a = take();
            // The size prefix has no effect on text, and an argument of another kind prints as
            // (null).
            const char* text = a.kind == FormatArg::Kind::Text && a.text ? a.text : "(null)";
            Append(out, directive + "s", text);
            break;
        }
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            Append(out, directive + conv, AsReal(take()));
            break;
        case 'p': {
            const FormatArg& a = take();
            const uintptr_t v = a.kind == FormatArg::Kind::Pointer
                                    ? reinterpret_cast<uintptr_t>(a.ptr)
                                    : static_cast<uintptr_t>(AsSigned(a));
            // Fixed-width uppercase hex, 16 digits with 8-byte pointers; flags, width and
            // precision from the format are dropped.
            Append(out, "%0" + std::to_string(sizeof(void*) * 2) + "llX",
                   static_cast<unsigned long long>(v));
            break;
        }
        case 'n':
            // The argument is still used up so that later conversions keep their own.
            take();
            break; // never writes through an argument
        default:
            // An unknown conversion is echoed and takes no argument, apart from starred ones
            // already taken.
            out.append(start, static_cast<size_t>(p - start));
            break;
        }
    }
}

} // namespace pl::afx
