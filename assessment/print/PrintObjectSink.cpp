/*
 * Passes each drawing call of a renderer on to one print object, argument for argument. Nothing is
 * converted, kept or checked on the way, so coordinates count in the measure the print object is
 * set to, and font, colour and pen last from one call to the next there.
 */
#include "assessment/print/PrintObjectSink.h"

#include "print/PrintDrv.h"

void PrintObjectSink::NewPage() { m_po.NewPage(); }
void PrintObjectSink::SetFontName(const QString& name) { m_po.SetFontName(name); }
void PrintObjectSink::SetFontSize(int size) { m_po.SetFontSize(size); }
void PrintObjectSink::SetFontStyle(FontStyles style) { m_po.SetFontStyle(style); }
void PrintObjectSink::SetFontColor(Color color) { m_po.SetFontColor(color); }
void PrintObjectSink::WriteLine(float x, float y, const QString& text) { m_po.WriteLine(x, y, text); }

// xl and xr are both edges, not an edge and a width: a control at 40 that is 200 wide arrives as
// 40 and 240.
void PrintObjectSink::WriteLineWrap(float xl, float xr, float y, const QString& text, bool keepY, bool samePage)
{
    m_po.WriteLineWrap(xl, xr, y, text, keepY, samePage);
}

// The pitch stands between x and y. All three are floats, so the compiler would not notice a swap.
void PrintObjectSink::PrintSpacedString(float xforspacing, float spacing, float useyline, const QString& s)
{
    m_po.PrintSpacedString(xforspacing, spacing, useyline, s);
}

void PrintObjectSink::SetPenWidth(int width) { m_po.SetPenWidth(width); }

void PrintObjectSink::DrawLine(float topX, float topY, float bottomX, float bottomY, int lineWidth)
{
    m_po.DrawLine(topX, topY, bottomX, bottomY, lineWidth);
}

void PrintObjectSink::DrawBox(float xTop, float yTop, float xBottom, float yBottom, int lineWidth)
{
    m_po.DrawBox(xTop, yTop, xBottom, yBottom, lineWidth);
}

void PrintObjectSink::DrawBoxShaded(float xTop, float yTop, float xBottom, float yBottom, int lineWidth, Color shading)
{
    m_po.DrawBoxShaded(xTop, yTop, xBottom, yBottom, lineWidth, shading);
}

void PrintObjectSink::Ellipse(float x1, float y1, float x2, float y2) { m_po.Ellipse(x1, y1, x2, y2); }
void PrintObjectSink::setTransparent(bool value) { m_po.setTransparent(value); }

void PrintObjectSink::PrintGraphic(float x, float y, float w, float h, const Picture& picture)
{
    m_po.PrintGraphic(x, y, w, h, picture);
}
