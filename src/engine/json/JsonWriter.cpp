/*
 * Appends JSON text to the caller's string, choosing the form by the value's kind and recursing
 * into containers, so the call depth follows the nesting. The indented form lays out containers
 * that have content and hands scalars and empty containers to the compact one. Strings are checked
 * as UTF-8 while they are copied. A finite nonzero double is scaled by a cached power of ten so
 * that integer arithmetic can produce its digits, and WriteDouble then places the decimal point or
 * exponent.
 */
#include "engine/json/JsonWriter.h"

#include "engine/json/Json.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace Engine {

namespace {

// The shortest decimal digits of a positive finite double, by Loitsch's Grisu2 algorithm: a number
// of 64-bit significand and binary exponent, times a cached power of ten, puts the digits in the
// upper bits.
struct BinaryFloat {
    // The number is f * 2^e.
    std::uint64_t f;
    int e;

    // Both operands must have the same exponent, and other must not be the larger, because f is
    // unsigned and would wrap.
    BinaryFloat operator-(const BinaryFloat& other) const { return {f - other.f, e}; }
    // The upper 64 bits of the product, rounded.
    BinaryFloat operator*(const BinaryFloat& other) const {
        // Splitting into 32-bit halves gives the 128-bit product with 64-bit multiplications only.
        const std::uint64_t a = f >> 32, b = f & 0xFFFFFFFFu, c = other.f >> 32, d = other.f & 0xFFFFFFFFu;
        const std::uint64_t ac = a * c, bc = b * c, ad = a * d, bd = b * d;
        // The sum of the parts weighing 2^32; the added 2^31 is half a unit of the 64 bits kept,
        // so dropping the lower half rounds to nearest.
        const std::uint64_t middle = (bd >> 32) + (ad & 0xFFFFFFFFu) + (bc & 0xFFFFFFFFu) + (1ULL << 31);
        return {ac + (ad >> 32) + (bc >> 32) + (middle >> 32), e + other.e + 64};
    }
    // Shifts the top bit into place without changing the number. f must not be zero, or the loop
    // would not end; WriteDouble deals with 0.0 before it gets here.
    BinaryFloat Normalized() const {
        BinaryFloat x = *this;
        while ((x.f >> 63) == 0) {
            x.f <<= 1;
            --x.e;
        }
        return x;
    }
};

// f * 2^e stands for 10^k, with the top bit of f set: the entry for k = 4 is 40000 * 2^48 * 2^-50
// = 10000.
struct CachedPower {
    std::uint64_t f;
    int e;
    int k;
};

// 10^k for k = -300, -292, ... 324, as 64-bit significands and binary exponents.
constexpr CachedPower CachedPowers[] = {
    {0xAB70FE17C79AC6CA, -1060, -300}, {0xFF77B1FCBEBCDC4F, -1034, -292}, {0xBE5691EF416BD60C, -1007, -284},
    {0x8DD01FAD907FFC3C, -980, -276},  {0xD3515C2831559A83, -954, -268},  {0x9D71AC8FADA6C9B5, -927, -260},
    {0xEA9C227723EE8BCB, -901, -252},  {0xAECC49914078536D, -874, -244},  {0x823C12795DB6CE57, -847, -236},
    {0xC21094364DFB5637, -821, -228},  {0x9096EA6F3848984F, -794, -220},  {0xD77485CB25823AC7, -768, -212},
    {0xA086CFCD97BF97F4, -741, -204},  {0xEF340A98172AACE5, -715, -196},  {0xB23867FB2A35B28E, -688, -188},
    {0x84C8D4DFD2C63F3B, -661, -180},  {0xC5DD44271AD3CDBA, -635, -172},  {0x936B9FCEBB25C996, -608, -164},
    {0xDBAC6C247D62A584, -582, -156},  {0xA3AB66580D5FDAF6, -555, -148},  {0xF3E2F893DEC3F126, -529, -140},
    {0xB5B5ADA8AAFF80B8, -502, -132},  {0x87625F056C7C4A8B, -475, -124},  {0xC9BCFF6034C13053, -449, -116},
    {0x964E858C91BA2655, -422, -108},  {0xDFF9772470297EBD, -396, -100},  {0xA6DFBD9FB8E5B88F, -369, -92},
    {0xF8A95FCF88747D94, -343, -84},   {0xB94470938FA89BCF, -316, -76},   {0x8A08F0F8BF0F156B, -289, -68},
    {0xCDB02555653131B6, -263, -60},   {0x993FE2C6D07B7FAC, -236, -52},   {0xE45C10C42A2B3B06, -210, -44},
    {0xAA242499697392D3, -183, -36},   {0xFD87B5F28300CA0E, -157, -28},   {0xBCE5086492111AEB, -130, -20},
    {0x8CBCCC096F5088CC, -103, -12},   {0xD1B71758E219652C, -77, -4},     {0x9C40000000000000, -50, 4},
    {0xE8D4A51000000000, -24, 12},     {0xAD78EBC5AC620000, 3, 20},       {0x813F3978F8940984, 30, 28},
    {0xC097CE7BC90715B3, 56, 36},      {0x8F7E32CE7BEA5C70, 83, 44},      {0xD5D238A4ABE98068, 109, 52},
    {0x9F4F2726179A2245, 136, 60},     {0xED63A231D4C4FB27, 162, 68},     {0xB0DE65388CC8ADA8, 189, 76},
    {0x83C7088E1AAB65DB, 216, 84},     {0xC45D1DF942711D9A, 242, 92},     {0x924D692CA61BE758, 269, 100},
    {0xDA01EE641A708DEA, 295, 108},    {0xA26DA3999AEF774A, 322, 116},    {0xF209787BB47D6B85, 348, 124},
    {0xB454E4A179DD1877, 375, 132},    {0x865B86925B9BC5C2, 402, 140},    {0xC83553C5C8965D3D, 428, 148},
    {0x952AB45CFA97A0B3, 455, 156},    {0xDE469FBD99A05FE3, 481, 164},    {0xA59BC234DB398C25, 508, 172},
    {0xF6C69A72A3989F5C, 534, 180},    {0xB7DCBF5354E9BECE, 561, 188},    {0x88FCF317F22241E2, 588, 196},
    {0xCC20CE9BD35C78A5, 614, 204},    {0x98165AF37B2153DF, 641, 212},    {0xE2A0B5DC971F303A, 667, 220},
    {0xA8D9D1535CE3B396, 694, 228},    {0xFB9B7CD9A4A7443C, 720, 236},    {0xBB764C4CA7A44410, 747, 244},
    {0x8BAB8EEFB6409C1A, 774, 252},    {0xD01FEF10A657842C, 800, 260},    {0x9B10A4E5E9913129, 827, 268},
    {0xE7109BFBA19C0C9D, 853, 276},    {0xAC2820D9623BF429, 880, 284},    {0x80444B5E7AA7CF85, 907, 292},
    {0xBF21E44003ACDD2D, 933, 300},    {0x8E679C2F5E44FF8F, 960, 308},    {0xD433179D9C8CB841, 986, 316},
    {0x9E19DB92B4E31BA9, 1013, 324},
};

// The power that brings a product with binary exponent e into -60 ... -32.
CachedPower PowerFor(int e) {
    // 78913 / 2^18 is about log10(2), so k is the decimal exponent needed, rounded up, and the
    // index takes the next table entry at or above it. For 1.0, e is -63: f is 2, k is 1, the
    // index is 308 / 8 = 38, which holds 10^4, and the product's exponent is -63 - 50 + 64 = -49.
    const int f = -60 - e - 1;
    const int k = (f * 78913) / (1 << 18) + static_cast<int>(f > 0);
    return CachedPowers[(300 + k + 7) / 8];
}

// The digits were cut from the upper bound, so they may lie above the true value. The last digit
// is lowered while the number is still above w, the step stays within the interval and it ends
// nearer to w. With rest 5, distance 14, delta 30 and tenK 10, one step is taken: it changes the
// gap from 9 to 1.
void RoundDown(char* digits, int length, std::uint64_t distance, std::uint64_t delta, std::uint64_t rest,
               std::uint64_t tenK) {
    while (rest < distance && delta - rest >= tenK &&
           (rest + tenK < distance || distance - rest > rest + tenK - distance)) {
        --digits[length - 1];
        rest += tenK;
    }
}

// Digits of a number between low and high, as close to w as they can be; exponent is added to.
int GenerateDigits(char* digits, int& exponent, BinaryFloat low, BinaryFloat w, BinaryFloat high) {
    std::uint64_t delta = (high - low).f;
    std::uint64_t distance = (high - w).f;
    // high.e is between -60 and -32, so the whole part fits 32 bits, and the fraction, below 2^60,
    // can be multiplied by ten without overflow. low, w and high must share this exponent.
    const int shift = -high.e;
    const std::uint64_t one = 1ULL << shift;
    auto whole = static_cast<std::uint32_t>(high.f >> shift);
    std::uint64_t fraction = high.f & (one - 1);
    std::uint32_t power = 1;
    int n = 1;
    // n < 10 is tested first, which keeps power * 10 from overflowing 32 bits.
    while (n < 10 && whole >= power * 10) {
        power *= 10;
        ++n;
    }
    int length = 0;
    while (n > 0) {
        digits[length++] = static_cast<char>('0' + whole / power);
        whole %= power;
        --n;
        const std::uint64_t rest = (std::uint64_t{whole} << shift) + fraction;
        // rest is what the digits so far fall short of high. Once it is no more than delta, the
        // number is inside the interval and the n digits left become part of the exponent. For
        // 1.0, high is just over 10000, so the digit 1 is enough and the exponent goes from -4 to
        // 0.
        if (rest <= delta) {
            exponent += n;
            RoundDown(digits, length, distance, delta, rest, std::uint64_t{power} << shift);
            return length;
        }
        power /= 10;
    }
    int m = 0;
    do {
        // The whole part is used up. Scaling fraction, delta and distance together keeps them
        // comparable, with one as the unit of the newest digit.
        fraction *= 10;
        digits[length++] = static_cast<char>('0' + (fraction >> shift));
        fraction &= one - 1;
        ++m;
        delta *= 10;
        distance *= 10;
    } while (fraction > delta);
    exponent -= m;
    RoundDown(digits, length, distance, delta, fraction, one);
    return length;
}

// The digits of value (> 0, finite) and the power of ten after them.
int ShortestDigits(double value, char* digits, int& exponent) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The sign bit must be clear, or it would end up in the exponent. A biased exponent of 0 marks
    // a subnormal, which has no implicit leading bit.
    const std::uint64_t biased = bits >> 52;
    const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
    const BinaryFloat v = biased == 0 ? BinaryFloat{fraction, -1074}
                                      : BinaryFloat{fraction + (1ULL << 52), static_cast<int>(biased) - 1075};
    // Below a power of two the doubles lie twice as close, so the lower boundary is a quarter step
    // away instead of half a step. At the smallest normal number (biased 1) the spacing does not
    // change.
    const bool lowerCloser = fraction == 0 && biased > 1;
    const BinaryFloat plus = BinaryFloat{2 * v.f + 1, v.e - 1}.Normalized();
    BinaryFloat minus = lowerCloser ? BinaryFloat{4 * v.f - 1, v.e - 2} : BinaryFloat{2 * v.f - 1, v.e - 1};
    // Brings the lower boundary to the exponent of the upper one, as the subtraction in
    // GenerateDigits needs.
    minus = {minus.f << (minus.e - plus.e), plus.e};
    const CachedPower cached = PowerFor(plus.e);
    const BinaryFloat power{cached.f, cached.e};
    const BinaryFloat w = v.Normalized() * power;
    const BinaryFloat low = minus * power;
    const BinaryFloat high = plus * power;
    exponent = -cached.k;
    // The products are rounded, so the interval is narrowed by one unit at each end to keep the
    // digits within the real boundaries.
    return GenerateDigits(digits, exponent, {low.f + 1, low.e}, w, {high.f - 1, high.e});
}

