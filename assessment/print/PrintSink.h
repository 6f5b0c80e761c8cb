#pragma once

// What the form renderers draw with: the drawing calls of the print object
// they use, in the print object's own terms (the current measure, colours as
// 0x00BBGGRR). The print object implements it for real jobs; tests record
// the calls.

#include "print/PrintTypes.h"

#include <QString>

class PrintSink {
public:
    virtual ~PrintSink() = default;

    virtual void NewPage() = 0;
    virtual void SetFontName(const QString& name) = 0;
    virtual void SetFontSize(int size) = 0;
    virtual void SetFontStyle(FontStyles style) = 0;
    virtual void SetFontColor(Color color) = 0;
    virtual void WriteLine(float x, float y, const QString& text) = 0;
    virtual void WriteLineWrap(float xl, float xr, float y, const QString& text, bool keepY, bool samePage) = 0;
    virtual void PrintSpacedString(float xforspacing, float spacing, float useyline, const QString& s) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void DrawLine(float topX, float topY, float bottomX, float bottomY, int lineWidth) = 0;
    virtual void DrawBox(float xTop, float yTop, float xBottom, float yBottom, int lineWidth) = 0;
    virtual void DrawBoxShaded(float xTop, float yTop, float xBottom, float yBottom, int lineWidth, Color shading) = 0;
    virtual void Ellipse(float x1, float y1, float x2, float y2) = 0;
    virtual void setTransparent(bool value) = 0;
    virtual void PrintGraphic(float x, float y, float w, float h, const Picture& picture) = 0;
};
