// The input dialog's form: the button panel, the columns with their groups, one label and field per definition,
// the check of required fields on OK and the values taken back.
#include "lib/editors/ovkInputDialog.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/FormSettings.h"
#include "lib/controls/ovkButtonEdit.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkColorEdit.h"
#include "lib/controls/ovkCurrencyEdit.h"
#include "lib/controls/ovkDateTimeEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkMaskEdit.h"
#include "lib/controls/ovkPanel.h"
#include "lib/controls/ovkRadioButton.h"
#include "lib/controls/ovkSpinEdit.h"
#include "lib/editors/ovkMemo.h"
#include "lib/forms/ovkStdForm.h"
#include "lib/foundation/MessageDlgCheck.h"
#include "lib/foundation/ovkContext.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvTextPos.h"
#include "lib/selection/MatchControl.h"
#include "lib/selection/ovkFBMatchEdit.h"
#include "lib/selection/ovkFileMatchEdit.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/EditNullDate.h"
#include "platform/core/Exception.h"
#include "platform/dataset/Field.h"

#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>

#include <cmath>
#include <memory>

namespace {

// Width a label is filled to with dots, and the amount taken off a labelled field's available
// width.
constexpr int LabelWidth = 96;
// The 8 pixel left margin plus LabelWidth (8 + 96 = 104). The two constants have to change
// together, otherwise fields overlap their labels or run past the column's right margin.
constexpr int FieldLeft = 104;
// A text field's text as it showed the value it got; the same text at the end means it was left as it came.
constexpr const char *ShownTextProperty = "shownText";

// The two forms the dialog builds: the standard form, and the plain form of the test mode. OK closes either only
// after the check of the required fields.
class InputFormRole {
public:
    virtual ~InputFormRole() = default;
    // Asked before the form closes with OK; false keeps it open. An empty function lets OK through
    // unchecked, so buildForm sets it before the form is shown.
    std::function<bool()> canAccept;
    virtual void acceptInput() = 0;
    virtual void rejectInput() = 0;
    // Shows the form modally; true for OK.
    virtual bool run() = 0;
};

class PlainInputForm : public QDialog, public InputFormRole {
public:
    using QDialog::QDialog;
    // The check sits in the virtual accept() and not in acceptInput(), so that whatever QDialog
    // itself routes to accept() passes it too.
    void accept() override
    {
        if (!canAccept || canAccept())
            QDialog::accept();
    }
    void acceptInput() override { accept(); }
    void rejectInput() override { reject(); }
    bool run() override { return exec() == QDialog::Accepted; }
};

// This form reports its outcome through a result value: both ways out set it first and then close,
// and run() compares what ShowModal returns with mrOk.
class StdInputForm : public TfrmovkStdForm, public InputFormRole {
public:
    explicit StdInputForm(QWidget *AOwner)
        : TfrmovkStdForm(AOwner)
    {
        // The size follows the definitions: no kept placement may override it.
        bGetWindowView = false;
    }
    void acceptInput() override
    {
        // Leaving here without a result and without close() keeps the form open, so the user can
        // complete the missing field.
        if (canAccept && !canAccept())
            return;
        setResultValue(mrOk);
        close();
    }
    void rejectInput() override
    {
        setResultValue(mrCancel);
        close();
    }
    bool run() override
    {
        // Clears the result of an earlier run. Only acceptInput sets mrOk, so leaving the form by
        // another way does not count as confirmed.
        setResultValue(mrNone);
        return ShowModal() == mrOk;
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        TfrmovkStdForm::showEvent(event);
        // Runs after the base class's own show handling, so this position is the last one set.
        // rect() is in the form's own coordinates, so its centre is the offset to subtract: on a
        // 1920 x 1040 area at 0,0 a 400 x 200 form goes to (959 - 199, 519 - 99) = (760, 420).
        runGuarded(this, QStringLiteral("showEvent"), [this] {
            if (const QScreen *screen = this->screen())
                move(screen->availableGeometry().center() - rect().center());
        });
    }
};

// A cast across two unrelated base classes, which works because both are polymorphic. It gives
// null for a widget that is not one of the two forms; the callers don't test for that, so newForm
// may only return classes that implement InputFormRole.
InputFormRole *roleOf(QWidget *Form)
{
    return dynamic_cast<InputFormRole *>(Form);
}

// Appends dots until the text is at least LabelWidth wide. A caption 60 pixels wide with a dot of
// 4 gets nine dots (60 + 36 = 96). A caption already that wide is returned unchanged and is not
// shortened; an empty one becomes a plain row of dots.
QString dottedCaption(const QString &Caption, const QFont &Font)
{
    const QFontMetrics metrics(Font);
    QString text = Caption;
    while (metrics.horizontalAdvance(text) < LabelWidth)
        text += u'.';
    return text;
}

// A date-time value as the editors take it, whether it came as a number or from a date field.
double dateTimeOf(const QVariant &Value)
{
    if (Value.metaType().id() == QMetaType::QDateTime)
        return dateTimeFromQDateTime(Value.toDateTime());
    if (Value.metaType().id() == QMetaType::QDate)
        return dateTimeFromQDate(Value.toDate());
    return Value.toDouble();
}

// The types left out show their caption themselves, as a box text, a button text or the label
// itself. They start at the left margin and get no dotted label in front.
bool hasLabel(TovkDlgControlType Type)
{
    return Type != dctCheckBox && Type != dctRadioButton && Type != dctLabel && Type != dctInfoText
        && Type != dctButton;
}

// A positive width is taken in pixels, -1 means the whole available width and 0 the control's
// natural one; the result never exceeds Available. With 280 available and a natural width of 85, a
// wanted 400 gives 280, -1 gives 280 and 0 gives 85. Values below -1 don't arrive here, as
// setWidth raises them to -1.
int fieldWidth(int Wanted, int Natural, int Available)
{
    if (Wanted > 0)
        return qMin(Wanted, Available);
    if (Wanted == -1)
        return Available;
    return qMin(Natural, Available);
}

// The object name is more than decoration: buildForm finds the buttons by it to connect them.
void addButton(QWidget *Panel, const char *Name, const QString &Caption, QRect Geometry)
{
    auto *button = new QPushButton(Caption, Panel);
    button->setObjectName(QString::fromLatin1(Name));
    // In a QDialog a push button is an auto-default button unless told otherwise, and Return in a
    // field would then press it. Confirming from the keyboard is left to the Ctrl shortcuts.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(Geometry);
}

} // namespace

