/*
 * Converts between inches, millimetres, pixels and points, with inches as the common middle step:
 * millimetres become inches before they become pixels, and pixels become inches before they become
 * millimetres. Fractions are dropped or rounded only at the final step to whole pixels, and that
 * step is clamped to PixelLimit. Lengths are computed in float, because the rounding of each
 * product decides which whole pixel results. No state is kept between calls.
 */
#include "print/PrintUnits.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace PrintUnits {

int trunc(double value)
{
    // NaN compares false with both limits and would reach the cast, so it is caught first. The
    // limits must also precede the cast, since converting a double outside the int range is
    // undefined.
    if (std::isnan(value))
        return 0;
    if (value >= PixelLimit)
        return PixelLimit;
    if (value <= -PixelLimit)
        return -PixelLimit;
    return static_cast<int>(value);  // C++ converts toward zero
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The caller's floating-point rounding
// mode is put back before returning.
int roundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= PixelLimit)
        return PixelLimit;
    if (value <= -PixelLimit)
        return -PixelLimit;
    // nearbyint rounds in the current mode, which is to-nearest-even unless
    // someone changed it; make sure.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return static_cast<int>(r);
}

int toWord(double value)
{
    return std::clamp(trunc(value), 0, 65535);
}

int inchesToPixels(float inches, int pixelsPerInch, float scale)
{
    // Two single-precision products: stored layouts depend on their rounding.
    const float byResolution = static_cast<float>(pixelsPerInch) * inches;
    // Storing each product in a float drops any extra precision held inside an expression. For 1.5
    // inches at 96 ppi and scale 2 the steps are 144, then 288.
    const float scaled = byResolution * scale;
    return trunc(scaled);
}

float pixelsToInches(int pixels, int pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        return 0.0f;
    return static_cast<float>(pixels) / static_cast<float>(pixelsPerInch);
}

float mmToInches(float mm)
{
    return mm / 25.4f;
}

float inchesToMM(float inches)
{
    return inches * 25.4f;
}

int mmToPixels(float mm, int pixelsPerInch, float scale)
{
    return inchesToPixels(mmToInches(mm), pixelsPerInch, scale);
}

float pixelsToMM(int pixels, int pixelsPerInch)
{
    return inchesToMM(pixelsToInches(pixels, pixelsPerInch));
}

// Whole pixels only: 96 ppi gives 3, from 3.78. Multiplying this by a length adds up the lost
// fraction, whereas mmToPixels truncates once at the end.
int pixelsPerMM(int pixelsPerInch)
{
    return trunc(pixelsPerInch / 25.4);
}

float toInches(MeasureType measure, float value, int pixelsPerInch)
{
    switch (measure) {
    case mtMM: return mmToInches(value);
    // The fraction of a pixel is dropped before dividing, so 100.9 counts as 100.
    case mtPixels: return pixelsToInches(trunc(value), pixelsPerInch);
    case mtInches: break;
    }
    return value;
}

float fromInches(MeasureType measure, float inches, int pixelsPerInch, float scale)
{
    switch (measure) {
    case mtInches: return inches;
    case mtMM: return inchesToMM(inches);
    case mtPixels: return static_cast<float>(inchesToPixels(inches, pixelsPerInch, scale));
    }
    return 0.0f;
}

float pixelsToMeasure(MeasureType measure, int pixels, int pixelsPerInch, bool converting)
{
    // Outside converting, the measure is ignored: 96 pixels at 96 ppi give 1 even for mtMM, not
    // 25.4.
    if (!converting)
        return pixelsToInches(pixels, pixelsPerInch);
    switch (measure) {
    case mtInches: return pixelsToInches(pixels, pixelsPerInch);
    case mtMM: return pixelsToMM(pixels, pixelsPerInch);
    case mtPixels: return static_cast<float>(pixels);
    }
    return 0.0f;
}

// Inches and millimetres come back scaled and truncated to whole pixels; pixel values keep their
// fraction and are not scaled.
float toSurfacePixels(MeasureType measure, float value, int pixelsPerInch, float scale)
{
    switch (measure) {
    case mtInches: return static_cast<float>(inchesToPixels(value, pixelsPerInch, scale));
    case mtMM: return static_cast<float>(inchesToPixels(mmToInches(value), pixelsPerInch, scale));
    case mtPixels: break;
    }
    return value;
}

float shapeFactor(int pixelsPerInchH, int pixelsPerInchV)
{
    return static_cast<float>(std::max(pixelsPerInchH, pixelsPerInchV)) / static_cast<float>(ScreenPixelsPerInch);
}

int shapeToDevice(float value, float k, float scale, int gutter)
{
    const float byK = value * k;
    const float scaled = byK * scale;
    // The gutter is in device pixels, so it is taken off after scaling and truncation. Value 10
    // with k 6.25, scale 0.5 and gutter 5 gives 31 - 5 = 26; the result can be negative.
    return trunc(scaled) - gutter;
}

int scaledLineWidth(int width, int totalPageWidthPixels, int printerPageWidth, float scale)
{
    if (printerPageWidth <= 0)
        return 0;
    // Widening to double first keeps the product of the two ints from overflowing. A thin line can
    // truncate to 0.
    const double w = static_cast<double>(width) * totalPageWidthPixels / printerPageWidth * scale;
    return trunc(w);
}

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long product = static_cast<long long>(a) * b;
    long long q = product / c;
    const long long r = product % c;
    // Round half away from zero.
    if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(c)))
        q += ((product < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(std::clamp<long long>(q, -PixelLimit, PixelLimit));
}

int fontPixelSize(int points, int fontPixelsPerInch)
{
    // 8 points at 96 ppi: 768 / 72 is 10 remainder 48, which rounds up to 11. Zero or negative
    // sizes give 1.
    return std::max(1, mulDiv(points, fontPixelsPerInch, 72));
}

}  // namespace PrintUnits
