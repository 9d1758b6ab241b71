// The scan that finds the function and parameter for the editor's parameter hint.
#include "lib/controls/SynEditParamHint.h"

#include <gtest/gtest.h>

TEST(ParamHintScan, findsTheFunctionAndCountsItsParameters)
{
    const QStringList functions { "SUBSTR", "NVL" };
    const struct {
        const char *line;
        int caret;
        int function, parameter;
    } rows[] = {
        { "SUBSTR(a,", 9, 0, 1 },
        { "SUBSTR(a", 8, 0, 0 },
        { "substr (a", 9, 0, 0 }, // any case, blanks before the parenthesis
        { "x := SUBSTR(NVL(a, b), ", 23, 0, 1 }, // the inner group is skipped
        { "x := SUBSTR(NVL(a, b", 20, 1, 1 },
        { "SUBSTR(a, b, c", 99, 0, 2 }, // caret behind the line's end
        { "SUBSTR(a, b, c", 7, 0, 0 },
        { "FOO(a,", 6, -1, 0 },
        { "SUBSTR(FOO(a", 12, 0, 0 }, // an unknown function is passed
        { "a, b", 4, -1, 0 },
        { "", 0, -1, 0 },
    };
    for (const auto &r : rows) {
        const TSynParamHintPosition at
            = scanParamHint(QString::fromLatin1(r.line), r.caret, u'(', u')', u',', functions);
        EXPECT_EQ(at.function, r.function) << r.line;
        if (r.function >= 0) {
            EXPECT_EQ(at.parameter, r.parameter) << r.line;
        }
    }
}

TEST(ParamHintTip, showsTheParametersAndHighlightsTheOneAtTheCaret)
{
    const struct {
        const char *parameters;
        int index;
        const char *text, *highlighted;
    } rows[] = {
        { "\"str\", \"pos\"", 1, "str, pos", "pos" },
        { "\"str\", \"pos\"", 0, "str, pos", "str" },
        { "str, pos, len", 2, "str, pos, len", "len" },
        { "str, pos", 1, "str, pos", "pos" },
        { "\"a, b\", \"c\"", 0, "a, b, c", "a, b" }, // quotes mark the parameters
        { "\"str\"", 3, "str", "" }, // past the last one
        { "", 0, "", "" },
    };
    for (const auto &r : rows) {
        const TSynParamHintTip tip = paramHintTip(QString::fromUtf8(r.parameters), u',', r.index);
        EXPECT_EQ(tip.text, QString::fromUtf8(r.text)) << r.parameters;
        EXPECT_EQ(
            tip.text.mid(tip.highlightStart, tip.highlightEnd - tip.highlightStart), QString::fromUtf8(r.highlighted))
            << r.parameters << " " << r.index;
    }
}
