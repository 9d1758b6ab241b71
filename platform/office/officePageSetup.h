#pragma once

// The page setup of a document: for Word the section in which the selection stands after opening (the first),
// for Excel the active sheet. Only the properties that were set change the document; the others keep its own
// layout. Values are those of the office programs (orientations, paper sizes and the like as their enumerations
// number them, margins in points).

#include <QString>

#include <optional>

// Word: wdOrientPortrait, wdOrientLandscape. Excel: xlPortrait, xlLandscape.
inline constexpr int wdOrientPortrait = 0;
inline constexpr int wdOrientLandscape = 1;
inline constexpr int xlPortrait = 1;
inline constexpr int xlLandscape = 2;
// xlAutomatic as FirstPageNumber: the pages are numbered from 1.
inline constexpr int xlAutomatic = -4105;
inline constexpr int xlPrintNoComments = -4142;
inline constexpr int xlPrintSheetEnd = 1;
inline constexpr int xlPrintInPlace = 16;
inline constexpr int xlDownThenOver = 1;
inline constexpr int xlOverThenDown = 2;
inline constexpr int xlPaperA4 = 9;

struct THeaderFooterTexts {
    std::optional<QString> LeftHeader, CenterHeader, RightHeader, LeftFooter, CenterFooter, RightFooter;
};

struct TPageSetup {
    std::optional<int> Orientation;
    // The odd (all) pages; EvenPage and FirstPage count with OddAndEvenPagesHeaderFooter and
    // DifferentFirstPageHeaderFooter.
    THeaderFooterTexts Odd, EvenPage, FirstPage;
    std::optional<double> LeftMargin, RightMargin, TopMargin, BottomMargin, HeaderMargin, FooterMargin;
    std::optional<bool> PrintHeadings, PrintGridlines, CenterHorizontally, CenterVertically, Draft, BlackAndWhite;
    std::optional<int> PrintComments, PrintQuality, PaperSize, FirstPageNumber, Order, PrintErrors;
    // False (0) fits the sheet to FitToPagesWide x FitToPagesTall pages, a number scales by that percentage.
    std::optional<int> Zoom;
    // False (0) means any number of pages.
    std::optional<int> FitToPagesWide, FitToPagesTall;
    std::optional<bool> OddAndEvenPagesHeaderFooter, DifferentFirstPageHeaderFooter, ScaleWithDocHeaderFooter,
        AlignMarginsHeaderFooter;

    // True when any property has been set.
    bool isSet() const;
};

inline double InchesToPoints(double inches)
{
    return inches * 72.0;
}

// Applies the page setup to the Office Open XML file (a Word document or a workbook), which it rewrites; for a
// workbook the sheets other than the active one are hidden, so that a PDF of the file holds the active sheet only.
// Raises EOleException when the file cannot be read or written or lacks a part the page setup needs.
void applyPageSetup(const QString &fileName, const TPageSetup &setup);
