#pragma once

// Every unit conversion and rounding of the print engine, in one place
//.
//
// - Trunc goes toward zero; Round goes half to even (std::nearbyint, never
//   std::round or qRound).
// - The inch-to-pixel conversion is the truncation of a single-precision
//   product; pixel-to-inch is a single-precision quotient. Recording a pixel as
//   p / 96 and converting back gives p again only with float arithmetic.
// - Float-to-int conversions are clamped, so an out-of-range or NaN value never
//   reaches an undefined conversion; a zero divisor gives 0.

#include "print/PrintTypes.h"

namespace PrintUnits {

// The engine's screen resolution: the pages of the assessment are laid out in
// 96-ppi pixels, whatever the real screen says.
inline constexpr int ScreenPixelsPerInch = 96;
// Resolution of PDF output.
inline constexpr int PdfDotsPerInch = 600;

// Limits of every clamped conversion: far beyond any page, and far enough from
// the int limits that sums of a few such values cannot overflow.
inline constexpr int PixelLimit = 1 << 28;

int trunc(double value);
int roundHalfEven(double value);
// Trunc into 0..65535, for the platform's Word values (line widths and the like).
int toWord(double value);

// Trunc(PPI × inches × scale), each product rounded to single precision.
int inchesToPixels(float inches, int pixelsPerInch, float scale);
// pixels / PPI in single precision, without the scale; 0 for a PPI of 0 or less.
float pixelsToInches(int pixels, int pixelsPerInch);
float mmToInches(float mm);
float inchesToMM(float inches);
int mmToPixels(float mm, int pixelsPerInch, float scale);
float pixelsToMM(int pixels, int pixelsPerInch);
// Trunc(PPI / 25.4).
int pixelsPerMM(int pixelsPerInch);

// A caller's value in its measure to inches (while recording or image printing):
// mm ÷ 25.4; pixels: Trunc first, then ÷ PPI of the value's axis; inches as given.
float toInches(MeasureType measure, float value, int pixelsPerInch);
// Inches to the caller's measure: mm × 25.4; pixels the inch-to-pixel conversion
// as a real; any other measure 0 (GetYPosition, GetTab, GetColumnLeft ...).
float fromInches(MeasureType measure, float inches, int pixelsPerInch, float scale);
// A pixel value to the caller's measure, as the alignment variants convert it
//: while converting, inches / mm / the pixels themselves; in replay inches.
float pixelsToMeasure(MeasureType measure, int pixels, int pixelsPerInch, bool converting);

// Shapes: a caller's value to pixels of the recording surface
// (inches: inch-to-pixel; mm: through inches; pixels unchanged).
float toSurfacePixels(MeasureType measure, float value, int pixelsPerInch, float scale);
// k = the larger resolution of the surface ÷ the screen's 96 ppi, as a single.
float shapeFactor(int pixelsPerInchH, int pixelsPerInchV);
// Trunc(v × k × scale) − gutter.
int shapeToDevice(float value, float k, float scale, int gutter);

// Trunc(width × total page width ÷ the printer's printable width × scale);
// 0 when the printer's width is 0 or less.
int scaledLineWidth(int width, int totalPageWidthPixels, int printerPageWidth, float scale);

// Windows MulDiv: a × b ÷ c rounded half away from zero; 0 when c is 0.
int mulDiv(int a, int b, int c);
// Font pixel height for a size in points: MulDiv(size, PPI, 72), at least 1.
int fontPixelSize(int points, int fontPixelsPerInch);

}  // namespace PrintUnits
