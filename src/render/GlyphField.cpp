/*
 * Computes a glyph's distance field row by row from its stb_truetype outline. Compute sizes the
 * padded box, loads the vertices and has them scaled to texels, y down. Each row gathers what its
 * texels share: the outline's crossings with a horizontal ray, in font units, and the pieces near
 * enough in height to matter, in texels. Value turns these into one byte, the sign from the
 * winding number and the size from the nearest piece. Font units and texels stay apart, so a
 * coordinate must come in the unit its callee works in.
 */
#include "render/GlyphField.h"

#include <stb_truetype.h>

#include <cmath>
#include <memory>

// Every expression below that decides a texel's value is written as stb_truetype writes it (operand
// order, float or double, which comparisons), so that the bytes come out the same; only which outline
// pieces are visited, and where a per-row quantity is computed, differ.
namespace Render {

namespace {

template <typename T>
T Min(T a, T b) {
    return a < b ? a : b;
}
template <typename T>
T Max(T a, T b) {
    return a < b ? b : a;
}

float Sqrt(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken off
// first and put back: -8 gives about -2. The exponent is the float nearest a third, so std::cbrt
// could round differently and change a texel.
float CubeRoot(float x) {
    if (x < 0)
        return -static_cast<float>(std::pow(static_cast<double>(-x), static_cast<double>(1.0f / 3.0f)));
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(1.0f / 3.0f)));
}

// The real roots of x^3 + a*x^2 + b*x + c.
int SolveCubic(float a, float b, float c, float* r) {
    // Substituting x = t + s removes the squared term and leaves t^3 + p*t + q = 0, whose
    // discriminant d decides the number of roots. For a = -6, b = 11, c = -6, s is 2, p is -1 and
    // q is 0, so d is negative and the roots come out as 3, 1 and 2, unsorted.
    const float s = -a / 3;
    const float p = b - a * a / 3;
    const float q = a * (2 * a * a - 9 * b) / 27 + c;
    const float p3 = p * p * p;
    const float d = q * q + 4 * p3 / 27;
    if (d >= 0) {
        const float z = Sqrt(d);
        const float u = CubeRoot((-q + z) / 2);
        const float v = CubeRoot((-q - z) / 2);
        r[0] = s + u + v;
        return 1;
    }
    // With d below 0, p must be negative, so the square root and the division by p3 are both
    // defined.
    const float u = Sqrt(-p / 3);
    const float v = static_cast<float>(
                        std::acos(-std::sqrt(static_cast<double>(-27 / p3)) * static_cast<double>(q) / 2)) /
                    3;
    const float m = static_cast<float>(std::cos(static_cast<double>(v)));
    const float n = static_cast<float>(std::cos(static_cast<double>(v) - 3.141592 / 2)) * 1.732050808f;
    r[0] = s + u * 2 * m;
    r[1] = s - u * (m + n);
    r[2] = s - u * (m - n);
    return 3;
}

// Where a row's ray, from the far left to a texel at x (in font units), crosses the outline: the
// crossing counts for the texel when x > minX and it lies left of x. For a straight piece the place
// is `at`; for a curve, the crossing is left of x when ((q0x - x) + a) + b < 0.
struct Crossing {
    float minX = 0;
    bool curve = false;
    float at = 0, q0x = 0, a = 0, b = 0;
    int direction = 0;