std::unique_ptr<QWidget> TovkInputDialog::newForm() const
{
    // The test mode leaves before the owner is looked at, so it works without a parent and ignores
    // TextBausteineByOwner.
    if (m_testMode)
        return std::make_unique<PlainInputForm>();
    // Has to come before the form name is built below, which reads the parent's object name
    // without a further test.
    if (TextBausteineByOwner && !parent())
        throw EovkException(QStringLiteral("TextBausteineByOwner nur möglich, wenn Owner gesetzt ist."));
    // An owner that is no widget becomes null in this cast; the form then has no parent widget,
    // while the owner's object name can still be used for the form name.
    auto form = std::make_unique<StdInputForm>(qobject_cast<QWidget *>(parent()));
    if (TextBausteineByOwner)
        form->sForceFormname = parent()->objectName() + u'_' + objectName();
    return form;
}

// Builds the whole form from the definitions and hands it to the caller, who owns it. Until the
// last line the unique_ptr holds it, so an exception destroys the form with the children made so
// far. The definitions' EditControl pointers are set on the way and do not own anything: the
// caller has to clear them when the form goes, as ShowDialog does on both its paths.
QWidget *TovkInputDialog::buildForm()
{
    std::unique_ptr<QWidget> form = newForm();
    InputFormRole *role = roleOf(form.get());
    form->setObjectName(objectName());
    form->setWindowTitle(Caption);
    form->resize(Width, 100);

    // Buttons.
    auto *buttons = new QWidget(form.get());
    buttons->setObjectName(QStringLiteral("panelButtons"));
    // A read-only dialog has nothing to discard, so it shows no Cancel button even when one is
    // asked for.
    const bool cancel = ShowCancelButton && !ReadOnly;
    struct Entry {
        const char *name;
        QString caption;
    };
    // The order here is the order on screen, from left to right at the bottom or from top to
    // bottom at the right.
    QList<Entry> entries;
    entries << Entry { "btnOk", QStringLiteral("OK") };
    if (cancel)
        entries << Entry { "btnCancel", QStringLiteral("Abbrechen") };
    if (ShowHelpButton)
        entries << Entry { "btnHelp", QStringLiteral("&Hilfe") };
    const int clientW = Width;
    int panelHeight = 0;
    if (ButtonStyle == dbsBottom) {
        panelHeight = 40;
        // Right-aligns the row with a margin of 8; each button takes 91 pixels plus a gap of 5.
        // For a width of 400 with Cancel and Help, left is 400 - 195 - 96 = 109: OK covers 109 to
        // 200, Cancel 205 to 296 and Help 301 to 392.
        int left = clientW - (cancel ? 195 : 99) - (ShowHelpButton ? 96 : 0);
        for (const Entry &e : entries) {
            addButton(buttons, e.name, e.caption, QRect(left, 8, 91, 25));
            left += 96;
        }
    }
    // The right-hand column of buttons is placed once the form's height is known.

    // Columns and groups.
    const bool two = ColumnStyle == dcsDouble;
    // The right column is half of the full width, and a button column at the right is taken from
    // the left column alone. At a width of 600 with buttons at the right, the right column has 300
    // and the left one 600 - 107 - 300 = 193, which is also where the right column begins.
    const int rightWidth = two ? qRound(clientW / 2.0) : 0;
    const int available = (clientW - (ButtonStyle == dbsRight ? 107 : 0)) - rightWidth;
    // Both columns start with the height of the bottom button panel, so the larger of the two sums
    // is already the full height of the form.
    int heights[2] = { ButtonStyle == dbsBottom ? panelHeight : 0, ButtonStyle == dbsBottom ? panelHeight : 0 };
    auto *input = new QWidget(form.get());
    input->setObjectName(QStringLiteral("panelInput"));
    for (int column = 0; column < (two ? 2 : 1); ++column) {
        const int colLeft = column == 0 ? 0 : available;
        const int colWidth = column == 0 ? available : rightWidth;
        // Group names of this column in the order in which they first appear in the definitions,
        // compared exactly after trimming. The same name used in both columns gives one panel in
        // each.
        QStringList groups;
        for (int i = 0; i < m_controls.Count(); ++i) {
            const TovkInputControl *item = m_controls.GetControl(i);
            // With a single column the Column property is ignored, so definitions meant for the
            // right side still appear. The same expression selects the fields below and has to
            // stay equal to this one, or a group would be listed without its fields.
            const int itemColumn = two && item->Column == dcRight ? 1 : 0;
            const QString group = item->Panel.trimmed();
            if (itemColumn == column && !group.isEmpty() && !groups.contains(group))
                groups << group;
        }
        // The empty name stands for the fields without a group; added last, it puts them below all
        // named groups of the column.
        groups << QString();
        int top = 0;
        for (const QString &group : groups) {
            auto *panel = new TovkPanel(input);
            panel->setObjectName(group.isEmpty() ? QString() : QStringLiteral("panel") + group);
            int y = 8;
            bool any = false;
            for (int i = 0; i < m_controls.Count(); ++i) {
                TovkInputControl *item = m_controls.GetControl(i);
                const int itemColumn = two && item->Column == dcRight ? 1 : 0;
                if (itemColumn != column || item->Panel.trimmed() != group)
                    continue;
                any = true;
                // Leaves 8 pixels on either side. In a column 400 wide an unlabelled field has 384
                // pixels; a labelled one has 384 - 96 = 288 and starts at 104, so both end at 392.
                int avail = colWidth - 16;
                int left = 8;
                TovkLabel *fieldLabel = nullptr;
                if (hasLabel(item->ControlType)) {
                    auto *label = new TovkLabel(panel);
                    label->setText(dottedCaption(item->Caption, label->font()));
                    label->setToolTip(item->Hint);
                    label->move(8, y + 1);
                    left = FieldLeft;
                    avail -= LabelWidth;
                    fieldLabel = label;
                }
                QWidget *field = nullptr;
                // The usual row height. A case that makes its control higher or lower has to
                // change it as well, because the next row is placed by this value and not by the
                // control's geometry.
                int height = 21;
                switch (item->ControlType) {
                case dctCheckBox: {
                    auto *check = new TovkCheckEdit(panel);
                    check->setText(item->Caption);
                    check->setChecked(item->Value.toBool());
                    check->setGeometry(4, y, check->fontMetrics().horizontalAdvance(item->Caption) + 25, 21);
                    field = check;
                    break;
                }
                case dctRadioButton: {
                    auto *radio = new TovkRadioButton(item->Caption, panel);
                    radio->setChecked(item->Value.toBool());
                    radio->setGeometry(7, y, radio->fontMetrics().horizontalAdvance(item->Caption) + 20, 21);
                    field = radio;
                    break;
                }
                case dctLabel: {
                    auto *label = new TovkLabel(item->Caption, panel);
                    QFont bold = label->font();
                    bold.setBold(true);
                    label->setFont(bold);
                    label->move(8, y);
                    height = 16;
                    field = label;
                    break;
                }
                case dctInfoText: {
                    auto *label = new TovkLabel(item->Caption, panel);
                    label->setWordWrap(true);
                    label->setFixedWidth(colWidth - 16);
                    label->move(8, y);
                    // The wrapped text decides the row height, so the fixed width has to be the
                    // one the height is asked for.
                    height = label->heightForWidth(colWidth - 16);
                    field = label;
                    break;
                }
                case dctDate:
                case dctDateTime:
                case dctTime: {
                    auto *edit = new TovkDateTimeEdit(panel);
                    const int natural = item->ControlType == dctDate ? 85 : item->ControlType == dctTime ? 57 : 145;
                    edit->setVisibleMode(item->ControlType == dctDate ? dtmDate
                            : item->ControlType == dctTime            ? dtmTime
                                                                      : dtmDateTime);
                    edit->setMin(item->Properties.MinDate);
                    edit->setMax(item->Properties.MaxDate);
                    // Without a value the editor is left in its initial state instead of being
                    // given 0 as a date.
                    if (item->Value.isValid())
                        edit->setDateTime(dateTimeOf(item->Value));
                    edit->setGeometry(left, y, fieldWidth(item->Width(), natural, avail), 21);
                    field = edit;
                    break;
                }
                case dctMemo: {
                    auto *memo = new TovkMemo(panel);
                    memo->setText(item->Value.toString());
                    // The text is read back from the memo and not copied from the value, because
                    // the memo changes line ends: a value of "a", LF, "b" is shown with CR LF, and
                    // comparing with the value itself would make an untouched memo look edited.
                    memo->setProperty(ShownTextProperty, memo->Text());
                    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                    // Heights from 22 upwards are used as given, anything smaller means a single
                    // row of 21. With 60 the next field starts 63 pixels further down.
                    height = item->Properties.Height >= 22 ? item->Properties.Height : 21;
                    memo->setGeometry(left, y, fieldWidth(item->Width(), memo->sizeHint().width(), avail), height);
                    field = memo;
                    break;
                }
                case dctButton: {
                    auto *button = new QPushButton(item->Caption, panel);
                    // Named here so that the general naming below, which fills only empty names,
                    // does not give it the "ed" prefix.
                    button->setObjectName(QStringLiteral("btn") + item->Name());
                    button->setGeometry(8, y, colWidth - 16, 21);
                    // The handler keeps the pointer to the definition, so that definition must not
                    // be deleted while the form is open. Adding others does no harm: the list
                    // holds each definition in its own allocation.
                    QObject::connect(button, &QPushButton::clicked, this, [this, item] {
                        runGuarded(this, QStringLiteral("OnButtonClick"), [&] {
                            if (OnButtonClick)
                                OnButtonClick(item);
                        });
                    });
                    field = button;
                    break;
                }
                case dctCurrency: {
                    auto *edit = new TovkCurrencyEdit(panel);
                    edit->setValue(item->Value);
                    edit->setGeometry(left, y, fieldWidth(item->Width(), 102, avail), 21);
                    field = edit;
                    break;
                }
                case dctSpinEdit:
                case dctFloatSpinEdit: {
                    auto *edit = new TovkSpinEdit(panel);
                    // One editor class serves both types. takeValuesBack makes the same
                    // distinction again and returns a whole number for dctSpinEdit.
                    edit->Properties().ValueType = item->ControlType == dctSpinEdit ? vtInt : vtFloat;
                    edit->Properties().MinValue = item->Properties.MinValue;
                    edit->Properties().MaxValue = item->Properties.MaxValue;
                    edit->setValue(item->Value);
                    edit->setGeometry(left, y, fieldWidth(item->Width(), 55, avail), 21);
                    field = edit;
                    break;
                }
                case dctColor: {
                    auto *edit = new TovkColorEdit(panel);
                    // A value that is not assigned is shown as colour 0. As takeValuesBack stores
                    // a number in every case, the field comes back from OK with a value even if it
                    // came without one.
                    edit->setColorValue(TColor(item->Value.toInt()));
                    edit->setGeometry(left, y, fieldWidth(item->Width(), 57, avail), 21);
                    field = edit;
                    break;
                }
                case dctFileSelect:
                case dctDirectorySelect: {
                    auto *edit = new TovkFileMatchEdit(panel);
                    if (item->ControlType == dctDirectorySelect) {
                        edit->ovkFileMatchModus = fmMode_SelectFolder;
                        edit->ovkCaption = item->Caption;
                        edit->SetValue(item->Value.toString());
                        edit->reinit();
                    }
                    edit->setText(item->Value.toString());
                    edit->setProperty(ShownTextProperty, edit->text());
                    edit->Loaded();
                    edit->setGeometry(left, y, fieldWidth(item->Width(), edit->sizeHint().width(), avail), 21);
                    field = edit;
                    break;
                }
                case dctFBMatchEdit: {
                    auto *edit = new TovkFBMatchEdit(panel);
                    // The cast goes by number, so TovkDlgMatchStyle has to keep the order of
                    // TMatchStyle.
                    edit->setMatchStyle(TMatchStyle(item->Properties.MatchStyle));
                    edit->MatchControl()->setConnection(Connection());
                    edit->MatchControl()->Filter = item->Properties.MatchFilter;
                    edit->MatchControl()->AllSelectable = item->Properties.MatchAllSelectable;
                    if (Connection())
                        edit->SetValue(item->Value.toString());
                    // Recorded whether or not a value could be set. Without a connection the field
                    // does not show its value, but as its content still equals this mark,
                    // textGivenBack returns the value the definition had.
                    edit->setProperty(ShownTextProperty, edit->Value());
                    edit->setGeometry(left, y, fieldWidth(item->Width(), edit->sizeHint().width(), avail), 21);
                    field = edit;
                    break;
                }
                case dctMatchEdit: {
                    // The test mode uses a plain button edit with no lookup behind it.
                    // takeMatchValueBack recognises it by the failed cast to TovkMatchEdit.
                    if (m_testMode) {
                        auto *edit = new TovkButtonEdit(panel);
                        edit->addButton(QIcon());
                        edit->setText(item->Value.toString());
                        edit->setGeometry(left, y, fieldWidth(item->Width(), edit->sizeHint().width(), avail), 21);
                        field = edit;
                        break;
                    }
                    auto *edit = new TovkMatchEdit(panel);
                    edit->setMatchStyle(TMatchStyle(item->Properties.MatchStyle));
                    TMatchControl &mc = *edit->MatchControl();
                    mc.setConnection(Connection());
                    mc.setAAMatchDefDDCode(item->Properties.MatchDefCode);
                    edit->setMatchDefinition(mtDef_KeyField);
                    mc.CheckMatchDef();
                    // tbDefault leaves the setting as it stands at this point; only an explicit
                    // true or false replaces it.
                    if (item->Properties.MatchFBFilter != tbDefault)
                        mc.SetFilterFB = item->Properties.MatchFBFilter == tbTrue;
                    mc.Filter = item->Properties.MatchFilter;
                    mc.AllSelectable = item->Properties.MatchAllSelectable;
                    if (!item->Properties.MatchKeyField.trimmed().isEmpty()) {
                        mc.AcceptNoMatch = true;
                        // Makes the result the first display field followed by the key field:
                        // "NAME;CITY" with key field "ID" gives "NAME;ID". takeMatchValueBack
                        // relies on the key being second. DisplayFields has to be read here before
                        // the next statement empties it.
                        mc.ResultFields = mc.DisplayFields.section(u';', 0, 0) + u';' + mc.RefKeyField;
                        mc.DisplayFields.clear();
                    }
                    if (Connection())
                        edit->SetValue(item->Value.toString());
                    edit->setGeometry(left, y, fieldWidth(item->Width(), edit->sizeHint().width(), avail), 21);
                    field = edit;
                    break;
                }
                // Only dctEdit arrives here. A new control type without a case of its own would
                // get a mask edit too, but takeValuesBack would not read it.
                default: {
                    auto *edit = new TovkMaskEdit(panel);
                    if (!item->Properties.EditMask.isEmpty())
                        edit->setEditMask(item->Properties.EditMask);
                    edit->setCharCase(item->Properties.CharCase);
                    edit->setEditValue(item->Value.toString());
                    edit->setProperty(ShownTextProperty, edit->EditValue());
                    // 0, the default, means no limit and is not passed on, since as a maximum
                    // length it would allow no input.
                    if (item->Properties.MaxLength > 0)
                        edit->setMaxLength(item->Properties.MaxLength);
                    edit->setGeometry(left, y, fieldWidth(item->Width(), edit->sizeHint().width(), avail), 21);
                    field = edit;
                    break;
                }
                }
                // Gives names such as "edInputControl1". As definition names are unique, so are
                // these within the form.
                if (field->objectName().isEmpty())
                    field->setObjectName(QStringLiteral("ed") + item->Name());
                if (!item->Hint.isEmpty())
                    field->setToolTip(item->Hint);
                if (auto *companion = field->findChild<TovkEditControl *>(QString(), Qt::FindDirectChildrenOnly);
                    companion && fieldLabel)
                    companion->setLabelControl(fieldLabel);
                // Controls with the IovkEditControl interface are switched off through it, all
                // others as plain widgets. That includes the buttons among the fields, so
                // OnButtonClick is not raised in a read-only dialog.
                if (ReadOnly) {
                    if (auto *edit = dynamic_cast<IovkEditControl *>(field))
                        edit->enable(false, false);
                    else
                        field->setEnabled(false);
                }
                // From here on requiredFilled, takeValuesBack and the focus search below reach the
                // field through its definition.
                item->EditControl = field;
                y += height + 3;
            }
            if (!any && !group.isEmpty())
                continue;
            // y already contains the top margin and the gap after the last row. One row of 21
            // gives 8 + 24 = 32: a panel without a name is 32 high, a named one 19 + 32 - 8 = 43.
            // If no field lacks a group, the last panel has height 0 and takes no space.
            const int groupHeight = any ? y : 0;
            panel->setGeometry(colLeft, top, colWidth, group.isEmpty() ? qMax(groupHeight, 0) : 19 + groupHeight - 8);
            top += panel->height();
        }
        heights[column] += top;
    }
    // The higher column decides. With bottom buttons and columns of 120 and 200 the sums are 160
    // and 240: the form is 240 high, the input area 200, and the button panel starts at 200.
    const int clientH = qMax(heights[0], two ? heights[1] : 0);
    // A dialog's border: the size is the one the definitions give.
    form->setFixedSize(Width, clientH);
    input->setGeometry(
        0, 0, Width - (ButtonStyle == dbsRight ? 107 : 0), clientH - (ButtonStyle == dbsBottom ? panelHeight : 0));
    if (ButtonStyle == dbsBottom) {
        buttons->setGeometry(0, clientH - panelHeight, Width, panelHeight);
    } else {
        buttons->setGeometry(Width - 107, 0, 107, clientH);
        // Stacks the buttons against the lower edge in steps of 29, with 8 pixels below the last
        // one. At a height of 200 with Cancel and Help, top is 200 - 62 - 29 = 109, and the
        // buttons start at 109, 138 and 167.
        int top = clientH - (cancel ? 62 : 33) - (ShowHelpButton ? 29 : 0);
        for (const Entry &e : entries) {
            addButton(buttons, e.name, e.caption, QRect(8, top, 91, 25));
            top += 29;
        }
    }
    // OK is always among the entries, so it is used without a test; Cancel and Help may be
    // missing. The connections that use role have the form as context and end with it.
    auto *ok = buttons->findChild<QPushButton *>(QStringLiteral("btnOk"));
    QObject::connect(ok, &QPushButton::clicked, form.get(), [role] { role->acceptInput(); });
    if (auto *c = buttons->findChild<QPushButton *>(QStringLiteral("btnCancel")))
        QObject::connect(c, &QPushButton::clicked, form.get(), [role] { role->rejectInput(); });
    if (auto *h = buttons->findChild<QPushButton *>(QStringLiteral("btnHelp")))
        QObject::connect(h, &QPushButton::clicked, this, [this] {
            runGuarded(this, QStringLiteral("OnHelp"), [this] {
                if (OnHelp)
                    OnHelp(this);
            });
        });
    // Qt reports the main Return key and the keypad's Enter as different keys, so each needs its
    // own shortcut. Both take the same way as the OK button, including the check.
    for (const QKeySequence &key : { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) })
        QObject::connect(
            new QShortcut(key, form.get()), &QShortcut::activated, form.get(), [role] { role->acceptInput(); });
    // The function refers to this dialog object, which therefore has to outlive the form.
    role->canAccept = [this] { return requiredFilled(); };
    if (GlobalContext)
        formInitEditStyle(form.get());
    // The fields come first: the dialog opens on the first one. A date or time field takes the focus in its date or
    // time part, the composite itself taking none.
    for (int i = 0; i < m_controls.Count(); ++i) {
        QWidget *first = m_controls.GetControl(i)->EditControl;
        if (auto *dateTime = qobject_cast<TovkCustomDateTimeEdit *>(first)) {
            dateTime->SetFocus();
            break;
        }
        if (first && first->focusPolicy() != Qt::NoFocus) {
            first->setFocus();
            break;
        }
    }
    return form.release();
}