// Writes a sign and at least two digits: -7 gives "-07", 300 gives "+300".
void WriteExponent(int e, std::string& out) {
    out += e < 0 ? '-' : '+';
    e = std::abs(e);
    if (e >= 100)
        out += static_cast<char>('0' + e / 100);
    out += static_cast<char>('0' + e / 10 % 10);
    out += static_cast<char>('0' + e % 10);
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 where it is ill-formed; bad is the
// count of bytes taken by an ill-formed one (its lead alone when the lead cannot start a sequence).
std::size_t Utf8Length(std::string_view text, std::size_t i, std::size_t& bad) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    bad = 1;
    if (lead < 0x80)
        return 1;
    int tails = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        tails = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        tails = 2;
        // The narrowed range of the second byte shuts out overlong forms (E0, F0), surrogates (ED)
        // and code points above U+10FFFF (F4).
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        tails = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // In E2 82 41 the third byte breaks the sequence: bad is 2, and 41 is read next as a plain
    // "A".
    for (int k = 1; k <= tails; ++k) {
        const std::size_t at = i + static_cast<std::size_t>(k);
        if (at >= text.size() || byte(at) < (k == 1 ? low : 0x80) || byte(at) > (k == 1 ? high : 0xBF)) {
            // A sequence cut short by the end of the text is one bad sequence; one broken inside
            // leaves the breaking byte to be read again.
            bad = at >= text.size() ? text.size() - i : static_cast<std::size_t>(k);
            return 0;
        }
    }
    return static_cast<std::size_t>(tails) + 1;
}

