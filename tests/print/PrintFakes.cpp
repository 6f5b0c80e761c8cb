#include "PrintFakes.h"

#include "print/PrintDrv.h"

QString commandName(CommandSet code)
{
    // Indexed by the enum's value, so the order has to follow CommandSet and there must be a name
    // for each value below CommandSetCount.
    static const char* const names[] = {
        "commLine", "commNewLine", "commNewPage", "commGraphic", "commWritePage", "commDetailArea", "commFont",
        "commFooterDim", "commFooterInf", "commGraphicFile", "commHeaderDim", "commHeaderInf", "commLineWidth",
        "commMargins", "commOrient", "commPageNumber", "commTab", "commTopOfPage", "commSetY", "commText", "commColumn",
        "commSetPrint", "commGetPrint", "commSizeLetter", "commSizeLegal", "commAutoPageTrue", "commAutoPageFalse",
        "commSaveY", "commRestoreY", "commFColor", "commBColor", "commPColor", "commMoveTo", "commLineTo", "commEllipse",
        "commBrushStyle", "commFloodFill", "commFillRect", "commFrameRect", "commArc", "commPie", "commPolyLine",
        "commPolygon", "commMeasure", "commPStyle", "commPMode", "commFontAngle", "commColRight", "commWriteRight",
        "commIndent"};
    const int i = static_cast<int>(code);
    return i < CommandSetCount ? QString::fromLatin1(names[i]) : QStringLiteral("comm?");
}

// A null page gives an empty list, the same as a page without commands.
QStringList commandNames(const TMWPageList* page)
{
    QStringList out;
    if (!page)
        return out;
    for (const TMWPrintCommand& c : page->Items())
        out << commandName(c.Command());
    return out;
}

// Gives, for example, textOut(10,20,"Hi"). A null text is left out, while an empty one that is not
// null still shows as a pair of quotes; the comma before it appears only if there are arguments.
QString DeviceCall::str() const
{
    QStringList a;
    for (int v : args)
        a << QString::number(v);
    QString s = op + QLatin1Char('(') + a.join(QLatin1Char(','));
    if (!text.isNull())
        s += (args.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('"') + text + QLatin1Char('"');
    s += QLatin1Char(')');
    return s;
}

void LoggingCanvas::add(const QString& op, QList<int> args, const QString& text)
{
    // The fault is thrown before anything is recorded, so the failed call is missing from the log.
    // The methods that move penPos call add first, and so leave it where it was.
    if (!failOn.isEmpty() && failOn == op)
        throw PrintError(("fault injected in " + op).toStdString());
    DeviceCall c;
    c.op = op;
    c.args = std::move(args);
    c.text = text;
    c.pen = pen;
    c.brush = brush;
    c.font = font;
    calls << c;
}

// Counts code points, not UTF-16 units, so a character outside the basic plane is one charWidth
// wide and not two. Measuring is not logged.
int LoggingCanvas::textWidth(const QString& text)
{
    return charWidth * static_cast<int>(text.toUcs4().size());
}

// Depends on the font size alone; the text, even with line breaks in it, makes no difference.
int LoggingCanvas::textHeight(const QString&)
{
    return lineFactor * font.size;
}

void LoggingCanvas::textOut(int x, int y, const QString& text)
{
    add(QStringLiteral("textOut"), {x, y}, text);
    // The pen ends at the right edge of the text: with a charWidth of 10, "abc" written at x = 100
    // leaves it at 130.
    penPos = QPoint(x + textWidth(text), y);
}

void LoggingCanvas::moveTo(int x, int y)
{
    add(QStringLiteral("moveTo"), {x, y});
    penPos = QPoint(x, y);
}

void LoggingCanvas::lineTo(int x, int y)
{
    add(QStringLiteral("lineTo"), {x, y});
    penPos = QPoint(x, y);
}

void LoggingCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    add(QStringLiteral("ellipse"), {x1, y1, x2, y2});
}

void LoggingCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    add(QStringLiteral("arc"), {x1, y1, x2, y2, x3, y3, x4, y4});
}

void LoggingCanvas::pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    add(QStringLiteral("pie"), {x1, y1, x2, y2, x3, y3, x4, y4});
}

void LoggingCanvas::fillRect(const DeviceRect& r)
{
    add(QStringLiteral("fillRect"), {r.left, r.top, r.right, r.bottom});
}

void LoggingCanvas::frameRect(const DeviceRect& r)
{
    add(QStringLiteral("frameRect"), {r.left, r.top, r.right, r.bottom});
}

void LoggingCanvas::floodFill(int x, int y, Color color, FillStyle style)
{
    add(QStringLiteral("floodFill"), {x, y, color, static_cast<int>(style)});
}

// The points are flattened into x,y pairs, so (1,2),(3,4) is logged as 1,2,3,4.
void LoggingCanvas::polyline(const QList<QPoint>& points)
{
    QList<int> a;
    for (const QPoint& p : points)
        a << p.x() << p.y();
    add(QStringLiteral("polyline"), a);
}

void LoggingCanvas::polygon(const QList<QPoint>& points)
{
    QList<int> a;
    for (const QPoint& p : points)
        a << p.x() << p.y();
    add(QStringLiteral("polygon"), a);
}

// Only the target rectangle is logged; which picture was drawn cannot be told from the record.
void LoggingCanvas::stretchDraw(const DeviceRect& r, const Picture&)
{
    add(QStringLiteral("stretchDraw"), {r.left, r.top, r.right, r.bottom});
}

