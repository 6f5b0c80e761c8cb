// TMWPrintObject: helpers that print a form's controls where they stand on
// the form, and the cells of hand-writing fields (letters, dates, check boxes).
// They work on plain control descriptions and never move a control.

#include "print/PrintDrv.h"

#include "print/PrintUnits.h"

// Gives the font's height in screen pixels as a negative number, so callers negate it to get a
// distance. At 96 pixels per inch a 12-point font gives 12 * 96 / 72 = 16, returned as -16.
int PrintControl::fontHeight() const
{
    return -PrintUnits::mulDiv(font.size, PrintUnits::ScreenPixelsPerInch, 72);
}

// ---- Cells ---------------------------------------------------------------------

void TMWPrintObject::PrintSpacedString(float xforspacing, float spacing, float useyline, const QString& s)
{
    // Split by code point, so a character that takes two UTF-16 units still fills one cell.
    const QList<uint> chars = s.toUcs4();
    for (qsizetype k = 1; k <= chars.size(); ++k) {
        // k starts at 1, so with xforspacing 1.0 and spacing 0.25 the characters stand at 1.175,
        // 1.425 and so on. The fixed offsets are sized for inches.
        const float x = xforspacing + static_cast<float>(k) * spacing - 0.075f;
        const char32_t c = chars[k - 1];
        WriteLine(x, useyline - 0.11f, QString::fromUcs4(&c, 1));
    }
}

void TMWPrintObject::DrawLetterLines(float xforspacing, float spacing, float useyline, int numlines)
{
    for (int k = 1; k <= numlines; ++k) {
        // The same k * spacing grid as PrintSpacedString, which sets character k 0.075 to the left
        // of tick k. Both need the same start and spacing to line up.
        const float x = xforspacing + static_cast<float>(k) * spacing;
        DrawLine(x, useyline - 0.06f, x, useyline, 2);
    }
}

void TMWPrintObject::DrawDateLines(float xforspacing, float spacing, float useyline, int numlines)
{
    for (int k = 1; k <= numlines; ++k) {
        const float x = xforspacing + static_cast<float>(k) * spacing;
        // Ticks 2 and 4 are twice as high and close the second and fourth cells, so eight cells
        // read as groups of two, two and four.
        const float top = (k == 2 || k == 4) ? useyline - 0.12f : useyline - 0.06f;
        DrawLine(x, top, x, useyline, 2);
    }
}

// Draws a 0.15 square with its text 0.18 from the left edge, and a cross of both diagonals when
// checked. SetYPosition comes last, so the line position ends at the top of the box wherever
// WriteLine left it.
void TMWPrintObject::DrawCheckBox(float left, float top, const QString& text, bool checked)
{
    const float right = left + 0.15f;
    const float bottom = top + 0.15f;
    DrawBox(left, top, right, bottom, 4);
    if (checked) {
        DrawLine(left, top, right, bottom, 4);
        DrawLine(right, top, left, bottom, 4);
    }
    WriteLine(left + 0.18f, top + 0.02f, text);
    SetYPosition(top);
}

// ---- Controls ------------------------------------------------------------------

// The control's name, size and style: three recorded font commands; the colour stays.
void TMWPrintObject::controlFont(const PrintControl& control)
{
    // Nothing puts the earlier font back, so text written after a control keeps that control's
    // font until another is set.
    SetFontName(control.font.name);
    SetFontSize(control.font.size);
    SetFontStyle(control.font.style);
}

// The text is a separate argument because a combo box prints its chosen list item and not its own
// text field. The font has to be set before WriteLine for it to apply to this text.
void TMWPrintObject::controlText(const PrintControl& control, const QString& text)
{
    controlFont(control);
    WriteLine(control.left, control.top, text);
}

void TMWPrintObject::printLabel(const PrintControl& myLabel, bool useBrush)
{
    // A tag of -1 keeps a label off the page; printShape and printRzGroupBox follow the same rule,
    // while printLabelWrap makes no such test.
    if (myLabel.tag == -1)
        return;
    controlFont(myLabel);
    if (useBrush) {
        // Both the change and the return to the old colour go through SetBrushColor, so a
        // recording receives the two commands as well.
        const Color old = GetBrushColor();
        SetBrushColor(myLabel.color);
        WriteLine(myLabel.left, myLabel.top, myLabel.text);
        SetBrushColor(old);
    } else {
        WriteLine(myLabel.left, myLabel.top, myLabel.text);
    }
}

