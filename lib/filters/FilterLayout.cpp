/*
 * Turns the layout keys of a filter definition into pixel rectangles. A group box is stacked below
 * the previous one unless it gives its own top; the fields follow one another through a running
 * position, the nextTop of one result being the RunningTop of the next call. Nothing is kept
 * between calls, so the caller carries both positions along.
 */
#include "lib/filters/FilterLayout.h"

namespace {

bool isMatchEdit(const TFilterValueReader &Reader, const QString &Section, int Typ)
{
    // The mere presence of the key "match" makes these two types a match edit, whatever its value.
    return (Typ == 2 || Typ == 4) && Reader.hasKey(Section, QStringLiteral("match"));
}

int defaultHeight(int Typ, bool MatchEdit)
{
    return Typ == 3 || Typ == 5 || Typ == 7 || MatchEdit ? 24 : 21;
}

int defaultWidth(int Typ)
{
    if (Typ == 1 || Typ == 3 || Typ == 5 || Typ == 7)
        return 274;
    return Typ == 8 ? 280 : 188;
}

} // namespace

TFilterGroupLayout readGroupLayout(const TFilterValueReader &Reader, int Number, int PreviousBottom)
{
    TFilterGroupLayout group;
    group.section = QStringLiteral("group%1").arg(Number);
    const QString &s = group.section;
    group.fields = Reader.readInteger(s, QStringLiteral("fields"), 0);
    const int top = Reader.readInteger(s, QStringLiteral("top"), -1);
    group.box.top = top == -1 ? PreviousBottom : top;
    // Without a height the box gets 24 pixels a field and 24 more: three fields give 3 * 24 + 24 =
    // 96.
    group.box.height = Reader.readInteger(s, QStringLiteral("height"), group.fields * 24 + 24);
    group.box.width = Reader.readInteger(s, QStringLiteral("width"), 290);
    group.box.left = Reader.readInteger(s, QStringLiteral("left"), 292);
    const QString kind = Reader.readText(s, QStringLiteral("kind")).trimmed();
    group.questionGroup = kind.compare(QLatin1String("questions"), Qt::CaseInsensitive) == 0
        || kind.compare(QLatin1String("question"), Qt::CaseInsensitive) == 0;
    const int highest = group.questionGroup ? Reader.readInteger(s, QStringLiteral("questions"), 0) : 0;
    // The loop includes the highest number: questions=2 in group 1 gives 1question0, 1question1
    // and 1question2.
    if (highest >= 1) {
        for (int question = 0; question <= highest; ++question)
            group.questionSections << QStringLiteral("%1question%2").arg(Number).arg(question);
    }
    return group;
}

TFilterRect questionRect(int Number, int GroupWidth)
{
    // Question 2 in a group 290 wide gets top 16 + 48 = 64 and width 274.
    return { 8, FirstFieldTop + 24 * Number, GroupWidth - 16, 18 };
}

TFilterFieldLayout readFieldLayout(const TFilterValueReader &Reader, const QString &Section, int RunningTop)
{
    TFilterFieldLayout field;
    field.typ = Reader.readInteger(Section, QStringLiteral("typ"), 2);
    const bool matchEdit = isMatchEdit(Reader, Section, field.typ);
    const int top = Reader.readInteger(Section, QStringLiteral("top"), RunningTop);
    const int height = Reader.readInteger(Section, QStringLiteral("height"), defaultHeight(field.typ, matchEdit));
    const int width = Reader.readInteger(Section, QStringLiteral("width"), defaultWidth(field.typ));
    const bool labelKind = ((field.typ == 2 || field.typ == 4) && !matchEdit) || field.typ == 6;
    field.hasLabel = labelKind && !Reader.readSingle(Section, QStringLiteral("label")).trimmed().isEmpty();
    field.input = { 0, top, width, height };
    if (field.hasLabel) {
        const int left = Reader.readInteger(Section, QStringLiteral("left"), 0);
        // Here left places the label: left=0 puts the label at 8 with width 88 and the input at
        // 96.
        field.input.left = left + 96;
        field.label = { left + 8, top + 4, field.input.left - (left + 8), height };
    } else if (labelKind) {
        // With a blank label, left is the input's own position; the default 96 keeps it in line
        // with labelled inputs.
        field.input.left = Reader.readInteger(Section, QStringLiteral("left"), 96);
    } else if (field.typ == 8) {
        field.input.left = Reader.readInteger(Section, QStringLiteral("left"), 8);
    } else {
        field.input.left = Reader.readInteger(Section, QStringLiteral("left"), 0) + 8;
        if (matchEdit)
            field.input.width = width + 92;
    }
    // A typ 8 field moves the next one by its own height when linefeed is missing: height 60 gives
    // 36 + 24 = 60, the default 21 gives -3 + 24 = 21.
    const int panelExtra = field.typ == 8 ? height - 24 : 0;
    field.nextTop = top + panelExtra + Reader.readInteger(Section, QStringLiteral("linefeed"), 24);
    return field;
}
