// The conversion module, the paper table, the page-number formatter and the
// colour mapping.

#include "TestMain.h"

#include "print/Canvas.h"
#include "print/PageNumberFormat.h"
#include "print/PaperTable.h"
#include "print/PrintUnits.h"

#include <cmath>
#include <limits>

using namespace PrintUnits;

// Pins the print code's arithmetic, paper codes, page-number text and colours to worked numbers.
// Qt Test runs each private slot as a test; a slot with a twin ending in _data runs once per row
// the twin adds, and fetches the columns by name and type. The slots share no state. A failed
// check returns from its slot, so later checks there do not run.
class TestPrintUnits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The calls are qualified because <cmath> may offer its own trunc beside the one from the
    // using directive. Cutting towards zero differs from floor: -2.9 gives -2, not -3.
    void truncGoesTowardZero()
    {
        QCOMPARE(PrintUnits::trunc(2.9), 2);
        QCOMPARE(PrintUnits::trunc(-2.9), -2);
        QCOMPARE(PrintUnits::trunc(-0.5), 0);
    }

    void truncIsClampedNeverUndefined()
    {
        // C++ leaves the cast of a NaN or of a double beyond int's range undefined, so such values
        // must be caught before the cast.
        QCOMPARE(PrintUnits::trunc(1e30), PixelLimit);
        QCOMPARE(PrintUnits::trunc(-1e30), -PixelLimit);
        QCOMPARE(PrintUnits::trunc(std::numeric_limits<double>::quiet_NaN()), 0);
        QCOMPARE(PrintUnits::trunc(std::numeric_limits<double>::infinity()), PixelLimit);
        QCOMPARE(roundHalfEven(std::numeric_limits<double>::infinity()), PixelLimit);
        // Words are clamped, not wrapped: keeping just the low 16 bits would turn -3 into 65533
        // and 70000 into 4464.
        QCOMPARE(toWord(-3), 0);
        QCOMPARE(toWord(70000), 65535);
    }

    // Halves are exact in binary, so these are true ties and go to the even neighbour: 12.5 to 12,
    // 37.5 to 38. 2.51 is no tie and goes to 3.
    void roundGoesHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("12.5") << 12.5 << 12;
        QTest::newRow("37.5") << 37.5 << 38;
        QTest::newRow("62.5") << 62.5 << 62;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.51") << 2.51 << 3;
    }
    void roundGoesHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(roundHalfEven(value), expected);
    }

    // QCOMPARE allows doubles a difference of about one part in 10^12, far less than a float's
    // rounding, so a value from single precision is expected as double(25.4f), not 25.4.
    void conversions_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("got");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.99 in at 96 ppi") << "" << double(inchesToPixels(0.99f, 96, 1.0f)) << 95.0;
        QTest::newRow("25.4 mm is 1 in") << "" << double(mmToInches(25.4f)) << 1.0;
        QTest::newRow("1 in is 25.4 mm") << "" << double(inchesToMM(1.0f)) << double(25.4f);
        // A pixel measure loses its fraction before the division: 100.9 becomes 100, then 100 /
        // 96.
        QTest::newRow("100.9 px counts as 100") << "" << double(toInches(mtPixels, 100.9f, 96)) << double(100.0f / 96.0f);
        QTest::newRow("1025 px is 10.677083 in") << "" << double(toInches(mtPixels, 1025.0f, 96)) << double(1025.0f / 96.0f);
        QTest::newRow("inches as given") << "" << double(toInches(mtInches, 2.5f, 96)) << 2.5;
        QTest::newRow("mm divided by 25.4") << "" << double(toInches(mtMM, 50.8f, 96)) << double(50.8f / 25.4f);
        // Cut to whole pixels: 96 / 25.4 is 3.78, and 600 / 25.4 is 23.62.
        QTest::newRow("pixels per mm at 96") << "" << double(pixelsPerMM(96)) << 3.0;
        QTest::newRow("pixels per mm at 600") << "" << double(pixelsPerMM(600)) << 23.0;
        QTest::newRow("scale is in the product") << "" << double(inchesToPixels(1.0f, 96, 0.52f)) << 49.0;
        QTest::newRow("pixels to inches has no scale") << "" << double(pixelsToInches(48, 96)) << 0.5;
        QTest::newRow("a PPI of 0 gives 0") << "" << double(pixelsToInches(48, 0)) << 0.0;
        QTest::newRow("pixels in the measure as a real") << "" << double(fromInches(mtPixels, 0.5f, 96, 1.0f)) << 48.0;
        QTest::newRow("mm in the measure") << "" << double(fromInches(mtMM, 1.0f, 96, 1.0f)) << double(25.4f);
    }
    void conversions()
    {
        QFETCH(double, got);
        QFETCH(double, expected);
        QCOMPARE(got, expected);
    }

    // Recording a pixel as p / 96 in single precision and converting back with
    // a single-precision product gives p for every p; a double product would
    // give p - 1 for a third of them (the first is 5).
    void floatRoundTripGivesEveryPixelBack()
    {
        for (int p = 0; p <= 20000; ++p) {
            const float inches = toInches(mtPixels, static_cast<float>(p), 96);
            if (inchesToPixels(inches, 96, 1.0f) != p)
                QFAIL(qPrintable(QStringLiteral("pixel %1 came back as %2").arg(p).arg(inchesToPixels(inches, 96, 1.0f))));
        }
        const float five = 5.0f / 96.0f;
        // 5 / 96 stored as a float lies just below the true quotient. The double product keeps
        // that shortfall and is cut to 4, while a single-precision product rounds back up to 5.
        QCOMPARE(static_cast<int>(96.0 * static_cast<double>(five)), 4);  // why the product must stay single
    }

    // The factor is the larger resolution over 96. A position is multiplied by it, the last
    // argument is subtracted and any fraction is dropped: 150 × 6.25 is 937.5 and gives 937, and
    // 625 - 150 gives 475.
    void shapeMappingAt600Dpi()
    {
        const float k = shapeFactor(600, 600);
        QCOMPARE(k, 6.25f);
        QCOMPARE(shapeToDevice(100, k, 1.0f, 0), 625);
        QCOMPARE(shapeToDevice(200, k, 1.0f, 0), 1250);
        QCOMPARE(shapeToDevice(150, k, 1.0f, 0), 937);
        QCOMPARE(shapeToDevice(100, k, 1.0f, 150), 475);
        QCOMPARE(shapeFactor(96, 96), 1.0f);
        QCOMPARE(shapeFactor(300, 600), 6.25f);  // the larger resolution
    }

    // The width scales by the second argument over the third, and the fraction is dropped: 4 × 816
    // / 4800 is 0.68 and gives 0, 40 × 816 / 4800 is 6.8 and gives 6.
    void lineWidths()
    {
        QCOMPARE(scaledLineWidth(4, 5100, 4800, 1.0f), 4);  // Trunc(4 × 5100 / 4800)
        QCOMPARE(scaledLineWidth(4, 816, 4800, 1.0f), 0);   // the preview: thinnest line
        QCOMPARE(scaledLineWidth(40, 816, 4800, 1.0f), 6);
        QCOMPARE(scaledLineWidth(4, 5100, 0, 1.0f), 0);     // no division by zero
    }

    void fontPixelSizes()
    {
        // Size × ppi / 72, to the nearest: 10 × 96 / 72 is 13.33 and gives 13.
        QCOMPARE(fontPixelSize(8, 96), 11);  // MulDiv rounds 10.67 up
        QCOMPARE(fontPixelSize(10, 96), 13);
        QCOMPARE(fontPixelSize(12, 96), 16);
        QCOMPARE(fontPixelSize(8, 600), 67);
        QCOMPARE(fontPixelSize(0, 96), 1);
        // Ties go away from zero here, unlike in roundHalfEven, where 4.5 would give 4.
        QCOMPARE(mulDiv(3, 3, 2), 5);     // 4.5 away from zero
        QCOMPARE(mulDiv(-3, 3, 2), -5);
        QCOMPARE(mulDiv(1, 1, 0), 0);
    }

    void paperTable_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("code");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::newRow("letter") << int(PAPER_LETTER) << 1 << 8.5f << 11.0f;
        QTest::newRow("legal") << int(PAPER_LEGAL) << 5 << 8.5f << 14.0f;
        QTest::newRow("executive") << int(PAPER_EXECUTIVE) << 7 << 7.5f << 10.5f;
        QTest::newRow("A4") << int(PAPER_A4) << 9 << 8.3f << 11.7f;
        QTest::newRow("TBA1") << int(TBA1) << 10 << 0.0f << 0.0f;
        QTest::newRow("folio") << int(PAPER_FOLIO) << 14 << 8.5f << 13.0f;
        QTest::newRow("11x17") << int(PAPER_11X17) << 17 << 11.0f << 17.0f;
        QTest::newRow("ENV_12 has ENV_10's size") << int(PAPER_ENV_12) << 22 << 4.1f << 9.5f;
        QTest::newRow("TBA4") << int(TBA4) << 26 << 0.0f << 0.0f;
        QTest::newRow("C3 is 29") << int(PAPER_ENV_C3) << 29 << 12.8f << 18.0f;
        QTest::newRow("C4 is 30") << int(PAPER_ENV_C4) << 30 << 9.0f << 12.0f;
        QTest::newRow("C5 is 28") << int(PAPER_ENV_C5) << 28 << 6.4f << 9.0f;
        QTest::newRow("personal") << int(PAPER_ENV_PERSONAL) << 38 << 3.6f << 6.5f;
    }
    void paperTable()
    {
        QFETCH(int, size);
        QFETCH(int, code);
        QFETCH(float, width);
        QFETCH(float, height);
        const auto s = static_cast<PaperSizes>(size);
        QCOMPARE(PaperTable::code(s), code);
        QCOMPARE(PaperTable::width(s), width);
        QCOMPARE(PaperTable::height(s), height);
        // The way back from the code must find the same size; comparing with a filled optional
        // also fails when fromCode finds nothing.
        QCOMPARE(PaperTable::fromCode(code), std::optional<PaperSizes>(s));
    }

    void paperCodesAreUniqueAndUnknownCodesHaveNoEntry()
    {
        // The set drops duplicates, so it reaches PaperSizeCount entries only when no two sizes
        // share a code. The casts below rely on enumerators that run from 0 without gaps.
        QSet<int> codes;
        for (int i = 0; i < PaperSizeCount; ++i)
            codes.insert(PaperTable::code(static_cast<PaperSizes>(i)));
        QCOMPARE(codes.size(), PaperSizeCount);
        QVERIFY(!PaperTable::fromCode(0).has_value());
        QVERIFY(!PaperTable::fromCode(256).has_value());
        QCOMPARE(*PaperTable::fromCode(28), PAPER_ENV_C5);
    }

    // Rows with ok set to false must be refused whole, and their expected text is not compared.
    // There is one number to print, so a second placeholder is refused, as is a width taken from
    // the arguments. %x yields capitals: 255 gives FF.
    void pageNumberFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Page:%d") << "Page:%d" << 2 << true << "Page:2";
        QTest::newRow("no placeholder") << "Page" << 2 << true << "Page";
        QTest::newRow("percent") << "%%" << 2 << true << "%";
        QTest::newRow("percent and number") << "%d%%" << 50 << true << "50%";
        QTest::newRow("upper case D") << "p.%D" << 3 << true << "p.3";
        QTest::newRow("width") << "[%4d]" << 7 << true << "[   7]";
        QTest::newRow("left") << "[%-4d]" << 7 << true << "[7   ]";
        QTest::newRow("precision") << "%.3d" << 7 << true << "007";
        QTest::newRow("unsigned") << "%u" << 12 << true << "12";
        QTest::newRow("hex") << "%x" << 255 << true << "FF";
        QTest::newRow("string specifier") << "Page:%s" << 2 << false << "";
        QTest::newRow("write specifier") << "%n" << 2 << false << "";
        QTest::newRow("float") << "%f" << 2 << false << "";
        QTest::newRow("two placeholders") << "%d of %d" << 2 << false << "";
        QTest::newRow("star width") << "%*d" << 2 << false << "";
        QTest::newRow("index") << "%0:d" << 2 << false << "";
        QTest::newRow("trailing percent") << "Page %" << 2 << false << "";
        QTest::newRow("unicode kept") << "Seite\u00a0%d \u2013 \U0001F4C4" << 4 << true << "Seite\u00a04 \u2013 \U0001F4C4";
    }
    void pageNumberFormat()
    {
        QFETCH(QString, format);
        QFETCH(int, page);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        const std::optional<QString> got = formatPageNumber(format, page);
        // This comes before the dereference: if got is empty although ok is true, the slot returns
        // here.
        QCOMPARE(got.has_value(), ok);
        if (ok)
            QCOMPARE(*got, expected);
    }

    void coloursKeepThePlatformByteOrder()
    {
        QCOMPARE(toQColor(Colors::Red), QColor(255, 0, 0));  // 0x0000FF is red, not blue
        QCOMPARE(toQColor(Colors::Blue), QColor(0, 0, 255));
        // The lowest byte is red and the third is blue, so 0x99 is the red part.
        QCOMPARE(toQColor(0x00336699), QColor(0x99, 0x66, 0x33));
        // A system colour holds no red, green and blue parts; it is looked up in the application's
        // palette, so the expected colour is read from there too.
        QVERIFY(Colors::isSystem(Colors::InfoBackground));
        QCOMPARE(Colors::InfoBackground, static_cast<Color>(0xFF000018));
        QCOMPARE(toQColor(Colors::InfoBackground), QGuiApplication::palette().color(QPalette::ToolTipBase));
    }
};

// The class has Q_OBJECT inside a .cpp file, so moc's output must be included after it, or its
// meta-object functions would be missing at link time.
TENDREL_TEST_MAIN(TestPrintUnits)
#include "tst_printunits.moc"
