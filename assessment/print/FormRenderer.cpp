#include "assessment/print/FormRenderer.h"

#include "assessment/print/PrintSink.h"
#include "print/PrintDrv.h"

#include <algorithm>

namespace {

using Kind = PrintControl::Kind;

// Controls drawn straight on their parent's surface, without a window of their own.
bool isGraphic(const PrintControl& c)
{
    return c.kind == Kind::Label || c.kind == Kind::Shape || c.kind == Kind::DBText || c.kind == Kind::Image;
}

constexpr int NotDrawn = -1;
constexpr int WrappedLabel = -2;
constexpr int Highlight = 99;
constexpr int SpacedDigits = 9;
constexpr int DateBoxes = 10;
constexpr int SsnBoxes = 11;
// A date in a column too narrow for the three box groups: written whole in its box.
constexpr int DateInColumn = 12;
constexpr float DigitPitch = 20;
// The height of a letter sheet in the pixels of the page (11 inches at 96 per inch).
constexpr float SheetHeight = 1056;

}  // namespace

FormRenderer::FormRenderer(PrintSink& sink, Canvas& memoCanvas, Variant variant)
    : m_sink(sink)
    , m_memoCanvas(memoCanvas)
    , m_variant(variant)
{
}

void FormRenderer::drawPage(const std::vector<PrintControl>& controls)
{
    for (const PrintControl& control : controls)
        draw(control, 0, 0, 0);
}

void FormRenderer::font(const PrintControl& c)
{
    m_sink.SetFontName(c.font.name);
    m_sink.SetFontSize(c.font.size);
    m_sink.SetFontStyle(c.font.style);
}

void FormRenderer::draw(const PrintControl& c, float dx, float dy, int level)
{
    const float l = c.left + dx;
    const float t = c.top + dy;
    switch (c.kind) {
    case Kind::Label: label(c, l, t); break;
    case Kind::Shape: shape(c, l, t); break;
    case Kind::DBText: displayText(c, l, t); break;
    case Kind::Edit:
        font(c);
        m_sink.WriteLine(l, t, c.text);
        break;
    case Kind::DBEdit:
        if (c.tag == NotDrawn && !sheet())
            break;
        font(c);
        m_sink.WriteLine(l, t, c.text);
        break;
    case Kind::RzDBComboBox:
    case Kind::DBComboBox:
    case Kind::DBDatePickerEdit:
        // A list or date picker with no display text of its own prints its
        // shown value in its box; Tag -1 leaves it to the display text.
        if (c.tag == NotDrawn)
            break;
        font(c);
        m_sink.WriteLine(l, t, c.text);
        break;
    case Kind::Image:
        if (c.picture.kind != Picture::Kind::None)
            m_sink.PrintGraphic(l, t, c.width, c.height, c.picture);
        break;
    case Kind::CheckBox: checkBox(c, l, t, false); break;
    case Kind::DBCheckBox: checkBox(c, l, t, true); break;
    case Kind::DBMemo: memo(c, l, t, level > 0); break;
    case Kind::RzDBEdit:
        // Tag 9 on a code edit is its pairing number for the diagnosis rows:
        // it prints like any other code.
        if (c.tag == NotDrawn)
            break;
        font(c);
        // Indented by 20, but never out of a narrow box (a middle initial's).
        m_sink.WriteLine(l + std::min(20.0f, c.width / 2), t, c.text);
        break;
    case Kind::GroupBox:
        if (!sheet() && level < GroupBoxLevels)
            walkGroupBox(c, dx, dy, level);
        break;
    default:
        // Panels, unbound lists, mask edits, plain memos and buttons are not printed.
        break;
    }
}

void FormRenderer::walkGroupBox(const PrintControl& box, float dx, float dy, int level)
{
    const float innerX = dx + box.left;
    const float innerY = dy + box.top;
    // Controls without a window of their own come first, then the others,
    // each in creation order: the order decides the colour a text inherits.
    for (const PrintControl& child : box.children) {
        if (isGraphic(child))
            draw(child, innerX, innerY, level + 1);
    }
    for (const PrintControl& child : box.children) {
        if (!isGraphic(child))
            draw(child, innerX, innerY, level + 1);
    }
}

void FormRenderer::label(const PrintControl& c, float l, float t)
{
    if (c.tag == NotDrawn)
        return;
    font(c);
    // Labels set the colour they draw with on screen, wrapped ones too (a
    // wrapped label after a banner's white title would print white on white);
    // every text drawn after a label inherits it.
    m_sink.SetFontColor(c.font.color);
    if (c.tag == WrappedLabel)
        m_sink.WriteLineWrap(l, l + c.width, t, c.text, false, false);
    else
        m_sink.WriteLine(l, t, c.text);
}

