/*
 * Builds the HTML for a selection's description from up to two plain texts. Each text is split
 * into lines, escaped and put into a paragraph under its own bold heading. The separator line
 * appears only when both texts are shown, and when neither has content the result is an empty
 * string, not an empty page.
 */
#include "lib/selection/MatchDescription.h"

#include "lib/foundation/qzvTextPos.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int SEPARATOR_LENGTH = 89;

QString heading(const QString &text)
{
    return QStringLiteral("<p><b>") + text + QStringLiteral("</b></p>");
}

// The text escaped, each line break (CR LF, LF or CR) a line break of the paragraph.
QString paragraph(const QString &text)
{
    // CR LF stands first in the pattern so that it counts as one break: "a\r\nb" gives two lines,
    // not three.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    QStringList escaped;
    for (const QString &line : lines)
        escaped << line.toHtmlEscaped();
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + escaped.join(QStringLiteral("<br/>"))
        + QStringLiteral("</p>");
}

} // namespace

QString matchDescriptionHtml(const QString &Beschreibung, const QString &BeschreibungAnw, bool ShowAnw)
{
    QString html;
    const bool withAnw = ShowAnw && !IsEmptyText(BeschreibungAnw);
    if (withAnw)
        html += heading(QStringLiteral("Landeseigene Beschreibung")) + paragraph(BeschreibungAnw);
    if (!IsEmptyText(Beschreibung)) {
        if (withAnw)
            html += paragraph(QString(SEPARATOR_LENGTH, u'-'));
        html += heading(QStringLiteral("TAVEK-Beschreibung")) + paragraph(Beschreibung);
    }
    return html.isEmpty() ? html : QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>");
}
