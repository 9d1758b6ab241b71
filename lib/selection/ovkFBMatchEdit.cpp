/*
 * Turns a multiple choice of departments into a run of code letters and back into text. The base's
 * DoMatch calls DoBeforeMatch, which preselects the current letters and narrows the catalogue to
 * the user's write rights, and after the dialog DoAfterMatch, which collects the ticked rows. Both
 * store through takeValue, so that value, bound field and shown text change together. DoAfterMatch
 * also marks the result as handled by the caller, which keeps the base's SetValueAndText from
 * replacing it.
 */
#include "lib/selection/ovkFBMatchEdit.h"

#include "lib/controls/ovkEditControl.h"
#include "lib/foundation/ovkContext.h"
#include "lib/macros/GloRoutines.h"
#include "lib/selection/MatchControl.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

namespace {

const QString AllDepartments = QStringLiteral("%");

// The department letters of a value: every character but ";" and blanks.
QString departmentLetters(const QString &Value)
{
    // "A;B C" gives "ABC", so separated and joined spellings read alike; "%" passes through like a
    // letter.
    QString letters;
    for (QChar c : Value)
        if (c != u';' && !c.isSpace())
            letters += c;
    return letters;
}

// The condition on the catalogue's CODE for the user's write rights: none for all departments, "1=2" for none.
// Only letters reach the statement.
QString rightsCondition()
{
    // Without a GlobalContext the rights are empty, which ends in "1=2" and an empty choice, not
    // in an unrestricted one.
    const QString rights = GlobalContext ? GlobalContext->GetFBByCode(flMenu, faWrite) : QString();
    if (rights.contains(AllDepartments))
        return QString();
    QStringList parts;
    // Rights "AB" give (CODE = 'A') OR (CODE = 'B'); a digit or a quote among them is skipped.
    for (QChar c : rights)
        if (c.isLetter())
            parts << QStringLiteral(" (CODE = '") + c + QStringLiteral("') \r\n");
    return parts.isEmpty() ? QStringLiteral("1=2") : parts.join(QStringLiteral(" OR "));
}

} // namespace

TovkFBMatchEdit::TovkFBMatchEdit(QWidget *parent)
    : TovkMatchEdit(parent)
{
    setToolTip(QStringLiteral("Auswahl der gültigen Fachbereiche. \r\nEingabe von % steht für alle Fachbereiche bzw. "
                              "fachbereichsübergreifend"));
    EditControl()->setTrimAfterExit(true);
    setMatchDefinition(mtDef_Control);
    setMatchStyle(mtstyl_MatchDialog);
    setOvkHideButton(false);
    TMatchControl &mc = *MatchControl();
    mc.setAAMatchDefDDCode(QString());
    mc.RefTableName = QStringLiteral("VIS_A0101");
    mc.RefKeyField = QStringLiteral("SID");
    mc.RefSKZ = 6;
    mc.FieldList = QStringLiteral("bez;kurzb");
    mc.ColumnLabelList = QStringLiteral("Bezeichnung;Kennung");
    mc.ColumnWidthList = QStringLiteral("200;50");
    mc.SearchField = QStringLiteral("BEZ");
    mc.ResultFields = QStringLiteral("code;deleted");
    mc.DisplayFields.clear();
    mc.setMultiSelable(true);
    mc.MultiSelActive = true;
    // The tick column: DoAfterMatch filters the result on this name for '1' and then reads "code",
    // so both must stay in ResultFields.
    mc.MultiSelFieldName = QStringLiteral("deleted");
    mc.AcceptNoMatch = false;
    mc.TreeListable = false;
    mc.TreeListActive = false;
    mc.NumSearchable = false;
    mc.ResultHandledByCaller = false;
    mc.ForceDialog = false;
    mc.ParentField = QStringLiteral("TV_OWN");
    mc.NumSearchFieldName = QStringLiteral("CODE");
    mc.MultiSelResultSeparator = QStringLiteral(";");
    mc.MultiDisplaySeparator = QStringLiteral(" ");
    mc.ColumnWidthStyle = cws_Automatic;
    mc.Title = QStringLiteral("Fachbereiche");
    mc.SetFilterFB = false;
    mc.SetFilterZB = false;
    mc.SetFilterMD = false;
}

void TovkFBMatchEdit::DoCalcInitValues()
{
    // "AB" becomes "A;B;", the rows ticked at the start. Unlike the base version this one sets no
    // Suchbegriff, so typed text is not handed on as a search term.
    QString init;
    for (QChar c : departmentLetters(Value()))
        init += c + QStringLiteral(";");
    MatchControl()->InitValues = init;
}

void TovkFBMatchEdit::DoBeforeMatch()
{
    // A typed "%" is a complete answer: it is stored without a dialog, and clearing the modified
    // mark keeps leaving the edit from matching again.
    if (isModified() && text() == AllDepartments) {
        stopMatch();
        takeValue(AllDepartments);
        setModified(false);
        return;
    }
    DoCalcInitValues();
    const QString condition = rightsCondition();
    if (condition.isEmpty())
        return;
    QString &filter = MatchControl()->Filter;
    // The brackets hold the OR terms together, since AND binds tighter once the condition is
    // appended to an existing filter.
    const QString bracketed = u'(' + condition + u')';
    // The filter outlives a match; without this test the same condition would be appended again at
    // every opening.
    if (filter.contains(bracketed))
        return;
    if (!filter.isEmpty())
        filter += QStringLiteral(" AND \r\n");
    filter += bracketed;
}

void TovkFBMatchEdit::DoAfterMatch()
{
    TMatchControl &mc = *MatchControl();
    mc.ResultHandledByCaller = true;
    // A blank text: the result data source may still hold the rows of an earlier selection.
    if (DoMatchResult() == -1) {
        mc.SetResultValue(QString());
        takeValue(QString());
        return;
    }
    QString codes;
    TovkDatasource *result = mc.ResultDataSource();
    // Narrows the result to the ticked rows; rows A and C give "AC", with no separator. The filter
    // is taken off again before the value is stored.
    result->setFilter(mc.MultiSelFieldName + QStringLiteral(" = '1'"));
    TDataSet *data = result->DataSet();
    for (data->First(); !data->Eof(); data->Next())
        codes += data->FieldByName(QStringLiteral("code"))->AsString();
    result->resetFilter();
    mc.SetResultValue(codes);
    takeValue(codes);
}

void TovkFBMatchEdit::takeValue(const QString &Value)
{
    SetValue(Value);
    // An empty choice is written as NULL, not as an empty text.
    if (qobject_cast<TovkDatasource *>(DataSource()) && !DataField().isEmpty())
        DataBinding().writeNow(Value.isEmpty() ? QVariant() : QVariant(Value));
    setText(GetLookupText());
}

QString TovkFBMatchEdit::GetLookupText()
{
    if (Value() == AllDepartments)
        return QStringLiteral("(Alle Fachbereiche)");
    MatchControl()->CheckConnection(ValueField());
    QStringList texts;
    for (QChar c : departmentLetters(Value()))
        texts << getFBShortText(QString(c));
    return texts.join(u'-');
}