void TMWPrintObject::printLabelWrap(const PrintControl& myLabel, Canvas& formCanvas)
{
    controlFont(myLabel);
    QStringList lines;
    // MemoPrint fills the list with the wrapped lines, measured on the form's canvas against the
    // label's width in whole pixels.
    MemoPrint(lines, myLabel.text, PrintUnits::trunc(myLabel.width), formCanvas);
    // The character height + 2.
    const float step = static_cast<float>(2 - myLabel.fontHeight());
    // With a font height of -16 the step is 18, so three lines stand at top, top + 18 and top +
    // 36.
    for (qsizetype i = 0; i < lines.size(); ++i)
        WriteLine(myLabel.left, myLabel.top + static_cast<float>(i) * step, lines[i]);
    // Leaves the position one step below the last line, top + 54 in that case, or at the label's
    // top when there were no lines.
    SetYPosition(myLabel.top + static_cast<float>(lines.size()) * step);
}

void TMWPrintObject::printDBText(const PrintControl& myText)
{
    controlText(myText, myText.text);
}

void TMWPrintObject::printEdit(const PrintControl& myText)
{
    controlText(myText, myText.text);
}

void TMWPrintObject::printDBEdit(const PrintControl& myText)
{
    controlText(myText, myText.text);
}

void TMWPrintObject::printComboBox(const PrintControl& myBox)
{
    // No item chosen: nothing to print.
    if (myBox.itemIndex < 0 || myBox.itemIndex >= myBox.lines.size())
        return;
    controlText(myBox, myBox.lines[myBox.itemIndex]);
}

void TMWPrintObject::printDBComboBox(const PrintControl& myBox)
{
    // Prints the text field directly, so unlike printComboBox it needs no chosen item.
    controlText(myBox, myBox.text);
}

void TMWPrintObject::prinTJvDatePickerEdit(const PrintControl& myDate)
{
    controlText(myDate, myDate.text);
}

void TMWPrintObject::prinTJvDBDatePickerEdit(const PrintControl& myDate)
{
    controlText(myDate, myDate.text);
}

void TMWPrintObject::printCheckBox(const PrintControl& myBox)
{
    controlFont(myBox);
    const float l = myBox.left;
    const float t = myBox.top;
    // Sizes here are in the control's own coordinates: a box of 12 by 12, with the text starting 2
    // beyond its right edge.
    DrawBox(l, t, l + 12, t + 12, 6);
    if (myBox.checked) {
        DrawLine(l, t, l + 12, t + 12, 6);
        DrawLine(l + 12, t, l, t + 12, 6);
    }
    WriteLine(l + 14, t, myBox.text);
}

void TMWPrintObject::printDBCheckBox(const PrintControl& myBox)
{
    printCheckBox(myBox);
}

void TMWPrintObject::printDBMemoAll(const PrintControl& myMemo)
{
    controlFont(myMemo);
    // Takes a right edge and not a width, hence left + width. No line limit applies here, in
    // contrast to printDBMemoLines.
    WriteLineWrap(myMemo.left, myMemo.left + myMemo.width, myMemo.top, myMemo.text, false, false);
}

void TMWPrintObject::printDBMemoLines(const PrintControl& myMemo, int numLines, Canvas& formCanvas)
{
    controlFont(myMemo);
    QStringList lines;
    MemoPrint(lines, myMemo.text, PrintUnits::trunc(myMemo.width), formCanvas);
    // Lines are a fixed 15 apart whatever the font size. A numLines of 0 or less prints nothing.
    for (qsizetype i = 0; i < lines.size() && i < numLines; ++i)
        WriteLine(myMemo.left, myMemo.top + 15.0f * static_cast<float>(i), lines[i]);
}

