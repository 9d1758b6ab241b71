#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The text of one page of a PDF (0: all pages), through poppler's pdftotext.
inline QString pdfPageText(const QString &pdf, int page)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
            QStringLiteral("-") });
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The number of pages and the size of the first page in points, through poppler's pdfinfo; 0 pages when it
// cannot be read.
struct PdfPages {
    int count = 0;
    double width = 0;
    double height = 0;
};

inline PdfPages pdfPages(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), { pdf });
    EXPECT_TRUE(process.waitForFinished(30000));
    PdfPages pages;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QLatin1String("Pages:")))
            pages.count = line.mid(6).trimmed().toInt();
        if (line.startsWith(QLatin1String("Page size:"))) {
            const QStringList words = line.mid(10).simplified().split(u' ');
            pages.width = words.value(0).toDouble();
            pages.height = words.value(2).toDouble();
        }
    }
    return pages;
}
