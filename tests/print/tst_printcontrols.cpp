// The form-control helpers: cells for hand-writing fields and the printers of
// plain control descriptions, recorded in pixels as the assessment pages are.

#include "TestMain.h"

#include "PrintFakes.h"
#include "print/PrintDrv.h"

namespace {

// Fixture that records control output in a chosen measure and gives it back as short strings in
// 96-ppi pixels. A test may hold several at once: each newer env remembers the back-end and
// windows of the one before and puts them back when it goes, which works because locals are
// destroyed in reverse order. Within one Doc, env must follow printer and ui and come before po.
struct Doc {
    FakePrinterBackend printer;
    FakePrintUi ui;
    PrintEnvironmentScope env {&printer, &ui};
    LoggingSurface screen {96};
    TMWPrintObject po;

    // The print dialog setting is left alone; if the dialog is asked for, FakePrintUi accepts it
    // by default.
    Doc() { po.setShowProgress(false); }
    // The device is set first, then measured, and only then does the measure change. Tests that
    // alter the screen's metrics do so before this call, so that CalculateMeasurements() already
    // sees them.
    bool start(MeasureType measure = mtPixels)
    {
        if (!po.Start())
            return false;
        po.SetPrnPrinter(&screen);
        po.CalculateMeasurements();
        po.SetMeasure(measure);
        // Taken last, so that names() skips whatever the set-up recorded on page 1. With three
        // such commands m_from is 4, and names() starts at index 3. Later pages are listed in
        // full.
        m_from = page()->Count() + 1;
        return true;
    }
    const TMWPageList* page(int n = 1) const { return po.pages() ? po.pages()->Get(n) : nullptr; }
    // The commands recorded since start().
    QStringList names(int n = 1) const { return commandNames(page(n)).mid(n == 1 ? m_from - 1 : 0); }
    // Copies the records of one kind from page n, matching both the command code and the stored
    // type. Unlike names() it searches the whole page, including what was recorded before start()
    // returned.
    template <class T>
    QList<T> all(CommandSet code, int n = 1) const
    {
        QList<T> out;
        if (const TMWPageList* p = page(n))
            for (const TMWPrintCommand& c : p->Items())
                if (c.Command() == code)
                    if (const T* r = c.get<T>())
                        out << *r;
        return out;
    }
    // Texts as "text@x,y" in pixels.
    QStringList texts(int n = 1) const
    {
        QStringList out;
        // Recorded positions are inches, whatever the measure was. Times 96 gives pixels, and the
        // rounding removes float noise.
        for (const TMWText& t : all<TMWText>(commText, n))
            out << QStringLiteral("%1@%2,%3").arg(t.sText).arg(qRound(t.xTop * 96)).arg(qRound(t.yTop * 96));
        return out;
    }
    // Each line as "x1,y1-x2,y2 wWidth". The ends are converted from inches to pixels; the width
    // is shown as it was recorded.
    QStringList lines(int n = 1) const
    {
        QStringList out;
        for (const TMWLine& l : all<TMWLine>(commLine, n))
            out << QStringLiteral("%1,%2-%3,%4 w%5")
                       .arg(qRound(l.xTop * 96))
                       .arg(qRound(l.yTop * 96))
                       .arg(qRound(l.xBottom * 96))
                       .arg(qRound(l.yBottom * 96))
                       .arg(l.lWidth);
        return out;
    }

private:
    int m_from = 1;
};

// A control of 100 by 20 with red 8-point type. Red differs from the black that is expected in
// print, so a copied colour would show. Tag, checked state and item index keep their defaults, and
// tests set them where they matter.
PrintControl control(PrintControl::Kind kind, float left, float top, const QString& text = QString())
{
    PrintControl c;
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = 100;
    c.height = 20;
    c.text = text;
    c.font.name = QStringLiteral("Tahoma");
    c.font.size = 8;
    c.font.color = Colors::Red;
    return c;
}

}  // namespace

class TestPrintControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spacedStringOneCellPerCharacter()
    {
        Doc d;
        QVERIFY(d.start());
        // In pixels the offsets move each character one pixel left and up.
        d.po.PrintSpacedString(90, 20, 200, QStringLiteral("A1é"));
        // Character k, counted from 1, goes to x + k × cell - 0.075 and y - 0.11. The first is at
        // 90 + 20 - 0.075 = 109.925 and 199.89, and cutting the fractions gives 109,199. The first
        // character is thus one full cell right of the x passed in.
        QCOMPARE(d.texts(), (QStringList {"A@109,199", "1@129,199", QStringLiteral("é@149,199")}));
        // An empty string records nothing, so the count stays at three.
        d.po.PrintSpacedString(90, 20, 300, QString());
        QCOMPARE(d.texts().size(), 3);

        Doc inches;
        QVERIFY(inches.start(mtInches));
        inches.po.PrintSpacedString(1, 0.5f, 2, QStringLiteral("AB"));
        const QList<TMWText> t = inches.all<TMWText>(commText);
        // The same offsets in inches are large enough to see: 1.425 and 1.925 across, 1.89 down.
        QCOMPARE(t[0].xTop, 1.0f + 0.5f - 0.075f);
        QCOMPARE(t[1].xTop, 1.0f + 2 * 0.5f - 0.075f);
        QCOMPARE(t[0].yTop, 2.0f - 0.11f);
    }

    void letterAndDateTicks()
    {
        Doc d;
        QVERIFY(d.start(mtInches));
        // Eight ticks, one at the right edge of each cell from 1.25 to 3.0 in; the left edge at
        // 1.0 gets none. All stand on y = 2 and reach up 0.06 in, except those after the second
        // and fourth cell, which are twice as high and divide the row into groups of two, two and
        // four.
        d.po.DrawDateLines(1, 0.25f, 2, 8);
        const QList<TMWLine> ticks = d.all<TMWLine>(commLine);
        QCOMPARE(ticks.size(), 8);
        for (int k = 1; k <= 8; ++k) {
            const TMWLine& l = ticks[k - 1];
            QCOMPARE(l.xTop, 1.0f + static_cast<float>(k) * 0.25f);
            QCOMPARE(l.xBottom, l.xTop);
            QCOMPARE(l.yBottom, 2.0f);
            QCOMPARE(l.yTop, (k == 2 || k == 4) ? 2.0f - 0.12f : 2.0f - 0.06f);
            QCOMPARE(l.lWidth, quint16(2));
        }
        Doc letters;
        QVERIFY(letters.start(mtInches));
        // The letter version has no groups, so every tick is the short one.
        letters.po.DrawLetterLines(1, 0.25f, 2, 3);
        for (const TMWLine& l : letters.all<TMWLine>(commLine))
            QCOMPARE(l.yTop, 2.0f - 0.06f);
    }

    void drawCheckBox()
    {
        Doc d;
        QVERIFY(d.start(mtInches));
        d.po.DrawCheckBox(1, 2, QStringLiteral("Yes"), true);
        const QList<TMWLine> lines = d.all<TMWLine>(commLine);
        QCOMPARE(lines.size(), 6);  // the square and both diagonals
        // The fifth line is the first diagonal. It starts at the left edge, 1.0, and ends at 2.15,
        // so the square is 0.15 in high. The label stands 0.18 in right of the box's left edge and
        // 0.02 in below its top.
        QCOMPARE(lines[4].xTop, 1.0f);
        QCOMPARE(lines[4].yBottom, 2.15f);
        QCOMPARE(lines[5].lWidth, quint16(4));
        const TMWText t = d.all<TMWText>(commText)[0];
        QCOMPARE(t.xTop, 1.18f);
        QCOMPARE(t.yTop, 2.02f);
        // The y position stays at the top of the box, so another box can be put on the same line.
        QCOMPARE(d.po.lastYPosition(), 2.0f);

        Doc unchecked;
        QVERIFY(unchecked.start(mtInches));
        unchecked.po.DrawCheckBox(1, 2, QStringLiteral("No"), false);
        QCOMPARE(unchecked.all<TMWLine>(commLine).size(), 4);
    }

    void checkBoxControl()
    {
        Doc d;
        QVERIFY(d.start());
        PrintControl box = control(PrintControl::Kind::CheckBox, 96, 192, QStringLiteral("Bathing"));
        d.po.printCheckBox(box);
        QCOMPARE(d.names().mid(0, 3), (QStringList {"commFont", "commFont", "commFont"}));
        const TMWFont font = d.all<TMWFont>(commFont).last();
        QCOMPARE(font.fFont.name, QStringLiteral("Tahoma"));
        QCOMPARE(font.fFont.color, Colors::Black);  // the control's colour is not copied
        // The square is 12 px whatever the control's own size of 100 by 20: 96 to 108 across and
        // 192 to 204 down. The text follows 2 px after it, 14 px from the control's left edge.
        QCOMPARE(d.lines(), (QStringList {"96,192-108,192 w6", "108,192-108,204 w6", "108,204-96,204 w6",
                                          "96,204-96,192 w6"}));
        QCOMPARE(d.texts(), QStringList {"Bathing@110,192"});
        box.checked = true;
        d.po.printDBCheckBox(box);
        // The first call recorded four lines and the second records four more before its cross, so
        // the diagonals begin at index 8.
        QCOMPARE(d.lines().mid(8), (QStringList {"96,192-108,204 w6", "108,192-96,204 w6"}));
    }

    void textControls()
    {
        Doc d;
        QVERIFY(d.start());
        d.po.printEdit(control(PrintControl::Kind::Edit, 10, 20, QStringLiteral("edit")));
        d.po.printDBEdit(control(PrintControl::Kind::DBEdit, 10, 40, QStringLiteral("dbedit")));
        d.po.printDBText(control(PrintControl::Kind::DBText, 10, 60, QStringLiteral("dbtext")));
        d.po.printDBComboBox(control(PrintControl::Kind::DBComboBox, 10, 80, QStringLiteral("combo")));
        d.po.prinTJvDatePickerEdit(control(PrintControl::Kind::DatePickerEdit, 10, 100, QStringLiteral("01/02/2024")));
        d.po.prinTJvDBDatePickerEdit(control(PrintControl::Kind::DBDatePickerEdit, 10, 120, QStringLiteral("03/04/2024")));
        // A combo box prints the entry of lines that itemIndex selects, not its text field. Index
        // 1 gives "one"; index 2 is already past the end of the two entries and prints nothing,
        // just like -1.
        PrintControl list = control(PrintControl::Kind::ComboBox, 10, 140);
        list.lines = QStringList {"zero", "one"};
        list.itemIndex = 1;
        d.po.printComboBox(list);
        list.itemIndex = -1;  // nothing chosen: nothing printed
        d.po.printComboBox(list);
        list.itemIndex = 2;
        d.po.printComboBox(list);
        QCOMPARE(d.texts(), (QStringList {"edit@10,20", "dbedit@10,40", "dbtext@10,60", "combo@10,80",
                                          "01/02/2024@10,100", "03/04/2024@10,120", "one@10,140"}));
    }

    void labels()
    {
        Doc d;
        QVERIFY(d.start());
        PrintControl label = control(PrintControl::Kind::Label, 10, 20, QStringLiteral("Name"));
        label.color = Colors::Yellow;
        // A known brush colour, to show that the label is printed on its own yellow and that the
        // caller's white is back afterwards.
        d.po.SetBrushColor(Colors::White);
        d.po.printLabel(label, true);
        QCOMPARE(d.all<TMWText>(commText)[0].bColor, Colors::Yellow);
        QCOMPARE(d.po.GetBrushColor(), Colors::White);
        // A tag of -1 keeps a control from printing. The same rule is checked for shapes and group
        // boxes below.
        label.tag = -1;
        d.po.printLabel(label, false);
        QCOMPARE(d.texts(), QStringList {"Name@10,20"});

        // Wrapped on the form's canvas, one line per character height + 2 (11 + 2 at 8 pt).
        LoggingCanvas form;
        // "one two " is exactly 80 px and fits; the full text would need 130. The canvas named
        // form is used for wrapping, and the text itself is recorded by po.
        PrintControl wrapped = control(PrintControl::Kind::Label, 10, 100, QStringLiteral("one two three"));
        wrapped.width = 80;
        d.po.printLabelWrap(wrapped, form);
        QCOMPARE(d.texts().mid(1), (QStringList {"one two @10,100", "three@10,113"}));
        // One step of 13 px below the last line: 113 + 13 = 126, ready for what follows.
        QCOMPARE(d.po.lastYPosition(), 126.0f / 96.0f);
    }

    void memoControls()
    {
        Doc d;
        QVERIFY(d.start());
        LoggingCanvas form;
        PrintControl memo = control(PrintControl::Kind::DBMemo, 10, 100, QStringLiteral("aa bb cc dd ee"));
        memo.width = 30;  // five lines of three characters
        // Each line holds two letters and a blank, 30 px. The second argument limits the output to
        // three of the five lines. The step here is 15 px, not the 13 of a wrapped label.
        d.po.printDBMemoLines(memo, 3, form);
        QCOMPARE(d.texts(), (QStringList {"aa @10,100", "bb @10,115", "cc @10,130"}));

        Doc all;
        QVERIFY(all.start());
        PrintControl whole = control(PrintControl::Kind::DBMemo, 96, 96, QStringLiteral("aa bb"));
        whole.width = 30;
        // Takes no limit on the number of lines. "aa bb" is 50 px against a width of 30, so both
        // of its lines are printed.
        all.po.printDBMemoAll(whole);
        QCOMPARE(all.texts().size(), 2);
    }

    void memoLinesPageWithoutMovingTheControl()
    {
        Doc d;
        d.screen.log().lineFactor = 3;  // 24 px lines
        QVERIFY(d.start());
        // In pixels, since start() has already set the measure: one inch, from 96 to 192.
        d.po.SetDetailTopBottom(96, 192);
        PrintControl memo = control(PrintControl::Kind::Memo, 10, 150);
        memo.lines = QStringList {"l1", "l2", "l3", "l4"};
        // Kept for comparison: the lines move down the page and on to the next, but the control's
        // own top must not follow, or a second print would start in the wrong place.
        const PrintControl before = memo;
        // The step is the 11 px character height times the factor 1.0. After 150, 161 and 172 the
        // fourth line would be at 183 and reach 194, below the area's end at 192.
        d.po.printTMemoLines(memo, 4, 1.0);  // step 11
        QCOMPARE(memo.top, before.top);
        // After l3 at 172 the next line would pass 192: a new page, continuing at the detail top.
        QCOMPARE(d.po.pages()->Count(), 2);
        QCOMPARE(d.texts(1), (QStringList {"l1@10,150", "l2@10,161", "l3@10,172"}));
        QCOMPARE(d.texts(2), QStringList {"l4@10,97"});
        // One step of 11 px below l4: 97 + 11 = 108.
        QCOMPARE(d.po.lastYPosition(), 108.0f / 96.0f);

        Doc paging;
        QVERIFY(paging.start());
        paging.po.setAutomaticPaging(true);
        paging.po.SetDetailTopBottom(96, 192);
        paging.po.printTMemoLines(memo, 4, 1.0);
        QCOMPARE(paging.po.pages()->Count(), 1);  // with automatic paging it never starts a page itself
        // All four lines stay on page 1 and the position ends at 150 + 4 × 11 = 194, past the
        // bottom of the detail area.
        QCOMPARE(paging.po.lastYPosition(), (150.0f + 44.0f) / 96.0f);
    }

    void shapes()
    {
        Doc d;
        QVERIFY(d.start());
        PrintControl shape = control(PrintControl::Kind::Shape, 10, 20);
        shape.width = 50;
        shape.height = 30;
        shape.penWidth = 2;
        d.po.printShape(shape, true);  // white: an outline only
        // The two brush commands enclose the four edges: the first sets the colour for the shape,
        // the second puts the former one back.
        QCOMPARE(d.names(), (QStringList {"commBColor", "commLine", "commLine", "commLine", "commLine", "commBColor"}));
        // The right edge is the last pixel inside the shape: 10 + 50 - 1 = 59. The ellipse below
        // ends at 59,49 by the same rule.
        QCOMPARE(d.lines().first(), QStringLiteral("10,20-59,20 w2"));

        Doc grey;
        QVERIFY(grey.start());
        // A brush colour other than white makes the shape a filled rectangle.
        shape.brushColor = Colors::Silver;
        grey.po.printShape(shape, false);
        QCOMPARE(grey.all<TMWFillRect>(commFillRect).size(), 1);
        QCOMPARE(grey.all<TMWBColor>(commBColor).first().iColor, Colors::Silver);

        Doc oval;
        QVERIFY(oval.start());
        oval.po.setTransparent(true);
        shape.shape = PrintControl::ShapeType::Ellipse;
        oval.po.printShape(shape, false);
        const TMWEllipse e = oval.all<TMWEllipse>(commEllipse)[0];
        QCOMPARE(e.Point2, (TMWPoint {59, 49}));
        // Transparency was switched on above and is off after printShape(). A caller who still
        // needs it has to set it again.
        QCOMPARE(oval.po.Transparent(), false);
        shape.tag = -1;
        oval.po.printShape(shape, false);
        QCOMPARE(oval.all<TMWEllipse>(commEllipse).size(), 1);

        // Only the ellipse shape prints round: a circle prints as its box.
        Doc circle;
        QVERIFY(circle.start());
        // The same shape object serves the whole test, so the -1 from above must be cleared or
        // nothing would print.
        shape.tag = 0;
        shape.shape = PrintControl::ShapeType::Circle;
        circle.po.printShape(shape, false);
        QVERIFY(circle.all<TMWEllipse>(commEllipse).isEmpty());
        QCOMPARE(circle.all<TMWFillRect>(commFillRect).size(), 1);

        Doc shaded;
        QVERIFY(shaded.start());
        shape.shape = PrintControl::ShapeType::Rectangle;
        shape.penColor = Colors::Blue;
        shape.penStyle = PenStyle::Dash;
        // The second argument is the line width and takes precedence over the shape's penWidth of
        // 2.
        shaded.po.printShapeShaded(shape, 3);
        // One command sets the shape's blue and one returns to the former colour. The pen must end
        // up black and solid, or later output would inherit the shape's pen.
        QCOMPARE(shaded.all<TMWPColor>(commPColor).size(), 2);
        QCOMPARE(shaded.all<TMWPColor>(commPColor)[0].iColor, Colors::Blue);
        QCOMPARE(shaded.po.GetPenColor(), Colors::Black);
        QCOMPARE(shaded.po.GetPenStyle(), PenStyle::Solid);
        QCOMPARE(shaded.lines().first(), QStringLiteral("10,20-59,20 w3"));
    }

    void groupBoxPrintsItsChildrenInPlace()
    {
        Doc d;
        QVERIFY(d.start());
        LoggingCanvas form;
        // Children have coordinates relative to the box, so each prints at 100,200 plus its own
        // offset. The label at 5,6 comes out at 105,206.
        PrintControl box = control(PrintControl::Kind::GroupBox, 100, 200);
        box.tag = 1;
        box.children.push_back(control(PrintControl::Kind::Label, 5, 6, QStringLiteral("label")));
        box.children.push_back(control(PrintControl::Kind::Edit, 5, 30, QStringLiteral("edit")));
        PrintControl check = control(PrintControl::Kind::CheckBox, 5, 50, QStringLiteral("check"));
        box.children.push_back(check);
        PrintControl memo = control(PrintControl::Kind::DBMemo, 5, 70, QStringLiteral("aa bb cc"));
        memo.width = 30;
        memo.tag = 2;  // its number of lines
        box.children.push_back(memo);
        // Kinds that the group box does not handle are passed over silently, such as this combo
        // box. A nested group box is not entered either, so its label does not appear in the
        // expected texts.
        box.children.push_back(control(PrintControl::Kind::ComboBox, 5, 90, QStringLiteral("not printed")));
        PrintControl inner = control(PrintControl::Kind::GroupBox, 5, 110);
        inner.children.push_back(control(PrintControl::Kind::Label, 1, 1, QStringLiteral("not entered")));
        box.children.push_back(inner);
        // Snapshot of the children, to prove that printing leaves their relative positions as they
        // were. If the box's offset stayed in them, a second print would be shifted by another
        // 100,200.
        const std::vector<PrintControl> before = box.children;
        d.po.printRzGroupBox(box, form);
        // The check box text is 14 px further in than its control: 105 + 14 = 119. The memo wraps
        // into "aa ", "bb " and "cc" but prints only two lines, 15 px apart, because its tag is 2.
        QCOMPARE(d.texts(), (QStringList {"label@105,206", "edit@105,230", "check@119,250", "aa @105,270",
                                          "bb @105,285"}));
        QCOMPARE(d.lines().first(), QStringLiteral("100,200-200,200 w1"));  // the frame of Tag 1
        for (std::size_t i = 0; i < before.size(); ++i) {
            QCOMPARE(box.children[i].left, before[i].left);
            QCOMPARE(box.children[i].top, before[i].top);
        }
        // On the group box a tag of -1 suppresses everything, frame and children alike, so the
        // command count must not change.
        box.tag = -1;
        const int count = d.page()->Count();
        d.po.printRzGroupBox(box, form);
        QCOMPARE(d.page()->Count(), count);
    }
};

TENDREL_TEST_MAIN(TestPrintControls)
#include "tst_printcontrols.moc"