// Looks only at fields with an EmptyMessage and stops at the first empty one, so the user sees one
// message at a time, in the order of the definitions. It reads the controls and not the
// definitions' values, which are still those from before the dialog.
bool TovkInputDialog::requiredFilled()
{
    for (int i = 0; i < m_controls.Count(); ++i) {
        const TovkInputControl *item = m_controls.GetControl(i);
        if (item->EmptyMessage.trimmed().isEmpty() || !item->EditControl)
            continue;
        bool empty = false;
        // The order of the casts matters: the file edit is itself a QLineEdit and would otherwise
        // get the plain text test, without the look at the disk. A control that none of the casts
        // accepts counts as filled, whatever its message.
        if (auto *files = qobject_cast<TovkFileMatchEdit *>(item->EditControl)) {
            const QString text = files->text().trimmed();
            const QFileInfo info(text);
            // With CheckFileExists a path that leads nowhere counts as empty and brings up the
            // same message. The kind has to fit as well: a folder's path does not satisfy a file
            // field, nor a file's path a folder field.
            empty = text.isEmpty()
                || (item->Properties.CheckFileExists
                    && !(item->ControlType == dctDirectorySelect ? info.isDir() : info.isFile()));
        } else if (auto *match = qobject_cast<TovkMatchEdit *>(item->EditControl))
            empty = IsEmptyID(match->Value());
        else if (auto *masked = qobject_cast<MaskedLineEdit *>(item->EditControl))
            empty = masked->EditValue().trimmed().isEmpty();
        else if (auto *edit = qobject_cast<QLineEdit *>(item->EditControl))
            empty = edit->text().trimmed().isEmpty();
        else if (auto *date = qobject_cast<TovkDateTimeEdit *>(item->EditControl))
            empty = isUnassignedDateTime(date->DateTime());
        else if (auto *memo = qobject_cast<TovkMemo *>(item->EditControl))
            empty = memo->Text().trimmed().isEmpty();
        if (empty) {
            ShowError(item->EmptyMessage);
            return false;
        }
    }
    return true;
}