    bool LeftOf(float x) const {
        if (!(x > minX))
            return false;
        return curve ? (q0x - x) + a + b < 0 : at < x;
    }
};

void AddLineCrossing(float y, int x0, int y0, int x1, int y1, float minX, std::vector<Crossing>& out) {
    // Both comparisons are strict, so a horizontal piece never passes and y1 - y0 below cannot be
    // 0. A piece from (100, 0) to (200, 100) met at y = 50 gives at = 150 and direction 1, as it
    // rises in font units.
    if (y > Min(y0, y1) && y < Max(y0, y1)) {
        Crossing crossing;
        crossing.minX = Max(minX, static_cast<float>(Min(x0, x1)));
        crossing.at = (y - y0) / (y1 - y0) * (x1 - x0) + x0;
        crossing.direction = y0 < y1 ? 1 : -1;
        out.push_back(crossing);
    }
}

// The crossings of a quadratic piece with the horizontal line at y (the ray's part that does not
// depend on the texel).
void AddCurveCrossings(float y, const float q0[2], const float q1[2], const float q2[2], float minX,
                       std::vector<Crossing>& out) {
    // With this ray the perpendicular parts reduce to the y coordinates, and the roots sought are
    // those of a*s^2 + 2*b*s + c = 0. For points (0, 0), (50, 100), (100, 0) and y = 32, a is
    // -200, b is 100, c is -32 and d is 60, so s0 is 0.8 and s1 is 0.2.
    const float ray[2] = {1, 0};
    const float q0perp = q0[1] * ray[0] - q0[0] * ray[1];
    const float q1perp = q1[1] * ray[0] - q1[0] * ray[1];
    const float q2perp = q2[1] * ray[0] - q2[0] * ray[1];
    const float roperp = y * ray[0];
    const float a = q0perp - 2 * q1perp + q2perp;
    const float b = q1perp - q0perp;
    const float c = q0perp - roperp;
    float s0 = 0, s1 = 0;
    int count = 0;
    if (a != 0.0) {
        const float discr = b * b - a * c;
        if (discr > 0.0) {
            const float rcpna = -1 / a;
            const float d = Sqrt(discr);
            s0 = (b + d) * rcpna;
            s1 = (b - d) * rcpna;
            if (s0 >= 0.0 && s0 <= 1.0)
                count = 1;
            if (d > 0.0 && s1 >= 0.0 && s1 <= 1.0) {
                // A valid second root moves into the first place when the first lies outside the
                // piece, so that the first `count` entries of s are the ones to use.
                if (count == 0)
                    s0 = s1;
                ++count;
            }
        }
    } else {
        // Here b cannot be 0 as well: all three heights would be equal, and RowCrossings passes no
        // curve unless y lies strictly between its extremes.
        s0 = c / (-2 * b);
        if (s0 >= 0.0 && s0 <= 1.0)
            count = 1;
    }
    const float s[2] = {s0, s1};
    const float q10d = q1[0] - q0[0];
    const float q20d = q2[0] - q0[0];
    for (int k = 0; k < count; ++k) {
        Crossing crossing;
        crossing.curve = true;
        crossing.minX = minX;
        crossing.q0x = q0[0];
        // The curve's x at s is q0x + a + b. In the example above s = 0.8 gives 0 + 16 + 64 = 80,
        // and s = 0.2 gives 20.
        crossing.a = s[k] * (2.0f - 2.0f * s[k]) * q10d;
        crossing.b = s[k] * s[k] * q20d;
        // This is half the slope of y along the curve, so a falling curve counts -1 as a falling
        // line does. The example gives -60 at x = 80 and 60 at x = 20: a texel at 50 sees a
        // winding of 1, one at 100 sees 0.
        crossing.direction = a * s[k] + b < 0 ? -1 : 1;
        out.push_back(crossing);
    }
}

void RowCrossings(float y, const stbtt_vertex* verts, int count, std::vector<Crossing>& out) {
    out.clear();
    // The ray never passes through a vertex of the shape.
    const auto fraction = static_cast<float>(std::fmod(static_cast<double>(y), static_cast<double>(1.0f)));
    // Vertices have whole-number coordinates in font units, so a row landing close to one is
    // nudged: 120.0 becomes 120.01 and 120.995 becomes 120.985. On the vertex itself, the strict
    // tests in AddLineCrossing would miss both lines that meet there and upset the winding for the
    // rest of the row.
    if (fraction < 0.01f)
        y += 0.01f;
    else if (fraction > 0.99f)
        y -= 0.01f;
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = verts[i];
        if (v.type == STBTT_vline) {
            const stbtt_vertex& p = verts[i - 1];
            AddLineCrossing(y, p.x, p.y, v.x, v.y, static_cast<float>(Min(p.x, v.x)), out);
        } else if (v.type == STBTT_vcurve) {
            const stbtt_vertex& p = verts[i - 1];
            const int ax = Min<int>(p.x, Min<int>(v.cx, v.x));
            const int ay = Min<int>(p.y, Min<int>(v.cy, v.y));
            const int by = Max<int>(p.y, Max<int>(v.cy, v.y));
            if (!(y > ay && y < by))
                continue;
            const float q0[2] = {static_cast<float>(p.x), static_cast<float>(p.y)};
            const float q1[2] = {static_cast<float>(v.cx), static_cast<float>(v.cy)};
            const float q2[2] = {static_cast<float>(v.x), static_cast<float>(v.y)};
            if ((q0[0] == q1[0] && q0[1] == q1[1]) || (q1[0] == q2[0] && q1[1] == q2[1]))
                AddLineCrossing(y, p.x, p.y, v.x, v.y, static_cast<float>(ax), out);
            else
                AddCurveCrossings(y, q0, q1, q2, static_cast<float>(ax), out);
        }
    }
}

