#pragma once

// The value types of the print engine: colours, the
// engine's enumerations and the descriptions of a font and a picture.
//
// The engine's own names (MeasureType, Percentages, PaperSizes, CommandSet and
// their members) are the established ones. The drawing types of the old
// class library that the engine uses (font, pen, brush, picture, colour) are our
// own small types with the same meaning; their members keep the platform's order.

#include <QFlags>
#include <QImage>
#include <QString>

#include <cstdint>

// A colour in the platform's byte order 0x00BBGGRR: red is the low byte.
// A negative value (0xFF0000nn) is a system colour nn; it is mapped to a
// palette colour only at the canvas.
using Color = std::int32_t;

namespace Colors {
inline constexpr Color Black = 0x000000;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Silver = 0xC0C0C0;
inline constexpr Color Red = 0x0000FF;
inline constexpr Color Green = 0x008000;
inline constexpr Color Blue = 0xFF0000;
inline constexpr Color Yellow = 0x00FFFF;
// System colours.
inline constexpr Color systemColor(int index) { return static_cast<Color>(0xFF000000u | static_cast<unsigned>(index & 0xFF)); }
inline constexpr Color InfoBackground = systemColor(24);  // tool-tip background
inline constexpr Color InfoText = systemColor(23);
inline constexpr Color WindowText = systemColor(8);
inline constexpr bool isSystem(Color c) { return c < 0; }
}  // namespace Colors

// Unit of the caller's coordinates.
enum MeasureType : int { mtInches = 0, mtMM = 1, mtPixels = 2 };

// Zoom steps of the preview window.
enum Percentages : int { P2_Sixty = 0, P3_Seventy = 1, P4_Eighty = 2, P5_Ninety = 3, P6_Full = 4 };

// Paper sizes; their codes and inches are in PaperTable.
enum PaperSizes : int {
    PAPER_LETTER, PAPER_LETTERSMALL, PAPER_TABLOID, PAPER_LEDGER, PAPER_LEGAL, PAPER_STATEMENT,
    PAPER_EXECUTIVE, PAPER_A3, PAPER_A4, TBA1, PAPER_A5, PAPER_B4, PAPER_B5, PAPER_FOLIO,
    PAPER_QUARTO, PAPER_10X14, PAPER_11X17, PAPER_NOTE, PAPER_ENV_9, PAPER_ENV_10, PAPER_ENV_11,
    PAPER_ENV_12, PAPER_ENV_14, TBA2, TBA3, TBA4, PAPER_ENV_DL, PAPER_ENV_C3, PAPER_ENV_C4,
    PAPER_ENV_C5, PAPER_ENV_C6, PAPER_ENV_C65, PAPER_ENV_B4, PAPER_ENV_B5, PAPER_ENV_B6,
    PAPER_ENV_ITALY, PAPER_ENV_MONARCH, PAPER_ENV_PERSONAL
};
inline constexpr int PaperSizeCount = 38;

enum class PageOrientation : int { Portrait = 0, Landscape = 1 };

enum class FontStyle : int { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
Q_DECLARE_FLAGS(FontStyles, FontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles)

enum class PenStyle : int { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

// Raster operations of the pen, in the platform's order.
enum class PenMode : int {
    Black, White, Nop, Not, Copy, NotCopy, MergePenNot, MaskPenNot, MergeNotPen, MaskNotPen,
    Merge, NotMerge, Mask, NotMask, Xor, NotXor
};

enum class BrushStyle : int { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

// FloodFill: Surface fills the area of the given colour, Border fills up to a border of it.
enum class FillStyle : int { Surface, Border };

// A font as the engine keeps it: name, size in points, style and colour.
// Escapement (tenths of a degree, counter-clockwise) and cellHeight (pixels,
// 0 = from the size) are set only while a rotated text is written.
struct FontSpec {
    QString name = QStringLiteral("Arial");
    int size = 8;
    FontStyles style;
    Color color = Colors::Black;
    int escapement = 0;
    int cellHeight = 0;

    // The four values a font command records.
    bool sameFace(const FontSpec& o) const { return name == o.name && size == o.size && style == o.style && color == o.color; }
    bool operator==(const FontSpec& o) const = default;
};

// A picture as an image control holds it: the graphic, its kind,
// and the control's size and settings. Any raster picture loaded from a file
// or resource (BMP, PNG, ...) counts as a bitmap; only vector or unknown
// pictures are Other, which PrintGraphic does not draw.
struct Picture {
    enum class Kind { None, Bitmap, Icon, Other };
    QImage image;
    Kind kind = Kind::None;
    int width = 0;   // the control's Width and Height, in screen pixels
    int height = 0;
    bool stretch = false;
    bool autoSize = false;

    static Picture bitmap(const QImage& img)
    {
        Picture p;
        p.image = img;
        p.kind = Kind::Bitmap;
        p.width = img.width();
        p.height = img.height();
        return p;
    }
    bool hasGraphic() const { return kind != Kind::None && !image.isNull(); }
};