void LoggingCanvas::drawBitmap(const DeviceRect& r, const QImage&)
{
    add(QStringLiteral("drawBitmap"), {r.left, r.top, r.right, r.bottom});
}

// An empty op selects every call, in the order they were made.
QStringList LoggingCanvas::log(const QString& op) const
{
    QStringList out;
    for (const DeviceCall& c : calls)
        if (op.isEmpty() || c.op == op)
            out << c.str();
    return out;
}

// Matches op exactly; unlike in log, an empty op does not mean every call.
QList<DeviceCall> LoggingCanvas::of(const QString& op) const
{
    QList<DeviceCall> out;
    for (const DeviceCall& c : calls)
        if (c.op == op)
            out << c;
    return out;
}

LoggingSurface::LoggingSurface(int dpi, QSize physical, QPoint offset, QSize printable)
    : m_dpi(dpi)
    , m_physical(physical)
    , m_offset(offset)
    , m_printable(printable)
{
    // The canvas has to use the surface's resolution for its fonts, or text and page would be
    // measured on different scales.
    m_canvas.fontPixelsPerInch = dpi;
}

std::unique_ptr<LoggingSurface> LoggingSurface::printer600()
{
    // At 600 dpi this is a page of 8.5 by 11 inches (5100 / 600 and 6600 / 600) with a margin of a
    // quarter inch on each side: 5100 - 2 * 150 = 4800 and 6600 - 2 * 150 = 6300.
    return std::make_unique<LoggingSurface>(600, QSize(5100, 6600), QPoint(150, 150), QSize(4800, 6300));
}

FakePrinterBackend::FakePrinterBackend(QStringList printerNames)
    : names(std::move(printerNames))
    , m_surface(LoggingSurface::printer600())
{
}

// Each begin starts the count again at 1, so with several jobs in the log the last one is counted:
// begin, newPage, end, begin, newPage, newPage gives 3. Without a begin or newPage it is 0.
int FakePrinterBackend::pagesInJob() const
{
    int pages = 0;
    for (const QString& j : job) {
        if (j.startsWith(QStringLiteral("begin")))
            pages = 1;
        else if (j == QStringLiteral("newPage"))
            ++pages;
    }
    return pages;
}

void FakePrinterBackend::setDeviceSettings(int paperCode, int orientationCode)
{
    code = paperCode;
    orientation = orientationCode;
    // The fields hold the latest codes; this list keeps each write in order, repeats included.
    settingsWritten << qMakePair(paperCode, orientationCode);
}

bool FakePrinterBackend::beginDoc()
{
    // A refused start leaves the log, the page number and the printing state as they were.
    if (failBegin)
        return false;
    job << QStringLiteral("begin ") + m_title;
    m_printing = true;
    m_page = 1;
    return true;
}

void FakePrinterBackend::newPage()
{
    job << QStringLiteral("newPage");
    ++m_page;
}

// Logs an end only for an open document. After an end or an abort, a further call of either
// changes nothing and adds no entry.
bool FakePrinterBackend::endDoc()
{
    if (!m_printing)
        return false;
    job << QStringLiteral("end");
    m_printing = false;
    m_page = 0;
    return true;
}

void FakePrinterBackend::abortDoc()
{
    if (!m_printing)
        return;
    job << QStringLiteral("abort");
    m_printing = false;
    m_page = 0;
}

void FakeProgressView::setPosition(int position)
{
    r.pos = position;
    r.positions << position;
    // Runs after the position is stored, so the hook sees the new value and may act on the view in
    // the middle of a job.
    if (onPosition)
        onPosition(*this);
}

// Does not wait for a user: whileShown stands for the time the window is open, and the call
// returns when it does. Zoom and count are set first so that the hook can read them.
void FakePreviewView::showModal(Percentages startZoom)
{
    r.zoom = startZoom;
    ++r.shownCount;
    if (whileShown)
        whileShown();
}

std::unique_ptr<ProgressView> FakePrintUi::createProgressView()
{
    // The new record must be added before the view is made, since the view is built on
    // progress.back().
    progress.emplace_back();
    auto view = std::make_unique<FakeProgressView>(progress.back());
    view->onPosition = onProgressPosition;
    return view;
}

std::unique_ptr<PreviewView> FakePrintUi::createPreviewView(TMWPrintObject& printObject, PreviewModel& model)
{
    previews.emplace_back();
    auto view = std::make_unique<FakePreviewView>(previews.back());
    // The hook is looked up when the preview is shown, so it may be set after the view is created.
    // The print object and the model are captured by reference and must still exist then.
    view->whileShown = [this, &printObject, &model] {
        if (whilePreviewShown)
            whilePreviewShown(printObject, model);
    };
    return view;
}

bool FakePrintUi::execPrintDialog(PrinterBackend& backend, PrintDialogRequest& request)
{
    ++dialogCount;
    // Taken before the answer is filled in, so it shows what the caller asked for.
    lastRequest = request;
    // Runs even when the dialog is then cancelled, as a user may change the printer first and
    // cancel after.
    if (dialogChangesPrinter)
        dialogChangesPrinter(backend);
    if (!dialogAccepts)
        return false;
    // A dialogRange of 2 and 4 asks for pages 2 to 4. Without one, all pages are chosen and
    // fromPage and toPage keep the caller's values.
    if (dialogRange) {
        request.allPages = false;
        request.fromPage = dialogRange->first;
        request.toPage = dialogRange->second;
    } else {
        request.allPages = true;
    }
    return true;
}