// Left as it came, a text field (edit, memo, file, folder, department) gives back the value it got: NULL stays NULL
// and a text keeps its line ends (a memo's Text makes every line end CR LF), so that Execute writes no change nobody
// made.
namespace {

// For example, NULL is shown as "" and, left alone, comes back as NULL; "abc" cleared by the user
// differs from its mark and comes back as an empty text. Only the final text counts, so typing
// something and restoring it is no change.
QVariant textGivenBack(const TovkInputControl &Item, const QString &Text)
{
    return Text == Item.EditControl->property(ShownTextProperty).toString() ? Item.Value : QVariant(Text);
}

} // namespace

// The static casts rely on buildForm having made exactly this class for the control type. A
// different control there needs a matching change here, and ControlType must not change while the
// form is open. Labels, info texts and buttons keep the value they had.
void TovkInputDialog::takeValuesBack()
{
    for (int i = 0; i < m_controls.Count(); ++i) {
        TovkInputControl *item = m_controls.GetControl(i);
        QWidget *w = item->EditControl;
        switch (item->ControlType) {
        case dctEdit:
            item->Value = textGivenBack(*item, static_cast<TovkMaskEdit *>(w)->EditValue());
            break;
        case dctMemo:
            item->Value = textGivenBack(*item, static_cast<TovkMemo *>(w)->Text());
            break;
        case dctDate:
        case dctDateTime:
        case dctTime: {
            const auto *edit = static_cast<TovkDateTimeEdit *>(w);
            // A time beside the empty date is that time of day: the empty date is no day a field can hold.
            const double value = std::trunc(edit->DateTime()) == EditNullDate ? edit->Time() : edit->DateTime();
            // The empty date with time 0 ends up as 0 and so becomes unassigned, which Execute
            // writes as NULL.
            item->Value = isUnassignedDateTime(value) ? QVariant() : QVariant(value);
            break;
        }
        case dctCurrency:
            item->Value = static_cast<TovkCurrencyEdit *>(w)->Value();
            break;
        case dctSpinEdit:
            // The null test comes first because toLongLong() would turn an empty field into 0.
            item->Value = static_cast<TovkSpinEdit *>(w)->Value().isNull()
                ? QVariant()
                : QVariant(static_cast<TovkSpinEdit *>(w)->Value().toLongLong());
            break;
        case dctFloatSpinEdit:
            item->Value = static_cast<TovkSpinEdit *>(w)->Value();
            break;
        case dctColor:
            item->Value = int(static_cast<TovkColorEdit *>(w)->ColorValue());
            break;
        case dctFileSelect:
        case dctDirectorySelect:
            item->Value = textGivenBack(*item, static_cast<QLineEdit *>(w)->text());
            break;
        case dctFBMatchEdit:
            item->Value = textGivenBack(*item, static_cast<TovkMatchEdit *>(w)->Value());
            break;
        case dctMatchEdit:
            takeMatchValueBack(item);
            break;
        case dctCheckBox:
            item->Value = static_cast<TovkCheckEdit *>(w)->isChecked();
            break;
        case dctRadioButton:
            item->Value = static_cast<TovkRadioButton *>(w)->isChecked();
            break;
        default:
            break;
        }
    }
}