void TMWPrintObject::printTMemoLines(const PrintControl& myMemo, int numLines, double spaceFactor)
{
    // The height is negated to make the step positive, then cut to whole pixels: height -16 with a
    // factor of 1.2 gives 19.2, so 19.
    const int step = PrintUnits::trunc(-static_cast<double>(myMemo.fontHeight()) * spaceFactor);
    float offset = 0;
    // The memo's top on the printed page; the control itself stays where it is.
    float top = myMemo.top;
    controlFont(myMemo);
    for (qsizetype i = 0; i < myMemo.lines.size() && i < numLines; ++i) {
        WriteLine(myMemo.left, top + offset, myMemo.lines[i]);
        offset += static_cast<float>(step);
        // Tested after each line, the last one included, so a memo that just fills the detail area
        // still ends on a new page. LastYPosition and DetailBottom are in inches, while top and
        // offset are in pixels.
        if (!AutoPaging && static_cast<double>(LastYPosition) + GetLineHeightInches() > DetailBottom) {
            top = static_cast<float>(InchesToPixelsVertical(DetailTop));
            NewPage();
            // The next line goes one pixel below the top of the detail area, since top has just
            // been moved there.
            offset = 1;
        }
    }
    SetYPosition(top + offset);
}

void TMWPrintObject::printImage(const PrintControl& myImage)
{
    PrintGraphic(myImage.left, myImage.top, myImage.width, myImage.height, myImage.picture);
}

void TMWPrintObject::printShape(const PrintControl& myShape, bool /*shaded: no effect*/)
{
    if (myShape.tag == -1)
        return;
    const float l = myShape.left;
    const float t = myShape.top;
    // Right and bottom are the last pixels inside the shape: left 10 and width 5 give 10 to 14.
    const float r = l + myShape.width - 1;
    const float b = t + myShape.height - 1;
    if (myShape.isEllipse()) {
        Ellipse(l, t, r, b);
        // The flag stays off after the call; the box branches leave it alone.
        PrintTransparent = false;
    } else if (myShape.brushColor == Colors::White) {
        // A white shape is drawn as an outline without a fill, so what was printed beneath it
        // stays visible.
        DrawBox(l, t, r, b, myShape.penWidth);
    } else {
        DrawBoxShaded(l, t, r, b, myShape.penWidth, myShape.brushColor);
    }
}

void TMWPrintObject::printShapeShaded(const PrintControl& myShape, int penWidth)
{
    const float l = myShape.left;
    const float t = myShape.top;
    const float r = l + myShape.width - 1;
    const float b = t + myShape.height - 1;
    if (myShape.isEllipse()) {
        Ellipse(l, t, r, b);
        PrintTransparent = false;
        // Ellipses leave before the pen is changed, so they are drawn with the current pen and not
        // the shape's.
        return;
    }
    const Color oldColor = GetPenColor();
    const PenStyle oldStyle = GetPenStyle();
    // The pen has to be set before DrawBoxShaded, which draws the outline with it. The line width
    // comes from the argument and not from the control.
    SetPenColor(myShape.penColor);
    SetPenStyle(myShape.penStyle);
    DrawBoxShaded(l, t, r, b, penWidth, myShape.brushColor);
    SetPenColor(oldColor);
    SetPenStyle(oldStyle);
}

void TMWPrintObject::printRzGroupBox(const PrintControl& myBox, Canvas& formCanvas)
{
    // A tag of -1 drops the box together with its children. A tag of 1 adds a frame; with other
    // values the children are printed without one.
    if (myBox.tag == -1)
        return;
    if (myBox.tag == 1)
        DrawBox(myBox.left, myBox.top, myBox.left + myBox.width, myBox.top + myBox.height, 1);
    // One level: each child is printed from a copy placed in the box's parent's
    // coordinates; nested boxes are not entered.
    for (const PrintControl& original : myBox.children) {
        PrintControl child = original;
        // A child at left 10 in a box at left 100 is printed at 110.
        child.left += myBox.left;
        child.top += myBox.top;
        switch (child.kind) {
        case PrintControl::Kind::Label:
            if (child.wordWrap)
                printLabelWrap(child, formCanvas);
            else
                printLabel(child, false);
            break;
        case PrintControl::Kind::Shape: printShape(child, false); break;
        case PrintControl::Kind::DBText: printDBText(child); break;
        case PrintControl::Kind::Edit: printEdit(child); break;
        case PrintControl::Kind::DBEdit: printDBEdit(child); break;
        case PrintControl::Kind::Image: printImage(child); break;
        case PrintControl::Kind::CheckBox: printCheckBox(child); break;
        case PrintControl::Kind::DBCheckBox: printDBCheckBox(child); break;
        // The memo's tag is its number of lines, so a tag of 0 or -1 prints none.
        case PrintControl::Kind::DBMemo: printDBMemoLines(child, child.tag, formCanvas); break;
        // Children of a kind not listed above are skipped silently.
        default: break;
        }
    }
}
