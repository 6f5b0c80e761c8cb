// The form renderer's rule table on small synthetic pages, drawn into a sink
// that records every call.

#include "TestMain.h"

#include "PrintFakes.h"
#include "assessment/print/FormRenderer.h"
#include "assessment/print/PrintSink.h"

namespace {

using Kind = PrintControl::Kind;
using Variant = FormRenderer::Variant;

// Whole values come out without a decimal point, so a coordinate of 100 is recorded as 100 and the
// expected texts can be written by hand.
QString n(float v) { return QString::number(v); }

// Turns each call of the renderer into one line of text, in the order made, so that a test can
// compare a whole page with a list of strings. A missing, extra or reordered call therefore fails
// the comparison just as a wrong coordinate does.
class RecordingSink final : public PrintSink {
public:
    QStringList calls;

    void NewPage() override { calls << QStringLiteral("NewPage"); }
    void SetFontName(const QString& name) override { calls << QStringLiteral("SetFontName(%1)").arg(name); }
    void SetFontSize(int size) override { calls << QStringLiteral("SetFontSize(%1)").arg(size); }
    // The style is recorded as its integer value; bold alone reads as 1 in the expected font
    // lines.
    void SetFontStyle(FontStyles style) override { calls << QStringLiteral("SetFontStyle(%1)").arg(style.toInt()); }
    // Six hexadecimal digits, padded with zeros, so black reads 000000 and not a single 0.
    void SetFontColor(Color color) override { calls << QStringLiteral("SetFontColor(%1)").arg(color, 6, 16, QLatin1Char('0')); }
    void WriteLine(float x, float y, const QString& text) override
    {
        // The three values go in with one arg call, so a percent sign in the printed text is not
        // taken for a placeholder.
        calls << QStringLiteral("WriteLine(%1,%2,%3)").arg(n(x), n(y), text);
    }
    void WriteLineWrap(float xl, float xr, float y, const QString& text, bool keepY, bool samePage) override
    {
        // The two flags are appended last and read as 0 or 1.
        calls << QStringLiteral("WriteLineWrap(%1,%2,%3,%4,%5,%6)").arg(n(xl), n(xr), n(y), text).arg(keepY).arg(samePage);
    }
    void PrintSpacedString(float x, float spacing, float y, const QString& s) override
    {
        calls << QStringLiteral("PrintSpacedString(%1,%2,%3,%4)").arg(n(x), n(spacing), n(y), s);
    }
    void SetPenWidth(int width) override { calls << QStringLiteral("SetPenWidth(%1)").arg(width); }
    void DrawLine(float a, float b, float c, float d, int w) override
    {
        calls << QStringLiteral("DrawLine(%1,%2,%3,%4,%5)").arg(n(a), n(b), n(c), n(d)).arg(w);
    }
    void DrawBox(float a, float b, float c, float d, int w) override
    {
        calls << QStringLiteral("DrawBox(%1,%2,%3,%4,%5)").arg(n(a), n(b), n(c), n(d)).arg(w);
    }
    void DrawBoxShaded(float a, float b, float c, float d, int w, Color shading) override
    {
        calls << QStringLiteral("DrawBoxShaded(%1,%2,%3,%4,%5,%6)").arg(n(a), n(b), n(c), n(d)).arg(w).arg(shading, 6, 16, QLatin1Char('0'));
    }
    void Ellipse(float a, float b, float c, float d) override
    {
        calls << QStringLiteral("Ellipse(%1,%2,%3,%4)").arg(n(a), n(b), n(c), n(d));
    }
    void setTransparent(bool value) override { calls << QStringLiteral("Transparent(%1)").arg(value); }
    void PrintGraphic(float x, float y, float w, float h, const Picture&) override
    {
        // Only the place and the size are recorded; the picture's content is not compared.
        calls << QStringLiteral("PrintGraphic(%1,%2,%3,%4)").arg(n(x), n(y), n(w), n(h));
    }

