/*
 * Reads a form's dictionary rules from vis_s0141 and translates between a rule's control name and
 * the widget it stands for. Both queries upper-case the names before binding them, because the
 * statements compare against upper() of the columns. Each query runs on a data source that lives
 * for that one call, so results are copied out before it returns. The colour functions share a
 * dynamic property on the control: keepDictionaryColor has to run before the control is coloured,
 * or restoreDictionaryColor finds nothing to put back.
 */
#include "lib/forms/FormDictionary.h"

#include "lib/controls/ComponentFinding.h"
#include "lib/controls/ControlState.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/SystemCase.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

#include <QVariant>
#include <QWidget>

namespace {

// Where the class library kept the colour in the control's Tag.
const char *const KeptColorProperty = "ovkDictionaryColor";
constexpr int MaxFramePrefixes = 3;

const QString RulesStatement = QStringLiteral("select * from vis_s0141 \r\n"
                                              "where \r\n"
                                              " upper(FORM_NAME) = :FORM_NAME ");

// Form and control name are bound: the control name comes from whatever the user focused.
const QString DescriptionStatement = QStringLiteral("select ctrl_caption, bem from vis_s0141 where upper(FORM_NAME) = "
                                                    ":FORM_NAME and upper(CTRL_NAME) = :CTRL_NAME and deleted = 0");

// A column that the result lacks reads as an empty string, so callers cannot tell it from an empty
// value.
QString text(const TDataSet *Data, const char *Field)
{
    const TField *field = Data->FieldByName(QString::fromLatin1(Field));
    return field ? field->AsString() : QString();
}

// Default stands in for a missing column and for NULL alike.
int number(const TDataSet *Data, const char *Field, int Default)
{
    const TField *field = Data->FieldByName(QString::fromLatin1(Field));
    return field && !field->IsNull() ? field->AsInteger() : Default;
}

} // namespace

bool readFormDictionary(const QString &FormName, QList<TFormDictionaryRule> &Rules)
{
    TovkCustomConnection *connection = GetDefaultConnection();
    if (!connection)
        return false;
    const std::unique_ptr<TovkDatasource> source = newThrowAwayDataSource(connection);
    if (data_request(nullptr, source.get(), RulesStatement, QStringLiteral("Formular-Dictionary"),
            boundValues({ strUpperSys(FormName) }), true)
        != 0)
        return false;
    // Cleared after the query has succeeded, so on failure the caller keeps its former list. A
    // form without rules gives true and an empty list.
    Rules.clear();
    TDataSet *data = source->DataSet();
    for (data->First(); !data->Eof(); data->Next())
        Rules.append(
            { text(data, "CTRL_NAME").trimmed(), number(data, "PFLICHT_MODUS", 0), number(data, "VISIBLE_MODUS", 1) });
    return true;
}

// The first point splits the name: "Frame1.Edit1" looks up "Frame1" in the form and then "Edit1"
// inside it.
QWidget *dictionaryControl(QWidget *Form, const QString &CtrlName)
{
    const qsizetype point = CtrlName.indexOf(u'.');
    if (point < 0)
        return formFindControl(Form, CtrlName);
    QWidget *container = formFindControl(Form, CtrlName.left(point));
    return container ? formFindControl(container, CtrlName.mid(point + 1)) : nullptr;
}

// Each call overwrites the kept value, so a call after colouring would keep the dictionary's own
// colour.
void keepDictionaryColor(QWidget *Control)
{
    Control->setProperty(KeptColorProperty, ctrlGetColor(Control));
}

void restoreDictionaryColor(QWidget *Control)
{
    // A property that was never set reads as an invalid QVariant, which tells "nothing kept" from
    // black, the colour 0.
    const QVariant kept = Control->property(KeptColorProperty);
    if (kept.isValid())
        ctrlSetColor(Control, kept.toInt(), clWindowText);
}

QString dictionaryNameOf(const QWidget *Control)
{
    QString name = Control->objectName();
    if (name.trimmed().isEmpty() && Control->parentWidget())
        name = Control->parentWidget()->objectName();
    if (name.trimmed().isEmpty())
        return QString();
    int frames = 0;
    // Walks outwards and puts each frame's name in front: "Edit1" in frame "B" within frame "A"
    // becomes "B.Edit1", then "A.B.Edit1". Containers that are not frames are passed over and do
    // not count towards the limit.
    for (const QWidget *w = Control->parentWidget(); w && frames < MaxFramePrefixes; w = w->parentWidget()) {
        // The form ends the walk, so its own name never becomes a prefix.
        if (isForm(w))
            break;
        if (isFrame(w)) {
            name = w->objectName() + u'.' + name;
            ++frames;
        }
    }
    return name;
}

// Caption and Description are written on success alone; on false they keep what the caller put in.
bool readFieldDescription(const QString &FormName, const QString &CtrlName, QString &Caption, QString &Description)
{
    TovkCustomConnection *connection = GetDefaultConnection();
    if (!connection)
        return false;
    const std::unique_ptr<TovkDatasource> source = newThrowAwayDataSource(connection);
    if (!data_request_found_params(source.get(), DescriptionStatement,
            QStringLiteral("Feldbeschreibung aktuelles Eingabefeld"),
            boundValues({ strUpperSys(FormName), strUpperSys(CtrlName) }), true))
        return false;
    Caption = text(source->DataSet(), "CTRL_CAPTION");
    Description = text(source->DataSet(), "BEM");
    return true;
}