void TovkInputDialog::takeMatchValueBack(TovkInputControl *Item)
{
    auto *match = qobject_cast<TovkMatchEdit *>(Item->EditControl);
    if (!match) {
        // The test mode's plain button edit.
        Item->Value = static_cast<QLineEdit *>(Item->EditControl)->text();
        return;
    }
    // An empty field gets the definition's default, which is itself unassigned unless it was set.
    Item->Value = match->Value().isEmpty() ? Item->Properties.MatchDefaultValue : QVariant(match->Value());
    // The second part is the key, by the field order set in buildForm: "Blue;17" gives "17". With
    // no second part the key becomes "-1", so after OK KeyValue is never blank. It is set without
    // a MatchKeyField too, but Execute then does not write it.
    const QString key = match->MatchControl()->ResultValues.section(u';', 1, 1);
    Item->KeyValue = key.isEmpty() ? QStringLiteral("-1") : key;
}

// Has to run whenever the form goes away; the pointers would otherwise lead to destroyed widgets,
// and requiredFilled takes a null pointer as a field that is not shown.
void TovkInputDialog::forgetEditControls()
{
    for (int i = 0; i < m_controls.Count(); ++i)
        m_controls.GetControl(i)->EditControl = nullptr;
}

// The values have to be taken back while the form still exists, and the pointers are cleared
// before it is destroyed at the end of this function. After Cancel the definitions keep the values
// they had.
bool TovkInputDialog::ShowDialog()
{
    std::unique_ptr<QWidget> form;
    try {
        form.reset(buildForm());
    } catch (...) {
        // The fields built so far went with the form.
        forgetEditControls();
        throw;
    }
    m_form = form.get();
    const bool ok = roleOf(form.get())->run();
    // OK in a read-only dialog still returns true but leaves the definitions as they were.
    if (ok && !ReadOnly)
        takeValuesBack();
    forgetEditControls();
    return ok;
}

