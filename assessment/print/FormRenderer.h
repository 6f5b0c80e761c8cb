#pragma once

// Draws the controls of a form page where they stand, one rule per kind of
// control and print Tag: labels, shapes, display texts with their boxed
// digits and dates, edits, lists, images, check boxes, memos and the
// contents of group boxes. It reads plain control descriptions and draws
// through a print sink in pixels; it never touches a widget.

#include "print/PrintControls.h"

#include <QStringList>

#include <vector>

class Canvas;
class PrintSink;

class FormRenderer {
public:
    // The assessment's pages, or the physician signature sheet, which prints
    // a few kinds more plainly and walks no group box.
    enum class Variant { Assessment, PhysicianSheet };

    // Group boxes are entered this many levels deep; one deeper is not drawn.
    static constexpr int GroupBoxLevels = 3;
    // The end date stored for a therapy that is still going on.
    static QDate ongoingMarker() { return QDate(2079, 6, 6); }

    // memoCanvas measures memo lines: the printing window's canvas with its font.
    FormRenderer(PrintSink& sink, Canvas& memoCanvas, Variant variant = Variant::Assessment);

    // Draws the controls placed directly on a page panel, given in creation order.
    void drawPage(const std::vector<PrintControl>& controls);

private:
    // level: 0 on the panel, n inside n group boxes; (dx, dy) the group boxes' offsets.
    void draw(const PrintControl& control, float dx, float dy, int level);
    void walkGroupBox(const PrintControl& box, float dx, float dy, int level);
    void label(const PrintControl& c, float l, float t);
    void shape(const PrintControl& c, float l, float t);
    void displayText(const PrintControl& c, float l, float t);
    void checkBox(const PrintControl& c, float l, float t, bool dataAware);
    void memo(const PrintControl& c, float l, float t, bool inGroupBox);
    void datePieces(const PrintControl& c, float l, float t);
    // "mm/dd/yyyy", dashes for an ongoing therapy, nothing for no date.
    static QString printedDate(const PrintControl& c);
    void ssnPieces(const PrintControl& c, float l, float t);
    void font(const PrintControl& c);
    bool sheet() const { return m_variant == Variant::PhysicianSheet; }

    PrintSink& m_sink;
    Canvas& m_memoCanvas;
    Variant m_variant;
    QStringList m_memoLines;
};