// The outline in texels (y down), with what each piece's distance needs precomputed.
struct Outline {
    // Entry i describes the piece that ends at vertex i. precompute is the reciprocal length of a
    // line, or the reciprocal of a curve's squared second difference, and 0 where that is
    // degenerate; top and bottom bound the piece's height.
    std::vector<float> x, y, cx, cy, precompute, top, bottom;
};

Outline Scaled(const stbtt_vertex* verts, int count, float scaleX, float scaleY) {
    Outline o;
    for (int i = 0; i < count; ++i) {
        o.x.push_back(verts[i].x * scaleX);
        o.y.push_back(verts[i].y * scaleY);
        o.cx.push_back(verts[i].cx * scaleX);
        o.cy.push_back(verts[i].cy * scaleY);
    }
    o.precompute.assign(static_cast<std::size_t>(count), 0.0f);
    o.top.assign(static_cast<std::size_t>(count), 0.0f);
    o.bottom.assign(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const auto k = static_cast<std::size_t>(i);
        const auto l = static_cast<std::size_t>(j);
        if (verts[i].type == STBTT_vline) {
            const float dx = o.x[l] - o.x[k], dy = o.y[l] - o.y[k];
            const float dist = Sqrt(dx * dx + dy * dy);
            o.precompute[k] = dist == 0 ? 0.0f : 1.0f / dist;
        } else if (verts[i].type == STBTT_vcurve) {
            const float bx = o.x[k] - 2 * o.cx[k] + o.x[l], by = o.y[k] - 2 * o.cy[k] + o.y[l];
            const float len2 = bx * bx + by * by;
            o.precompute[k] = len2 != 0.0f ? 1.0f / (bx * bx + by * by) : 0.0f;
        }
        if (i > 0) {
            o.top[k] = Min(o.y[k], o.y[k - 1]);
            o.bottom[k] = Max(o.y[k], o.y[k - 1]);
            if (verts[i].type == STBTT_vcurve) {
                o.top[k] = Min(o.top[k], o.cy[k]);
                o.bottom[k] = Max(o.bottom[k], o.cy[k]);
            }
        }
    }
    return o;
}

void CloserOnCurvePoint(float t, const float x[3], const float y[3], float sx, float sy, float& minDist) {
    if (t < 0.0f || t > 1.0f)
        return;
    const float it = 1.0f - t;
    const float px = it * it * x[0] + 2 * t * it * x[1] + t * t * x[2];
    const float py = it * it * y[0] + 2 * t * it * y[1] + t * t * y[2];
    const float dist2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
    if (dist2 < minDist * minDist)
        minDist = Sqrt(dist2);
}

// A piece's own end (the outline's vertex i).
void CloserAtEnd(const Outline& o, std::size_t i, float sx, float sy, float& minDist) {
    const float x0 = o.x[i], y0 = o.y[i];
    const float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
    if (dist2 < minDist * minDist)
        minDist = Sqrt(dist2);
}