    // The calls without the font settings, which most rules start with.
    QStringList drawing() const
    {
        QStringList out;
        for (const QString& c : calls) {
            // Colour calls are kept on purpose: the tests of carried-over colour and of the order
            // in a group box depend on seeing them.
            if (!c.startsWith(QLatin1String("SetFontName")) && !c.startsWith(QLatin1String("SetFontSize"))
                && !c.startsWith(QLatin1String("SetFontStyle")))
                out << c;
        }
        return out;
    }
};

// Most expected coordinates in the rule table follow from these defaults: left 100, top 200, and a
// right edge at 100 + 80 = 180. A change here shifts those rows.
PrintControl control(Kind kind, int tag, float left = 100, float top = 200, float width = 80, float height = 20)
{
    PrintControl c;
    c.kind = kind;
    c.tag = tag;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.font.name = QStringLiteral("Arial");
    c.font.size = 8;
    c.font.style = FontStyle::Bold;
    return c;
}

// Works on a copy, so the control handed in stays as it was and can serve several rows.
PrintControl withText(PrintControl c, const QString& text)
{
    c.text = text;
    return c;
}

// The text is written day first with dots, unlike anything the assessment's date rules print. A
// row expecting 03/05/2021 thus proves that the renderer formats the date itself, while one
// expecting dots proves that it took the text. An invalid date gives an empty text. The Tag of 10
// selects the three-group rule; rows for the whole date change it to 12.
PrintControl dateText(const QDate& date)
{
    PrintControl c = control(Kind::DBText, 10);
    c.date = date;
    c.text = date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    return c;
}

// The calls that precede a control's drawing when it prints text, matching the font that control()
// sets.
const QStringList kFont {QStringLiteral("SetFontName(Arial)"), QStringLiteral("SetFontSize(8)"), QStringLiteral("SetFontStyle(1)")};

// Gives each page a fresh sink and canvas, so no font or colour recorded for one page can show up
// in another. All calls are returned, font settings included, which lets an empty list mean that
// the renderer did nothing at all.
QStringList draw(const std::vector<PrintControl>& page, Variant variant = Variant::Assessment)
{
    RecordingSink sink;
    LoggingCanvas canvas;  // every character 10 pixels wide
    FormRenderer(sink, canvas, variant).drawPage(page);
    return sink.calls;
}

}  // namespace

// Qt Test keeps the columns of a data table as QVariants, which needs these types to be known to
// the meta-type system.
Q_DECLARE_METATYPE(PrintControl)
Q_DECLARE_METATYPE(FormRenderer::Variant)

