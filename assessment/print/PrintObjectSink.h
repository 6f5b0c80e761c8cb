/*
 * Adapts a print object to the abstract drawing interface, so that a renderer can draw into a real
 * job without knowing the print object.
 */
#pragma once

#include "assessment/print/PrintSink.h"

// Only a reference is held, so the full type is needed in the .cpp alone.
class TMWPrintObject;

// The renderers' drawing calls, recorded by a print object.
class PrintObjectSink final : public PrintSink {
public:
    explicit PrintObjectSink(TMWPrintObject& printObject)
        : m_po(printObject)
    {
    }

    void NewPage() override;
    void SetFontName(const QString& name) override;
    void SetFontSize(int size) override;
    void SetFontStyle(FontStyles style) override;
    void SetFontColor(Color color) override;
    void WriteLine(float x, float y, const QString& text) override;
    void WriteLineWrap(float xl, float xr, float y, const QString& text, bool keepY, bool samePage) override;
    void PrintSpacedString(float xforspacing, float spacing, float useyline, const QString& s) override;
    void SetPenWidth(int width) override;
    void DrawLine(float topX, float topY, float bottomX, float bottomY, int lineWidth) override;
    void DrawBox(float xTop, float yTop, float xBottom, float yBottom, int lineWidth) override;
    void DrawBoxShaded(float xTop, float yTop, float xBottom, float yBottom, int lineWidth, Color shading) override;
    void Ellipse(float x1, float y1, float x2, float y2) override;
    void setTransparent(bool value) override;
    void PrintGraphic(float x, float y, float w, float h, const Picture& picture) override;

private:
    // Borrowed, not owned: the print object must outlive the sink. FormPrintJob declares its print
    // object before its sink, so the sink is destroyed first.
    TMWPrintObject& m_po;
};