// Wraps ShowDialog with loading from and writing to the data source. Without a source the values
// stay in the definitions alone. Definitions without a FieldName take part in the dialog but not
// in the transfer.
bool TovkInputDialog::Execute()
{
    TovkDatasource *source = Datasource();
    if (!source)
        return ShowDialog();
    for (int i = 0; i < m_controls.Count(); ++i) {
        TovkInputControl *item = m_controls.GetControl(i);
        if (item->FieldName.isEmpty())
            continue;
        const QVariant value = source->asVariant(item->FieldName);
        // Check boxes are kept as numbers in the source: anything but 0 is checked on loading, and
        // 1 or 0 is written back. For the other types a NULL becomes an unassigned value, which is
        // what the date fields test for.
        if (item->ControlType == dctCheckBox)
            item->Value = source->asInteger(item->FieldName) != 0;
        else
            item->Value = value.isNull() ? QVariant() : value;
        const QString keyField = item->Properties.MatchKeyField.trimmed();
        if (item->ControlType == dctMatchEdit && !keyField.isEmpty()) {
            const QString key = source->asVariant(keyField).toString();
            // A blank key is treated like a missing one, so KeyValue is either unassigned or a
            // text with content.
            item->KeyValue = key.trimmed().isEmpty() ? QVariant() : QVariant(key);
        }
    }
    // Nothing is written after Cancel, but the definitions now hold the values loaded above.
    if (!ShowDialog())
        return false;
    if (ReadOnly)
        return true;
    // Every definition with a field name is written, changed or not. That is why textGivenBack
    // returns untouched values exactly as they came.
    for (int i = 0; i < m_controls.Count(); ++i) {
        const TovkInputControl *item = m_controls.GetControl(i);
        if (item->FieldName.isEmpty())
            continue;
        if (item->ControlType == dctCheckBox)
            source->asInteger(item->FieldName, item->Value.toBool() ? 1 : 0);
        else if ((item->ControlType == dctDate || item->ControlType == dctDateTime || item->ControlType == dctTime)
            && !item->Value.isValid())
            source->asVariant(item->FieldName, QVariant());
        else
            source->asVariant(item->FieldName, item->Value);
        const QString keyField = item->Properties.MatchKeyField.trimmed();
        // The key goes into its own field beside the text, so that both describe the same choice;
        // "-1" is stored when the match edit delivered no key.
        if (item->ControlType == dctMatchEdit && !keyField.isEmpty())
            source->asVariant(keyField, item->KeyValue);
    }
    return true;
}