void WriteEscaped(unsigned char c, std::string& out) {
    static constexpr char Hex[] = "0123456789abcdef";
    switch (c) {
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        // WriteString passes only bytes below 0x20, so two hex digits after "00" are enough.
        out += "\\u00";
        out += Hex[c >> 4];
        out += Hex[c & 0xF];
    }
}

} // namespace

void JsonWriter::Write(const Json& value, std::string& out, BadUtf8 badUtf8) {
    switch (value.GetKind()) {
    case Json::Kind::Null:
        out += "null";
        return;
    case Json::Kind::Boolean:
        out += value.AsBool() ? "true" : "false";
        return;
    case Json::Kind::Integer:
        out += std::to_string(value.AsInt64());
        return;
    case Json::Kind::Unsigned:
        out += std::to_string(value.AsUint64());
        return;
    case Json::Kind::Float:
        WriteDouble(value.AsDouble(), out);
        return;
    case Json::Kind::String:
        WriteString(value.AsString(), out, badUtf8);
        return;
    case Json::Kind::Array:
        out += '[';
        for (std::size_t i = 0; i < value.Size(); ++i) {
            if (i > 0)
                out += ',';
            Write(value[i], out, badUtf8);
        }
        out += ']';
        return;
    case Json::Kind::Object:
        out += '{';
        for (const Json::Member& member : value.Members()) {
            // No written value ends in '{', so a '{' at the end of out means that this is the
            // first member.
            if (out.back() != '{')
                out += ',';
            WriteString(member.key, out, badUtf8);
            out += ':';
            Write(member.value, out, badUtf8);
        }
        out += '}';
        return;
    }
}

