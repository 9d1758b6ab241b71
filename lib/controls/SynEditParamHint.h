#pragma once

// Which function's parameter the caret stands in: the scan behind the editor's parameter hint.

#include <QChar>
#include <QString>
#include <QStringList>

struct TSynParamHintPosition {
    int function = -1; // index into the function list; -1: no known function
    int parameter = 0; // counted from 0
};

// Scans Line to the left from the character before CaretColumn (or from the end of a shorter line): a separator
// counts one parameter, an end character skips its balanced group, a start character ends the scan when the
// identifier before it is one of Functions (upper case), else the scan goes on.
TSynParamHintPosition scanParamHint(
    const QString &line, int caretColumn, QChar start, QChar end, QChar separator, const QStringList &functions);

// The hint's text and the span (start, end in characters) of the parameter highlighted in it. Parameters are the
// texts between double quotes when the description has any, else its pieces between separators; the quotes are
// not shown. An index past the last parameter highlights nothing.
struct TSynParamHintTip {
    QString text;
    qsizetype highlightStart = 0;
    qsizetype highlightEnd = 0;
};
TSynParamHintTip paramHintTip(const QString &parameters, QChar separator, int index);