class TestFormRenderer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ruleTable_data()
    {
        QTest::addColumn<FormRenderer::Variant>("variant");
        QTest::addColumn<PrintControl>("control");
        QTest::addColumn<QStringList>("expected");
        const auto A = Variant::Assessment;
        const auto S = Variant::PhysicianSheet;
        const QStringList none;
        // Puts the three font calls in front of what a row expects. Rows without it state that no
        // font is set either.
        auto f = [](const QStringList& rest) { return kFont + rest; };

        // Tag -1 on a label suppresses it completely: not even the font calls are made.
        QTest::newRow("label -1") << A << withText(control(Kind::Label, -1), QStringLiteral("x")) << none;
        // The wrap runs from the left edge to left plus width, 100 to 180. The colour is set after
        // the font and before the text.
        QTest::newRow("label -2 wraps in its width, in its colour")
            << A << withText(control(Kind::Label, -2), QStringLiteral("long text"))
            << f({QStringLiteral("SetFontColor(000000)"), QStringLiteral("WriteLineWrap(100,180,200,long text,0,0)")});
        PrintControl white = withText(control(Kind::Label, 0), QStringLiteral("Section A"));
        white.font.color = Colors::White;
        QTest::newRow("label sets its colour") << A << white
                                               << f({QStringLiteral("SetFontColor(ffffff)"), QStringLiteral("WriteLine(100,200,Section A)")});

        // The sink takes corners, not sizes: 10 + 30 = 40 and 20 + 40 = 60. The Tag is -1, which
        // for a label means no printing, yet the ellipse is drawn; the transparent setting is
        // switched off after it.
        PrintControl ellipse = control(Kind::Shape, -1, 10, 20, 30, 40);
        ellipse.shape = PrintControl::ShapeType::Ellipse;
        QTest::newRow("ellipse before the -1 test")
            << A << ellipse << QStringList {QStringLiteral("SetPenWidth(4)"), QStringLiteral("Ellipse(10,20,40,60)"), QStringLiteral("Transparent(0)")};
        PrintControl highlight = ellipse;
        // With the same shape, Tag 99 is what keeps it off the paper, so this value is tested
        // before the ellipse rule.
        highlight.tag = 99;
        QTest::newRow("shape 99") << A << highlight << none;
        // For a shape, -1 asks for a shaded box in the brush colour. Its far corner is 12 + 764 =
        // 776 and 52 + 24 = 76.
        PrintControl shaded = control(Kind::Shape, -1, 12, 52, 764, 24);
        shaded.brushColor = Colors::Black;
        QTest::newRow("shape -1 shaded") << A << shaded << QStringList {QStringLiteral("DrawBoxShaded(12,52,776,76,4,000000)")};
        // Wider than high, the shape becomes a line along its top edge, from 12 to 12 + 336 = 348.
        QTest::newRow("shape flat: horizontal line")
            << A << control(Kind::Shape, 0, 12, 40, 336, 1) << QStringList {QStringLiteral("DrawLine(12,40,348,40,4)")};
        // The border case of that choice: with width equal to height the line runs down the left
        // edge, from 40 to 40 + 5 = 45.
        QTest::newRow("shape square: vertical line")
            << A << control(Kind::Shape, 0, 12, 40, 5, 5) << QStringList {QStringLiteral("DrawLine(12,40,12,45,4)")};

        QTest::newRow("display text -1") << A << withText(control(Kind::DBText, -1), QStringLiteral("x")) << none;
        QTest::newRow("display text 0") << A << withText(control(Kind::DBText, 0), QStringLiteral("Doe"))
                                        << f({QStringLiteral("WriteLine(100,200,Doe)")});
        // Spaced text starts 10 pixels left of the control and 7 below its top, here 90 and 207,
        // with 20 as the spacing. The groups of the social security number and of the date below
        // start from the same point.
        QTest::newRow("display text 9 spaced") << A << withText(control(Kind::DBText, 9), QStringLiteral("12345"))
                                               << f({QStringLiteral("PrintSpacedString(90,20,207,12345)")});
        // Display text prints only for the Tags that have a rule; 5 has none and leaves no call,
        // font settings included.
        QTest::newRow("display text, another Tag") << A << withText(control(Kind::DBText, 5), QStringLiteral("x")) << none;
        // The second and third groups start 87 and 159 pixels after the first: 90, 177 and 249.
        QTest::newRow("ssn in 3, 2 and 4") << A << withText(control(Kind::DBText, 11), QStringLiteral("123456789"))
                                           << f({QStringLiteral("PrintSpacedString(90,20,207,123)"),
                                                 QStringLiteral("PrintSpacedString(177,20,207,45)"),
                                                 QStringLiteral("PrintSpacedString(249,20,207,6789)")});
        // Four digits fill the first group and one place of the second. The third call is still
        // made, with an empty text.
        QTest::newRow("short ssn prints what it has")
            << A << withText(control(Kind::DBText, 11), QStringLiteral("1234"))
            << f({QStringLiteral("PrintSpacedString(90,20,207,123)"), QStringLiteral("PrintSpacedString(177,20,207,4)"),
                  QStringLiteral("PrintSpacedString(249,20,207,)")});
        // The groups are month, day and year, at 90, 158 and 228, with zeros in front of single
        // digits.
        QTest::newRow("date in three groups") << A << dateText(QDate(2021, 3, 5))
                                              << f({QStringLiteral("PrintSpacedString(90,20,207,03)"),
                                                    QStringLiteral("PrintSpacedString(158,20,207,05)"),
                                                    QStringLiteral("PrintSpacedString(228,20,207,2021)")});
        // This one date stands for a therapy that is still going on. Dashes take the place of the
        // digits, two, two and four, so the groups keep their positions.
        QTest::newRow("ongoing marker as dashes") << A << dateText(QDate(2079, 6, 6))
                                                  << f({QStringLiteral("PrintSpacedString(90,20,207,--)"),
                                                        QStringLiteral("PrintSpacedString(158,20,207,--)"),
                                                        QStringLiteral("PrintSpacedString(228,20,207,----)")});
        // The font is set before the date is looked at, so an invalid date leaves the three font
        // calls and nothing more.
        QTest::newRow("empty date prints nothing") << A << dateText(QDate()) << kFont;
        PrintControl narrow = dateText(QDate(2021, 3, 5));
        // Tag 12 prints the date as one text at the control's own corner, without the shift of 10
        // and 7 that spaced groups get.
        narrow.tag = 12;
        QTest::newRow("date written whole") << A << narrow << f({QStringLiteral("WriteLine(100,200,03/05/2021)")});
        narrow = dateText(QDate(2079, 6, 6));
        narrow.tag = 12;
        QTest::newRow("ongoing written as dashes") << A << narrow << f({QStringLiteral("WriteLine(100,200,--/--/----)")});
        narrow = dateText(QDate());
        narrow.tag = 12;
        QTest::newRow("no date written whole: nothing") << A << narrow << kFont;

        // A plain edit prints even with -1, the Tag that silences a data-aware edit in the next
        // row.
        QTest::newRow("plain edit, any Tag") << A << withText(control(Kind::Edit, -1), QStringLiteral("e"))
                                             << f({QStringLiteral("WriteLine(100,200,e)")});
        QTest::newRow("data-aware edit -1") << A << withText(control(Kind::DBEdit, -1), QStringLiteral("e")) << none;
        QTest::newRow("data-aware edit") << A << withText(control(Kind::DBEdit, 0), QStringLiteral("e"))
                                         << f({QStringLiteral("WriteLine(100,200,e)")});
        QTest::newRow("Raize list -1") << A << withText(control(Kind::RzDBComboBox, -1), QStringLiteral("1. Yes")) << none;
        QTest::newRow("Raize list shown text") << A << withText(control(Kind::RzDBComboBox, 3), QStringLiteral("1. Yes"))
                                               << f({QStringLiteral("WriteLine(100,200,1. Yes)")});
        QTest::newRow("Raize edit -1") << A << withText(control(Kind::RzDBEdit, -1), QStringLiteral("A00.0")) << none;
        // The text is set in by 20 pixels in a box 80 wide: 100 + 20 = 120.
        QTest::newRow("Raize edit at L+20") << A << withText(control(Kind::RzDBEdit, 4), QStringLiteral("A00.0"))
                                            << f({QStringLiteral("WriteLine(120,200,A00.0)")});
        // In a box 24 wide an inset of 20 would leave hardly any room, so half the width is used:
        // 100 + 12 = 112.
        QTest::newRow("Raize edit in a narrow box: half its width")
            << A << withText(control(Kind::RzDBEdit, 0, 100, 200, 24, 21), QStringLiteral("M")) << f({QStringLiteral("WriteLine(112,200,M)")});
        // Tag 9 means spaced digits for display text only; here the code prints in one piece with
        // the usual inset.
        QTest::newRow("Raize edit Tag 9 like any code") << A << withText(control(Kind::RzDBEdit, 9), QStringLiteral("J45.909"))
                                                        << f({QStringLiteral("WriteLine(120,200,J45.909)")});

        // With Tag -1 the box is drawn 2 pixels inside its 10-pixel square, from 12 to 18 across.
        // The cross ignores that inset and runs from 10 to 22, and the caption starts 14 pixels
        // from the left, at 24.
        PrintControl checked = withText(control(Kind::DBCheckBox, -1, 10, 20), QStringLiteral("Yes"));
        checked.checked = true;
        QTest::newRow("data-aware box -1: inset box, cross past it")
            << A << checked
            << f({QStringLiteral("DrawBox(12,22,18,28,6)"), QStringLiteral("DrawLine(10,20,22,32,6)"),
                  QStringLiteral("DrawLine(10,32,22,20,6)"), QStringLiteral("WriteLine(24,20,Yes)")});
        // Tag 0 draws the full square, 10 to 20 across, and the caption stays at 24. Without a
        // check, both cross lines are missing.
        PrintControl unchecked = withText(control(Kind::DBCheckBox, 0, 10, 20), QStringLiteral("No"));
        QTest::newRow("data-aware box, grayed or unchecked: no cross")
            << A << unchecked << f({QStringLiteral("DrawBox(10,20,20,30,6)"), QStringLiteral("WriteLine(24,20,No)")});
        // Copied from the checked control, so the Tag of 99 alone is what suppresses box, cross
        // and caption.
        PrintControl hidden = checked;
        hidden.tag = 99;
        QTest::newRow("data-aware box 99") << A << hidden << none;
        QTest::newRow("plain box -1: 7 pixels")
            << A << withText(control(Kind::CheckBox, -1, 10, 20), QStringLiteral("c"))
            << f({QStringLiteral("DrawBox(10,20,17,27,6)"), QStringLiteral("WriteLine(24,20,c)")});

        // A freshly made control holds no picture yet; the renderer must then make no call at all.
        PrintControl picture = control(Kind::Image, 0);
        QTest::newRow("image without picture") << A << picture << none;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        picture.picture = Picture::bitmap(image);
        // The picture is stretched to the control, 80 by 20, whatever the image's own 4 by 4
        // pixels. No font is set for it.
        QTest::newRow("image") << A << picture << QStringList {QStringLiteral("PrintGraphic(100,200,80,20)")};

        // Bound lists and date pickers print their shown value where no display text does.
        for (Kind k : {Kind::DBComboBox, Kind::DBDatePickerEdit}) {
            // The kind's number is part of the row's name, which keeps the names distinct within
            // the loop.
            QTest::newRow(qPrintable(QStringLiteral("shown value %1").arg(int(k))))
                << A << withText(control(k, 0), QStringLiteral("1. Y")) << f({QStringLiteral("WriteLine(100,200,1. Y)")});
            QTest::newRow(qPrintable(QStringLiteral("left to a display text %1").arg(int(k)))) << A << withText(control(k, -1), QStringLiteral("x")) << none;
        }
        // These kinds print nothing even with a text and a Tag of 0, on which other controls do
        // print.
        for (Kind k : {Kind::Panel, Kind::ComboBox, Kind::Other})
            QTest::newRow(qPrintable(QStringLiteral("not printed %1").arg(int(k)))) << A << withText(control(k, 0), QStringLiteral("x")) << none;

        // The physician sheet's own rules.
        QTest::newRow("sheet: data-aware edit whatever its Tag")
            << S << withText(control(Kind::DBEdit, -1), QStringLiteral("e")) << f({QStringLiteral("WriteLine(100,200,e)")});
        // The sheet has no date rule: Tag 10 and the ongoing date, which would give dashes on the
        // assessment, print the control's text as it stands.
        QTest::newRow("sheet: display text plainly") << S << dateText(QDate(2079, 6, 6))
                                                     << f({QStringLiteral("WriteLine(100,200,06.06.2079)")});
        // Against the assessment's rule, the box moves down 2 pixels, 717 to 719, and the caption
        // up 5, to 712. The cross still starts at 717, and the caption's distance of 14 is the
        // same: 234 + 14 = 248.
        PrintControl yes = withText(control(Kind::DBCheckBox, 0, 234, 717), QStringLiteral("YES"));
        yes.checked = true;
        QTest::newRow("sheet: check box lower, caption higher")
            << S << yes
            << f({QStringLiteral("DrawBox(234,719,244,729,6)"), QStringLiteral("DrawLine(234,717,246,729,6)"),
                  QStringLiteral("DrawLine(234,729,246,717,6)"), QStringLiteral("WriteLine(248,712,YES)")});
        // The text goes to the sink in one call with its line breaks intact, leaving the wrapping
        // between 100 and 180 to the sink. The assessment's memo is split into single lines by the
        // renderer instead.
        QTest::newRow("sheet: memo wrapped whole") << S << withText(control(Kind::DBMemo, 7), QStringLiteral("A - a,\r\nB - b"))
                                                   << f({QStringLiteral("WriteLineWrap(100,180,200,A - a,\r\nB - b,0,0)")});
        QTest::newRow("sheet: memo -1") << S << withText(control(Kind::DBMemo, -1), QStringLiteral("m")) << none;
    }
    void ruleTable()
    {
        QFETCH(FormRenderer::Variant, variant);
        QFETCH(PrintControl, control);
        QFETCH(QStringList, expected);
        // Each row is a page of a single control, so no setting left by an earlier control can
        // affect the result.
        QCOMPARE(draw({control}, variant), expected);
    }

    // Only labels set the colour: what follows a white label prints white.
    void colourCarriesOver()
    {
        PrintControl white = withText(control(Kind::Label, 0), QStringLiteral("Section A"));
        white.font.color = Colors::White;
        PrintControl text = withText(control(Kind::DBText, 0), QStringLiteral("Doe"));
        // The text asks for black in its own font, so a renderer that set the colour for display
        // text would add a call before Doe and fail here.
        text.font.color = Colors::Black;
        PrintControl black = withText(control(Kind::Label, 0), QStringLiteral("Name"));
        RecordingSink sink;
        LoggingCanvas canvas;
        FormRenderer(sink, canvas).drawPage({white, text, black});
        QCOMPARE(sink.drawing(), (QStringList {QStringLiteral("SetFontColor(ffffff)"), QStringLiteral("WriteLine(100,200,Section A)"),
                                               QStringLiteral("WriteLine(100,200,Doe)"), QStringLiteral("SetFontColor(000000)"),
                                               QStringLiteral("WriteLine(100,200,Name)")}));
    }

    // Boxes inside boxes add their offsets, three levels deep; a fourth level
    // is not drawn, nor a panel in a box. Inside a box the controls without a
    // window of their own go first.
    void groupBoxesThreeDeep()
    {
        // Every level has its own offset, so each sum below shows which levels were added.
        auto box = [](float left, float top) { return control(Kind::GroupBox, 0, left, top, 300, 300); };
        PrintControl level4 = box(1, 1);
        level4.children = {withText(control(Kind::Label, 0, 1, 1), QStringLiteral("deepest"))};
        PrintControl level3 = box(100, 200);
        level3.children = {withText(control(Kind::DBEdit, 0, 3, 4), QStringLiteral("third")), level4};
        PrintControl level2 = box(10, 20);
        level2.children = {level3};
        PrintControl panel = withText(control(Kind::Panel, 0, 0, 0), QString());
        panel.children = {withText(control(Kind::Label, 0, 1, 1), QStringLiteral("in panel"))};
        PrintControl level1 = box(1, 2);
        // The label stands last in the list but is expected first in the output, ahead of the
        // edit, because it has no window of its own.
        level1.children = {withText(control(Kind::DBEdit, 0, 5, 5), QStringLiteral("edit first")), level2, panel,
                           withText(control(Kind::Label, 0, 5, 6), QStringLiteral("label second"))};
        RecordingSink sink;
        LoggingCanvas canvas;
        FormRenderer(sink, canvas).drawPage({level1});
        // Each position is the sum of the offsets around it. For the innermost edit that is 1 + 10
        // + 100 + 3 = 114 across and 2 + 20 + 200 + 4 = 226 down. Neither the label in the fourth
        // box nor the one in the panel may appear.
        QCOMPARE(sink.drawing(), (QStringList {QStringLiteral("SetFontColor(000000)"), QStringLiteral("WriteLine(6,8,label second)"),
                                               QStringLiteral("WriteLine(6,7,edit first)"),
                                               QStringLiteral("WriteLine(114,226,third)")}));
        // The physician sheet walks no group box.
        QCOMPARE(draw({level1}, Variant::PhysicianSheet), QStringList());
    }

    // On a page a memo prints its first 22 lines, 15 pixels apart, wrapped at
    // W - 110; inside a group box every line, 29 pixels apart, at W - 55.
    void memoLines()
    {
        QStringList lines;
        // One line more than a page shows, so the cut after 22 is really met.
        for (int i = 1; i <= 23; ++i)
            lines << QStringLiteral("l%1").arg(i);
        PrintControl memo = withText(control(Kind::DBMemo, 0, 10, 100, 400, 300), lines.join(QLatin1Char('\n')));
        const QStringList onPage = RecordingSinkDrawing({memo});
        QCOMPARE(onPage.size(), 22);
        QCOMPARE(onPage.first(), QStringLiteral("WriteLine(10,100,l1)"));
        // The last line sits 21 steps below the first: 100 + 21 * 15 = 415.
        QCOMPARE(onPage.last(), QStringLiteral("WriteLine(10,415,l22)"));

        PrintControl box = control(Kind::GroupBox, 0, 5, 5, 500, 500);
        box.children = {memo};
        const QStringList inBox = RecordingSinkDrawing({box});
        QCOMPARE(inBox.size(), 23);
        // The box moves the memo to 15 across and 105 down, and the 23rd line lies 22 steps lower:
        // 105 + 22 * 29 = 743.
        QCOMPARE(inBox.last(), QStringLiteral("WriteLine(15,743,l23)"));

        // The width: 400 - 110 = 290 pixels hold 29 characters of 10 pixels on the measuring canvas.
        memo.text = QString(40, QLatin1Char('x'));
        // The box above holds its own copy of the memo, so the new text affects only this page. 40
        // characters without a blank are broken at the width, into 29 and 11.
        const QStringList wrapped = RecordingSinkDrawing({memo});
        QCOMPARE(wrapped, (QStringList {QStringLiteral("WriteLine(10,100,%1)").arg(QString(29, QLatin1Char('x'))),
                                        QStringLiteral("WriteLine(10,115,%1)").arg(QString(11, QLatin1Char('x')))}));
    }

    // A stored memo of a megabyte, in one paragraph or in many, lays out only
    // the lines the sheet shows: 22 on a page, to the sheet's foot in a group box.
    void hugeMemoLaysOutOnlyWhatPrints()
    {
        const QString word = QStringLiteral("word ");
        // Both texts have a million characters. The first is one endless paragraph that only
        // wrapping divides, the second 200000 short ones, so neither way of finding lines may run
        // through the whole text.
        for (const QString& text : {word.repeated(200000), QStringLiteral("line\n").repeated(200000)}) {
            PrintControl memo = withText(control(Kind::DBMemo, 0, 10, 100, 400, 300), text);
            QCOMPARE(RecordingSinkDrawing({memo}).size(), 22);
            PrintControl box = control(Kind::GroupBox, 0, 5, 5, 500, 500);
            box.children = {memo};
            const QStringList inBox = RecordingSinkDrawing({box});
            // The 33rd line lies at 105 + 32 * 29 = 1033; the next would be at 1062, below the
            // foot.
            QCOMPARE(inBox.size(), 33);  // from 105 down to 1056, 29 pixels apart
            // The lines repeat, so the last must carry the text of the first. That text is cut out
            // of the recorded call: everything after the second comma, less the closing bracket.
            QCOMPARE(inBox.last(), QStringLiteral("WriteLine(15,1033,%1)").arg(inBox.first().section(QLatin1Char(','), 2).chopped(1)));
        }
    }

private:
    // Unlike draw, this leaves out the font calls, so for a memo the list's size is the number of
    // lines printed. The variant is the constructor's default, the one that walks group boxes.
    static QStringList RecordingSinkDrawing(const std::vector<PrintControl>& page)
    {
        RecordingSink sink;
        LoggingCanvas canvas;
        FormRenderer(sink, canvas).drawPage(page);
        return sink.drawing();
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
TENDREL_TEST_MAIN(TestFormRenderer)
#include "tst_formrenderer.moc"