void JsonWriter::WriteIndented(const Json& value, std::string& out, int indent, int level) {
    // Empty containers stay on one line as "[]" or "{}". The opening bracket is not indented,
    // because it may follow a key.
    if ((!value.IsArray() && !value.IsObject()) || value.Size() == 0) {
        Write(value, out);
        return;
    }
    const std::string inner(static_cast<std::size_t>(indent * (level + 1)), ' ');
    out += value.IsArray() ? "[\n" : "{\n";
    for (std::size_t i = 0; i < value.Size(); ++i) {
        out += i > 0 ? ",\n" + inner : inner;
        if (value.IsArray()) {
            WriteIndented(value[i], out, indent, level + 1);
        } else {
            WriteString(value.Members()[i].key, out);
            out += ": ";
            WriteIndented(value.Members()[i].value, out, indent, level + 1);
        }
    }
    out += '\n';
    out.append(static_cast<std::size_t>(indent * level), ' ');
    out += value.IsArray() ? ']' : '}';
}

void JsonWriter::WriteString(std::string_view text, std::string& out, BadUtf8 badUtf8) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c < 0x20) {
            WriteEscaped(c, out);
            ++i;
            continue;
        }
        std::size_t bad = 0;
        const std::size_t length = Utf8Length(text, i, bad);
        if (length == 0) {
            // The position counts from the start of this string. When this throws, out keeps what
            // was already appended.
            if (badUtf8 == BadUtf8::Refuse)
                throw std::invalid_argument("a string to write is not UTF-8 at byte " + std::to_string(i));
            out += "\xEF\xBF\xBD";
            i += bad;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    out += '"';
}

void JsonWriter::WriteDouble(double value, std::string& out) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // signbit also catches negative zero, which a comparison with 0 would miss, so it is written
    // "-0.0".
    if (std::signbit(value))
        out += '-';
    value = std::fabs(value);
    if (value == 0.0) {
        out += "0.0";
        return;
    }
    char digits[20];
    int exponent = 0;
    const int k = ShortestDigits(value, digits, exponent);
    const int n = k + exponent; // where the decimal point goes, counted from the first digit
    const std::string_view all(digits, static_cast<std::size_t>(k));
    // Digits "1" with exponent 2 give n = 3 and "100.0". 1e15 has n = 16 and falls through to
    // "1e+15".
    if (k <= n && n <= 15) {
        out.append(all).append(static_cast<std::size_t>(n - k), '0').append(".0");
    } else if (0 < n && n <= 15) {
        out.append(all.substr(0, static_cast<std::size_t>(n)))
            .append(".")
            .append(all.substr(static_cast<std::size_t>(n)));
    } else if (-4 < n && n <= 0) {
        // 0.0001 has n = -3 and gets three zeros after the point; 0.00001 has n = -4 and becomes
        // "1e-05".
        out.append("0.").append(static_cast<std::size_t>(-n), '0').append(all);
    } else {
        out += all[0];
        if (k > 1)
            out.append(".").append(all.substr(1));
        out += 'e';
        WriteExponent(n - 1, out);
    }
}

std::string JsonWriter::Quoted(std::string_view text) {
    std::string out;
    WriteString(text, out);
    return out;
}

} // namespace Engine