void CloserOnLine(const Outline& o, std::size_t i, float sx, float sy, float& minDist) {
    const float x0 = o.x[i], y0 = o.y[i], x1 = o.x[i - 1], y1 = o.y[i - 1];
    // The cross product over the length gives the distance to the endless line, and t tells
    // whether its foot lies on the piece. For vertices (0, 0) and (10, 0) a texel at (4, 3) gives
    // 30 * 0.1 = 3 with t = 0.6 and is taken; (14, 3) also gives 3 but t = -0.4, so the end's
    // distance of 5 stands.
    const float dist =
        static_cast<float>(std::fabs(static_cast<double>((x1 - x0) * (y0 - sy) - (y1 - y0) * (x0 - sx)))) *
        o.precompute[i];
    if (dist < minDist) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float px = x0 - sx, py = y0 - sy;
        const float t = -(px * dx + py * dy) / (dx * dx + dy * dy);
        if (t >= 0.0f && t <= 1.0f)
            minDist = dist;
    }
}

void CloserOnCurve(const Outline& o, std::size_t i, float sx, float sy, float& minDist) {
    const float x0 = o.x[i], y0 = o.y[i], x1 = o.cx[i], y1 = o.cy[i], x2 = o.x[i - 1], y2 = o.y[i - 1];
    const float boxX0 = Min(Min(x0, x1), x2), boxY0 = Min(Min(y0, y1), y2);
    const float boxX1 = Max(Max(x0, x1), x2), boxY1 = Max(Max(y0, y1), y2);
    if (!(sx > boxX0 - minDist && sx < boxX1 + minDist && sy > boxY0 - minDist && sy < boxY1 + minDist))
        return;
    int num = 0;
    // With the curve written as p0 + 2*t*a + t^2*b, the nearest point is where its offset from the
    // texel is at right angles to its slope. That gives (b.b)t^3 + 3(a.b)t^2 + (2(a.a) + m.b)t +
    // m.a = 0, whose roots are the candidates.
    const float ax = x1 - x0, ay = y1 - y0;
    const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
    const float mx = x0 - sx, my = y0 - sy;
    float res[3] = {0.f, 0.f, 0.f};
    const float aInv = o.precompute[i];
    // A precompute of 0 means that the second difference vanishes, as when the control point sits
    // midway between the ends; the cubic then has no leading term to divide by.
    if (aInv == 0.0) {
        // Second degree: the quadratic formula.
        const float a = 3 * (ax * bx + ay * by);
        const float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
        const float c = mx * ax + my * ay;
        if (a == 0.0) {
            if (b != 0.0)
                res[num++] = -c / b;
        } else {
            const float discriminant = b * b - 4 * a * c;
            if (discriminant >= 0) {
                const float root = Sqrt(discriminant);
                res[0] = (-b - root) / (2 * a);
                res[1] = (-b + root) / (2 * a);
                num = 2;
            }
        }
    } else {
        const float b = 3 * (ax * bx + ay * by) * aInv;
        const float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * aInv;
        const float d = (mx * ax + my * ay) * aInv;
        num = SolveCubic(b, c, d, res);
    }
    const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    for (int k = 0; k < num; ++k)
        CloserOnCurvePoint(res[k], xs, ys, sx, sy, minDist);
}

// The shape's vertices, freed as stb_truetype allocated them.
class Shape {
public:
    Shape(const stbtt_fontinfo& info, int glyph)
        : info_(info)
        , count_(stbtt_GetGlyphShape(&info, glyph, &verts_)) {}
    ~Shape() { stbtt_FreeShape(&info_, verts_); }
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;
    const stbtt_vertex* Verts() const { return verts_; }
    int Count() const { return verts_ != nullptr ? count_ : 0; }

private:
    const stbtt_fontinfo& info_;
    stbtt_vertex* verts_ = nullptr;
    // Must stay declared after verts_: members are initialised in declaration order, and the call
    // that yields count_ also fills verts_, which a later nullptr initialiser would wipe out.
    int count_;
};