void FormRenderer::shape(const PrintControl& c, float l, float t)
{
    if (c.tag == Highlight)
        return;
    if (c.isEllipse()) {
        m_sink.SetPenWidth(4);
        m_sink.Ellipse(l, t, l + c.width, t + c.height);
        m_sink.setTransparent(false);
    } else if (c.tag == NotDrawn) {
        m_sink.DrawBoxShaded(l, t, l + c.width, t + c.height, 4, c.brushColor);
    } else if (c.height < c.width) {
        m_sink.DrawLine(l, t, l + c.width, t, 4);
    } else {
        m_sink.DrawLine(l, t, l, t + c.height, 4);
    }
}

void FormRenderer::displayText(const PrintControl& c, float l, float t)
{
    if (c.tag == NotDrawn)
        return;
    if (sheet() || c.tag == 0) {
        font(c);
        m_sink.WriteLine(l, t, c.text);
        return;
    }
    switch (c.tag) {
    case SpacedDigits:
        font(c);
        m_sink.PrintSpacedString(l - 10, DigitPitch, t + 7, c.text);
        break;
    case DateBoxes:
        font(c);
        datePieces(c, l, t);
        break;
    case SsnBoxes:
        font(c);
        ssnPieces(c, l, t);
        break;
    case DateInColumn:
        font(c);
        if (const QString date = printedDate(c); !date.isEmpty())
            m_sink.WriteLine(l, t, date);
        break;
    default:
        break;
    }
}

QString FormRenderer::printedDate(const PrintControl& c)
{
    // From the field's date, never from the shown text, whatever the user's date format.
    if (c.text.isEmpty() || !c.date.isValid())
        return {};
    return c.date == ongoingMarker() ? QStringLiteral("--/--/----") : c.date.toString(QStringLiteral("MM/dd/yyyy"));
}

void FormRenderer::datePieces(const PrintControl& c, float l, float t)
{
    const QString date = printedDate(c);
    if (date.isEmpty())
        return;
    m_sink.PrintSpacedString(l - 10, DigitPitch, t + 7, date.mid(0, 2));
    m_sink.PrintSpacedString(l + 58, DigitPitch, t + 7, date.mid(3, 2));
    m_sink.PrintSpacedString(l + 128, DigitPitch, t + 7, date.mid(6, 4));
}

void FormRenderer::ssnPieces(const PrintControl& c, float l, float t)
{
    m_sink.PrintSpacedString(l - 10, DigitPitch, t + 7, c.text.mid(0, 3));
    m_sink.PrintSpacedString(l + 77, DigitPitch, t + 7, c.text.mid(3, 2));
    m_sink.PrintSpacedString(l + 149, DigitPitch, t + 7, c.text.mid(5, 4));
}

void FormRenderer::checkBox(const PrintControl& c, float l, float t, bool dataAware)
{
    if (dataAware && c.tag == Highlight)
        return;
    font(c);
    if (c.tag == NotDrawn) {
        if (dataAware)
            m_sink.DrawBox(l + 2, t + 2, l + 8, t + 8, 6);
        else
            m_sink.DrawBox(l, t, l + 7, t + 7, 6);
    } else if (dataAware && sheet()) {
        m_sink.DrawBox(l, t + 2, l + 10, t + 12, 6);
    } else {
        m_sink.DrawBox(l, t, l + 10, t + 10, 6);
    }
    // A grayed box is not checked. The cross reaches past the box.
    if (c.checked) {
        m_sink.DrawLine(l, t, l + 12, t + 12, 6);
        m_sink.DrawLine(l, t + 12, l + 12, t, 6);
    }
    m_sink.WriteLine(l + 14, dataAware && sheet() ? t - 5 : t, c.text);
}

void FormRenderer::memo(const PrintControl& c, float l, float t, bool inGroupBox)
{
    if (sheet()) {
        if (c.tag == NotDrawn)
            return;
        font(c);
        m_sink.WriteLineWrap(l, l + c.width, t, c.text, false, false);
        return;
    }
    font(c);
    const int maxWidth = static_cast<int>(c.width) - (inGroupBox ? 55 : 110);
    const float pitch = inGroupBox ? 29 : 15;
    // On a page a memo has room for 22 lines; in a group box it runs to the
    // foot of the sheet. Lines past those are not printed, so never laid out.
    const qsizetype room = inGroupBox ? std::max<qsizetype>(0, static_cast<qsizetype>((SheetHeight - t) / pitch) + 1) : 22;
    TMWPrintObject::MemoPrint(m_memoLines, c.text, maxWidth, m_memoCanvas, room);
    for (qsizetype k = 0; k < m_memoLines.size(); ++k)
        m_sink.WriteLine(l, t + static_cast<float>(k) * pitch, m_memoLines.at(k));
}
