#pragma once

// What the preview window does, without the window: the zoom steps and the
// page image's size, the page box, the page buttons and the redraw of a page
// by replaying it onto the page image. TPreviewForm shows it; tests drive it
// directly.

#include "print/PrintTypes.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

class PreviewModel;
class TMWPrintObject;

class PreviewController {
public:
    // The steps labelled "60 %" to "100 %" show the page at these per cents.
    static constexpr std::array<int, 5> ZoomTable {52, 64, 78, 94, 100};
    static QStringList zoomItems();

    PreviewController(TMWPrintObject& printObject, PreviewModel& model);

    // The screen's pixels per inch of the page image.
    int NormalPixelsPerInch = 96;

    // FormShow: the zoom step, page 1, the Last button's hint, the page drawn.
    void formShow(Percentages startZoom);
    QString lastPageHint() const;

    int zoomIndex() const { return m_zoom; }
    // Selects a step (clamped) and redraws at it.
    void setZoomIndex(int index);
    // "+" and "-": one step up or down, staying at the ends; true when it moved.
    bool stepZoom(int delta);
    // ZoomFactorChange: image size, font resolution and scale for the step; the page drawn again.
    void zoomFactorChange();

    // The page box.
    QString pageBox() const { return m_pageBox; }
    void setPageBox(const QString& text) { m_pageBox = text; }
    // Only the digits 0 to 9 may be typed (Backspace neither).
    static bool acceptsPageBoxCharacter(QChar c);
    // PgNumbExit: the number brought into 1..total, shown and drawn. A number
    // that cannot be read shows "Error in page number." and the reason.
    void pgNumbExit();

    void firstPageClick();
    void prevPageClick();
    void nextPageClick();
    void lastPageClick();

    struct Buttons {
        bool first = false, prev = false, next = false, last = false;
    };
    // UpdateButtons, from the number in the page box.
    Buttons buttons() const;

    // The page image's size at 100 % (Trunc), width and height exchanged in landscape.
    int GetWidth() const;
    int GetHeight() const;
    int currentPage() const;
    int totalPages() const;

    // Draws the current page on a blank page image; a failure shows "There was
    // an error displaying the page." and is passed on.
    void CopyCurrentCanvas();
    // PrintBtnClick: prints the document at scale 1, then the preview's scale is back.
    void printDocument();

private:
    int pageBoxNumber() const;

    TMWPrintObject& m_printObject;
    PreviewModel& m_model;
    int m_zoom = P6_Full;
    QString m_pageBox = QStringLiteral("1");
};