struct Row {
    std::vector<Crossing> crossings;
    std::vector<std::size_t> near;
};

// The pieces that can change a value in the row whose centre is at sy.
void NearPieces(const Shape& shape, const Outline& outline, float sy, float reach,
                std::vector<std::size_t>& out) {
    out.clear();
    // Starts at 1 because a piece needs the vertex before it. Zero-length lines are dropped here,
    // which CloserOnLine relies on when it divides by the squared length.
    for (std::size_t i = 1; i < static_cast<std::size_t>(shape.Count()); ++i) {
        const auto type = shape.Verts()[i].type;
        const bool measured = (type == STBTT_vline && outline.precompute[i] != 0.0f) || type == STBTT_vcurve;
        if (measured && sy > outline.top[i] - reach - 1 && sy < outline.bottom[i] + reach + 1)
            out.push_back(i);
    }
}

std::uint8_t Value(const Shape& shape, const Outline& outline, const Row& row, float sx, float sy,
                   float xGlyph, float reach, std::uint8_t onEdge, float valuePerTexel) {
    int winding = 0;
    for (const Crossing& crossing : row.crossings)
        if (crossing.LeftOf(xGlyph))
            winding += crossing.direction;
    // The distance is the least of every piece's candidates, whatever order they are met in; the ends
    // first, so that the bounding-box test spares most curves their cubic.
    float minDist = reach;
    // Starting from reach, a texel with nothing near still gets its clamped value: with onEdge 128
    // and valuePerTexel 16, reach is 9, so 128 + 144 becomes 255 inside and 128 - 144 becomes 0
    // outside.
    for (const std::size_t i : row.near)
        CloserAtEnd(outline, i, sx, sy, minDist);
    for (const std::size_t i : row.near) {
        if (shape.Verts()[i].type == STBTT_vline)
            CloserOnLine(outline, i, sx, sy, minDist);
        else
            CloserOnCurve(outline, i, sx, sy, minDist);
    }
    // Outside the shape the distance counts negative.
    if (winding == 0)
        minDist = -minDist;
    float value = onEdge + valuePerTexel * minDist;
    // Clamped before the cast, because converting a float outside the byte's range is undefined.
    if (value < 0)
        value = 0;
    else if (value > 255)
        value = 255;
    return static_cast<std::uint8_t>(value);
}

} // namespace

GlyphField GlyphField::Compute(const stbtt_fontinfo& info, float scale, int glyph, int padding,
                               std::uint8_t onEdge, float valuePerTexel) {
    GlyphField field;
    if (scale == 0)
        return field;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
    if (ix0 == ix1 || iy0 == iy1)
        return field;
    field.width = ix1 - ix0 + 2 * padding;
    field.height = iy1 - iy0 + 2 * padding;
    field.xoff = ix0 - padding;
    field.yoff = iy0 - padding;
    field.texels.assign(static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.height), 0);

    // Font units grow upwards and texels downwards, hence the negative scaleY; dividing by it
    // later takes a row's centre back to font units.
    const float scaleX = scale, scaleY = -scale;
    const Shape shape(info, glyph);
    const Outline outline = Scaled(shape.Verts(), shape.Count(), scaleX, scaleY);
    // Pieces farther than this from a texel cannot change its clamped value.
    const float reach = valuePerTexel > 0
                            ? static_cast<float>(Max<int>(onEdge, 255 - onEdge)) / valuePerTexel + 1.0f
                            : 999999.0f;
    Row row;
    std::uint8_t* out = field.texels.data();
    for (int y = field.yoff; y < field.yoff + field.height; ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        RowCrossings(sy / scaleY, shape.Verts(), shape.Count(), row.crossings);
        NearPieces(shape, outline, sy, reach, row.near);
        for (int x = field.xoff; x < field.xoff + field.width; ++x) {
            const float sx = static_cast<float>(x) + 0.5f;
            *out++ = Value(shape, outline, row, sx, sy, sx / scaleX, reach, onEdge, valuePerTexel);
        }
    }
    return field;
}

} // namespace Render
