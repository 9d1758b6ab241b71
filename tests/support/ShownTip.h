#pragma once

// A tip as its label shows it: a text whose first line looks like markup is read as markup.

#include <QTextDocument>

inline QString shownTip(const QString &Tip)
{
    QTextDocument shown;
    if (Qt::mightBeRichText(Tip))
        shown.setHtml(Tip);
    else
        shown.setPlainText(Tip);
    return shown.toPlainText();
}
