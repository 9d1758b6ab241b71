/*
 * Puts the widgets of a form built at run time behind one interface that reads and writes their
 * values, captions, geometry and state by property name. A widget's signal ends in changed(),
 * which runs the custom handler first and then the control's property modifiers. A modifier tests
 * its condition against its parent control, looks up the target by dotted name in the owner list,
 * writes the property and calls the target's handler. The subclasses deal with their own names and
 * pass the others to the base class. Modifiers reach only controls of the same list, so a control
 * has to be added to its list before its modifiers can work.
 */
#include "lib/filters/ovkDynamicControls.h"

#include "lib/controls/ControlColors.h"
#include "lib/controls/EventGuard.h"
#include "lib/controls/ovkCheckEdit.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkEdit.h"
#include "lib/controls/ovkEditControl.h"
#include "lib/controls/ovkLabel.h"
#include "lib/controls/ovkMaskEdit.h"
#include "lib/controls/ovkPageControl.h"
#include "lib/controls/ovkRadioButton.h"
#include "lib/controls/ovkSpinEdit.h"
#include "lib/filters/CompareeditFrame.h"
#include "lib/filters/DateeditFrame.h"
#include "lib/filters/FilterLookupText.h"
#include "lib/foundation/qzvDates.h"
#include "lib/foundation/qzvMessages.h"
#include "lib/foundation/qzvStrings.h"
#include "lib/macros/SqlMacroExpander.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Property names and the words for true and false are matched without regard to case.
bool is(const QString &name, const char *what)
{
    return name.compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

// An integer from a variant holding a number or a text; Ok false otherwise.
int toInt(const QVariant &value, bool &Ok)
{
    // A bool is refused as a number, so that true never passes for 1.
    if (value.typeId() == QMetaType::Bool) {
        Ok = false;
        return 0;
    }
    // Goes through the text, so a double without fraction is accepted (3.0 becomes "3"), while 2.5
    // and an empty text set Ok to false.
    return value.toString().trimmed().toInt(&Ok);
}

// A date from a text in the global date format, 0 when it is no valid date.
TDateTime validDateOf(const QVariant &value)
{
    // Only a double is taken as a day number. An int takes the text path below and is read as a
    // written date.
    if (value.typeId() == QMetaType::Double)
        return ValidDateOrZero(value.toDouble());
    if (value.typeId() == QMetaType::QDate)
        return ValidDateOrZero(dateTimeFromQDate(value.toDate()));
    return ValidDateOrZero(StrToDateDE(value.toString().trimmed()));
}

// A date of 0 or below stands for none and gives an empty text.
QString dateText(TDateTime date)
{
    return date > 0 ? DateToStrDE(date) : QString();
}

// Properties carry numbers with a decimal point, the edits with a decimal comma: "2.5" becomes
// "2,5". Each point is replaced, so the value must come without thousands separators.
QString pointToComma(const QVariant &value)
{
    return value.toString().replace(u'.', u',');
}

// The way back from pointToComma, for values read out of an edit.
QString commaToPoint(const QString &text)
{
    return QString(text).replace(u',', u'.');
}

} // namespace

// Ok tells whether the text was understood. The result is false both for a clear no and for an
// unreadable text such as "2" or an empty one, so callers must test Ok first. Both "1" and "-1"
// mean true.
bool dynTextToBool(const QString &Text, bool &Ok)
{
    const QString text = Text.trimmed();
    Ok = true;
    if (is(text, "true") || text == u"1" || text == u"-1")
        return true;
    if (is(text, "false") || text == u"0")
        return false;
    Ok = false;
    return false;
}

// --- TDynamicControl ---------------------------------------------------------------------------------------------

TDynamicControl::TDynamicControl(QWidget *Control, const QString &Name, QWidget *DynForm)
    : FControlLink(Control)
    , FControlName(Name)
    , FDynForm(DynForm)
{
    // The focus routines move only to controls of named parents.
    if (FControlLink && FControlLink->objectName().isEmpty())
        FControlLink->setObjectName(QString(Name).replace(u'.', u'_'));
}

// The wrapper owns its widget and the linked label. The signal connections made here use the
// widget as their context, so deleting it also ends the lambdas that hold this.
TDynamicControl::~TDynamicControl()
{
    delete FLabelLink.data();
    delete FControlLink.data();
}

// isHidden asks for the widget's own state and not for that of its parents: a control on a form
// that is not shown yet can still count as visible.
bool TDynamicControl::Visible() const
{
    return FControlLink && !FControlLink->isHidden();
}

// The linked label follows its control, so that no caption is left standing beside a hidden field.
void TDynamicControl::setVisible(bool Value)
{
    if (FControlLink)
        FControlLink->setHidden(!Value);
    if (FLabelLink)
        FLabelLink->setHidden(!Value);
}

QString TDynamicControl::Hint() const
{
    return FControlLink ? FControlLink->toolTip() : QString();
}

void TDynamicControl::setHint(const QString &Value)
{
    if (FControlLink)
        FControlLink->setToolTip(Value);
}

void TDynamicControl::setGeometry(int Left, int Top, int Width, int Height)
{
    if (FControlLink)
        FControlLink->setGeometry(Left, Top, Width, Height);
}

// isEnabled takes the parents into account: inside a disabled group box the result is false even
// if the control itself was never disabled.
bool TDynamicControl::GetEnabled() const
{
    return FControlLink && FControlLink->isEnabled();
}

void TDynamicControl::SetEnabled(bool Value)
{
    if (FControlLink)
        FControlLink->setEnabled(Value);
}

// Fallback for the names a subclass does not handle itself. A value that cannot be read is logged
// and leaves the control as it was; an unknown name is passed over silently.
void TDynamicControl::setProperty(const QString &propname, const QVariant &value)
{
    if (!FControlLink)
        return;
    if (is(propname, "visible") || is(propname, "enabled")) {
        // A real bool is taken directly; anything else is read as text, and dynTextToBool then
        // sets ok anew.
        bool ok = value.typeId() == QMetaType::Bool;
        const bool state = ok ? value.toBool() : dynTextToBool(value.toString(), ok);
        if (!ok)
            ShowPropValueInvalid(propname, value);
        else if (is(propname, "visible"))
            setVisible(state);
        else
            SetEnabled(state);
    } else if (is(propname, "hint")) {
        setHint(value.toString());
    } else if (is(propname, "top") || is(propname, "left") || is(propname, "height") || is(propname, "width")) {
        bool ok = false;
        const int number = toInt(value, ok);
        if (!ok) {
            ShowPropValueInvalid(propname, value);
            return;
        }
        // moveTop and moveLeft shift the whole rectangle, whereas setTop would move only the upper
        // edge and change the height. Top 50 on a control at 10 with height 20 gives top 50 and
        // still height 20.
        QRect r = FControlLink->geometry();
        if (is(propname, "top"))
            r.moveTop(number);
        else if (is(propname, "left"))
            r.moveLeft(number);
        else if (is(propname, "height"))
            r.setHeight(number);
        else
            r.setWidth(number);
        FControlLink->setGeometry(r);
    } else if (is(propname, "label") || is(propname, "caption")) {
        // setCaption returns true when the widget shows the text itself. Only otherwise does the
        // text go to the linked label.
        if (!setCaption(value.toString()) && FLabelLink)
            FLabelLink->setText(value.toString());
    }
}

// An invalid variant means that the property is unknown or the widget is gone. getPropertyValue
// relies on this to tell a reference to a control from plain text. Positions are relative to the
// parent widget.
QVariant TDynamicControl::getProperty(const QString &propname) const
{
    if (!FControlLink)
        return QVariant();
    if (is(propname, "visible"))
        return Visible();
    if (is(propname, "enabled"))
        return GetEnabled();
    if (is(propname, "hint"))
        return Hint();
    if (is(propname, "top"))
        return FControlLink->y();
    if (is(propname, "left"))
        return FControlLink->x();
    if (is(propname, "height"))
        return FControlLink->height();
    if (is(propname, "width"))
        return FControlLink->width();
    if (is(propname, "label") || is(propname, "caption")) {
        // Same order as in setProperty: the widget's own caption comes before the text of the
        // linked label.
        const QVariant own = caption();
        if (own.isValid())
            return own;
        return FLabelLink ? QVariant(FLabelLink->text()) : QVariant();
    }
    return QVariant();
}

// Only writes to the log; the caller goes on and the property keeps its former value.
void TDynamicControl::ShowPropValueInvalid(const QString &propname, const QVariant &value) const
{
    WriteLogLine(QStringLiteral("DynamicControl (%1): Wert '%2' fuer Property '%3' ist ungueltig")
                     .arg(FControlName, value.toString(), propname),
        QStringLiteral("DYN_CONTROL"));
}

// The modifier is stored here and so runs when this control changes. Its condition, its "values"
// and its search for the target, however, use ParentControl, or this control when none is given.
bool TDynamicControl::addPropertyModifier(const QString &cmdstring, QWidget *dynform, TovkCustomConnection *connection,
    TDynamicControl *ParentControl, const QString &testcondition)
{
    auto modifier = std::make_unique<TPropertyModifier>(cmdstring, ParentControl ? ParentControl : this);
    modifier->DynamicForm = dynform;
    modifier->Connection = connection;
    modifier->TestCondition = testcondition;
    FPropertyModifiers.push_back(std::move(modifier));
    return true;
}

void TDynamicControl::executePropertyModifiers()
{
    if (!PropertyModifiersEnabled)
        return;
    // Runs in the order of adding, so a later modifier sees what an earlier one wrote. A write can
    // fire the target's own signal and with it the target's modifiers, before the next one here
    // has its turn. No modifier may be added to this control meanwhile, as that could invalidate
    // the loop.
    for (const auto &modifier : FPropertyModifiers)
        modifier->modifyProperty();
}

void TDynamicControl::callHandler()
{
    if (CustomEventHandler)
        CustomEventHandler(this);
}

// Where the widgets' signals come together. The two flags let a subclass report a change to the
// handler without running the modifiers, as TDynamicEdit does for a cleared field. With
// ListenToEvents off, neither runs.
void TDynamicControl::changed(bool Handler, bool Modifiers)
{
    if (!ListenToEvents)
        return;
    runGuarded(FControlLink, QStringLiteral("TDynamicControl.Change (") + FControlName + u')', [&] {
        // The handler comes first, so the modifiers already work with whatever it has altered.
        if (Handler)
            callHandler();
        if (Modifiers)
            executePropertyModifiers();
    });
}

// --- TDynamicControlList -----------------------------------------------------------------------------------------

int TDynamicControlList::addDynamicControl(TDynamicControl *control)
{
    if (!control)
        return -1;
    // From here on the list owns the control and deletes it. The back link is what lets the
    // control's modifiers find its neighbours. The returned index holds only until an earlier
    // control is removed.
    FItems.emplace_back(control);
    control->FOwnerList = this;
    return int(FItems.size()) - 1;
}

// Deletes from the last control to the first, so that a control goes before a container that was
// added ahead of it.
void TDynamicControlList::clear()
{
    while (!FItems.empty())
        FItems.pop_back();
}

// Also deletes the control, so the caller's pointer is dangling afterwards. A control that is not
// in the list changes nothing.
void TDynamicControlList::removeDynamicControl(TDynamicControl *control)
{
    std::erase_if(FItems, [control](const auto &item) { return item.get() == control; });
}

// Returns the first match in the order of adding. With ignoregroupname only the part after the
// first point is compared, so "Kopf.Datum" is found as "Datum", and of two groups with such a
// control the one added earlier wins. A name without a point has no such part and is not found
// that way.
TDynamicControl *TDynamicControlList::getControlbyName(const QString &controlname, bool ignoregroupname) const
{
    for (const auto &item : FItems) {
        const QString name = ignoregroupname ? item->ControlName().section(u'.', 1, 1) : item->ControlName();
        if (name.compare(controlname, Qt::CaseInsensitive) == 0)
            return item.get();
    }
    return nullptr;
}

// Compares with the wrapped widget itself; an edit inside a frame does not lead to the frame's
// control.
TDynamicControl *TDynamicControlList::getControlbyRef(const QWidget *control) const
{
    for (const auto &item : FItems)
        if (item->ControlLink() == control)
            return item.get();
    return nullptr;
}

// --- Containers and texts ----------------------------------------------------------------------------------------

TDynamicTabSheet::TDynamicTabSheet(
    TovkPageControl *PageControl, const QString &Name, const QString &Caption, QWidget *DynForm)
    : TDynamicControl(new QWidget, Name, DynForm)
    , FPageControl(PageControl)
{
    // The page was created without a parent and gets its place in the form only here.
    PageControl->addTab(FControlLink, Caption);
}

bool TDynamicTabSheet::setCaption(const QString &Text)
{
    // The index is looked up anew for each call, because inserting or removing tabs shifts it.
    if (FPageControl)
        FPageControl->setTabText(FPageControl->indexOf(FControlLink), Text);
    return true;
}

QVariant TDynamicTabSheet::caption() const
{
    // Without a page control this is an empty but valid text, so getProperty does not turn to the
    // linked label.
    return FPageControl ? FPageControl->tabText(FPageControl->indexOf(FControlLink)) : QString();
}

TDynamicGroupBox::TDynamicGroupBox(QWidget *Parent, const QString &Name, const QString &Caption, QWidget *DynForm)
    : TDynamicControl(new QGroupBox(Caption, Parent), Name, DynForm)
{
}

bool TDynamicGroupBox::setCaption(const QString &Text)
{
    // The cast holds because the constructor made the widget as a QGroupBox. It needs a living
    // widget; the base class's setProperty has tested that before it gets here. The other
    // subclasses follow the same pattern.
    static_cast<QGroupBox *>(FControlLink.data())->setTitle(Text);
    return true;
}

QVariant TDynamicGroupBox::caption() const
{
    return static_cast<QGroupBox *>(FControlLink.data())->title();
}

TDynamicPanel::TDynamicPanel(QWidget *Parent, const QString &Name, const QString &Text, QWidget *DynForm)
    : TDynamicControl(new QLineEdit(Text, Parent), Name, DynForm)
{
    // A read-only line edit without frame serves as the text field; NoFocus keeps it out of the
    // tab order.
    auto *box = static_cast<QLineEdit *>(FControlLink.data());
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::NoFocus);
}

// An empty or unknown colour name leaves the present colour as it is, for font and background
// separately.
void TDynamicPanel::setColors(const QString &FontColor, const QString &BackColor)
{
    TColor color = 0;
    if (!FontColor.trimmed().isEmpty() && identToColor(FontColor, color))
        setControlFontColor(FControlLink, color);
    if (!BackColor.trimmed().isEmpty() && identToColor(BackColor, color))
        setControlColor(FControlLink, color);
}

// Sets all four styles from the text, so a style that is not named is switched off.
// "[fsBold,fsUnderline]" gives bold and underlined and takes away italic and strikeout; an empty
// text clears all four.
void TDynamicPanel::setFontStyles(const QString &Styles)
{
    QFont font = FControlLink->font();
    const QString styles = Styles.toLower();
    font.setBold(styles.contains(QLatin1String("fsbold")));
    font.setItalic(styles.contains(QLatin1String("fsitalic")));
    font.setUnderline(styles.contains(QLatin1String("fsunderline")));
    font.setStrikeOut(styles.contains(QLatin1String("fsstrikeout")));
    FControlLink->setFont(font);
}

bool TDynamicPanel::setCaption(const QString &Text)
{
    static_cast<QLineEdit *>(FControlLink.data())->setText(Text);
    return true;
}

QVariant TDynamicPanel::caption() const
{
    return static_cast<QLineEdit *>(FControlLink.data())->text();
}

TDynamicLabel::TDynamicLabel(QWidget *Parent, const QString &Name, const QString &Text, QWidget *DynForm)
    : TDynamicControl(new TovkLabel(Parent), Name, DynForm)
{
    auto *label = static_cast<TovkLabel *>(FControlLink.data());
    label->setText(Text);
    label->setTransparent(true);
}

bool TDynamicLabel::isEmpty() const
{
    return static_cast<TovkLabel *>(FControlLink.data())->text().isEmpty();
}

bool TDynamicLabel::setCaption(const QString &Text)
{
    static_cast<TovkLabel *>(FControlLink.data())->setText(Text);
    return true;
}

QVariant TDynamicLabel::caption() const
{
    return static_cast<TovkLabel *>(FControlLink.data())->text();
}

// --- Radio button and check box ----------------------------------------------------------------------------------

TDynamicRadioButton::TDynamicRadioButton(
    QWidget *Parent, const QString &Name, const QString &Text, int RadioBtnNo, QWidget *DynForm)
    : TDynamicControl(new TovkRadioButton(Parent), Name, DynForm)
    , FRadioBtnNo(RadioBtnNo)
{
    auto *radio = static_cast<TovkRadioButton *>(FControlLink.data());
    radio->setText(Text);
    // A change by program counts as the user's: the handler sees every selection.
    QObject::connect(radio, &QRadioButton::toggled, radio, [this](bool on) {
        // The button that loses the selection is toggled too. Skipping it lets a change within a
        // group run the handler once, for the button newly chosen.
        if (on)
            changed(true, true);
    });
}

bool TDynamicRadioButton::Checked() const
{
    return static_cast<QRadioButton *>(FControlLink.data())->isChecked();
}

// Clearing runs neither handler nor modifiers, since the connection above reacts only to a button
// going on.
void TDynamicRadioButton::setChecked(bool Value)
{
    auto *radio = static_cast<QRadioButton *>(FControlLink.data());
    // Qt keeps an auto-exclusive button checked; cleared by program it must be cleared all the same.
    const bool exclusive = radio->autoExclusive();
    if (!Value)
        radio->setAutoExclusive(false);
    radio->setChecked(Value);
    // Puts back the remembered setting and not simply true, so that a button that was not
    // exclusive stays that way.
    radio->setAutoExclusive(exclusive);
}

// For "value" only the sign counts, not the button's own number: 0 or more selects the button,
// while a negative number, a bool or a text that is no integer clears it.
void TDynamicRadioButton::setProperty(const QString &propname, const QVariant &value)
{
    if (!is(propname, "value")) {
        TDynamicControl::setProperty(propname, value);
        return;
    }
    bool ok = false;
    int number = toInt(value, ok);
    if (!ok)
        number = -1;
    setChecked(number >= 0);
}

// A selected button reports its own number, an unselected one -2. Since -2 is negative, writing it
// to another radio button clears that one.
QVariant TDynamicRadioButton::getProperty(const QString &propname) const
{
    if (is(propname, "value"))
        return Checked() ? FRadioBtnNo : -2;
    return TDynamicControl::getProperty(propname);
}

bool TDynamicRadioButton::setCaption(const QString &Text)
{
    static_cast<QRadioButton *>(FControlLink.data())->setText(Text);
    return true;
}

QVariant TDynamicRadioButton::caption() const
{
    return static_cast<QRadioButton *>(FControlLink.data())->text();
}

TDynamicCheckBox::TDynamicCheckBox(
    QWidget *Parent, const QString &Name, const QString &Text, bool AllowGrayed, QWidget *DynForm)
    : TDynamicControl(new TovkCheckEdit(Parent), Name, DynForm)
{
    auto *box = static_cast<TovkCheckEdit *>(FControlLink.data());
    box->setText(Text);
    box->setTransparent(true);
    box->setTristate(AllowGrayed);
    // Grey stands for no choice made yet, which is what isEmpty reports.
    if (AllowGrayed)
        box->setCheckState(Qt::PartiallyChecked);
    // Connected last, so that setting the initial state does not run the handler.
    QObject::connect(box, &QCheckBox::stateChanged, box, [this] { changed(true, true); });
}

// An unchecked box counts as filled: no is an answer, only grey is none.
bool TDynamicCheckBox::isEmpty() const
{
    return static_cast<QCheckBox *>(FControlLink.data())->checkState() == Qt::PartiallyChecked;
}

// A bool variant is taken directly. Otherwise 1 or more checks the box, 0 clears it and a negative
// number makes it grey; a text that is no integer counts as 0.
void TDynamicCheckBox::setProperty(const QString &propname, const QVariant &value)
{
    if (!is(propname, "value")) {
        TDynamicControl::setProperty(propname, value);
        return;
    }
    auto *box = static_cast<QCheckBox *>(FControlLink.data());
    if (value.typeId() == QMetaType::Bool) {
        box->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
        return;
    }
    bool ok = false;
    int number = toInt(value, ok);
    if (!ok)
        number = 0;
    // Qt turns a box tristate as soon as it is set to partially checked, so a negative number lets
    // the user reach grey from then on, even if the box was built without it.
    box->setCheckState(number >= 1 ? Qt::Checked : number < 0 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// 1, 0 and -1 are the numbers that setProperty turns back into the same three states.
QVariant TDynamicCheckBox::getProperty(const QString &propname) const
{
    if (!is(propname, "value"))
        return TDynamicControl::getProperty(propname);
    switch (static_cast<QCheckBox *>(FControlLink.data())->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return -1;
    default:
        return 0;
    }
}

bool TDynamicCheckBox::setCaption(const QString &Text)
{
    static_cast<QCheckBox *>(FControlLink.data())->setText(Text);
    return true;
}

QVariant TDynamicCheckBox::caption() const
{
    return static_cast<QCheckBox *>(FControlLink.data())->text();
}

// --- Edits -------------------------------------------------------------------------------------------------------

TDynamicEdit::TDynamicEdit(QWidget *Parent, const QString &Name, const QString &PasswordChar, QWidget *DynForm)
    : TDynamicControl(new TovkEdit(Parent), Name, DynForm)
{
    auto *edit = static_cast<TovkEdit *>(FControlLink.data());
    // Any non-empty PasswordChar switches to Qt's password display; the character itself is not
    // used.
    if (!PasswordChar.isEmpty())
        edit->setEchoMode(QLineEdit::Password);
    // The handler hears of each change, the modifiers only while there is text: clearing the field
    // runs the handler alone.
    QObject::connect(
        edit, &QLineEdit::textChanged, edit, [this](const QString &text) { changed(true, !text.isEmpty()); });
}

bool TDynamicEdit::isPassword() const
{
    return static_cast<QLineEdit *>(FControlLink.data())->echoMode() == QLineEdit::Password;
}

bool TDynamicEdit::isEmpty() const
{
    return static_cast<QLineEdit *>(FControlLink.data())->text().isEmpty();
}

void TDynamicEdit::setProperty(const QString &propname, const QVariant &value)
{
    if (is(propname, "value"))
        static_cast<QLineEdit *>(FControlLink.data())->setText(value.toString());
    else
        TDynamicControl::setProperty(propname, value);
}

QVariant TDynamicEdit::getProperty(const QString &propname) const
{
    if (is(propname, "value"))
        return static_cast<QLineEdit *>(FControlLink.data())->text();
    return TDynamicControl::getProperty(propname);
}

// A mask without a semicolon gets the default tail, so "99.99" becomes "99.99;1;."; one that
// already has a semicolon keeps its own. Only then are the global placeholders expanded.
QString TDynamicMaskEdit::completeMask(const QString &EditMask)
{
    QString mask = EditMask.contains(u';') ? EditMask : EditMask + QStringLiteral(";1;.");
    return strReplaceGloVar(mask, false, nullptr, false, true, false, false);
}

TDynamicMaskEdit::TDynamicMaskEdit(QWidget *Parent, const QString &Name, const QString &EditMask,
    const QString &EditMaskMatchD, TovkCustomConnection *Connection, QWidget *DynForm)
    : TDynamicControl(new TovkMaskEdit(Parent), Name, DynForm)
{
    auto *edit = static_cast<TovkMaskEdit *>(FControlLink.data());
    edit->setFont(QFont(QStringLiteral("Courier New"), 9));
    // EditMaskMatchD takes precedence: if given, the mask is looked up through the connection,
    // with EditMask passed along. Otherwise EditMask is used directly.
    edit->setEditMask(
        completeMask(EditMaskMatchD.isEmpty() ? EditMask : lookupByText(Connection, EditMaskMatchD, EditMask)));
    // Unlike in TDynamicEdit, the modifiers also run when the field is cleared.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { changed(true, true); });
}

bool TDynamicMaskEdit::isEmpty() const
{
    // An untouched field shows the mask's blanks: it is empty all the same.
    const auto *edit = static_cast<TovkMaskEdit *>(FControlLink.data());
    return edit->showsEmptyValue() || edit->EditValue().trimmed().isEmpty();
}

// Asks the edit control's own state instead of QWidget::isEnabled, matching SetEnabled, which goes
// through enable(). The spin edit does the same; the two frames use their DynFrameEnabled in this
// way.
bool TDynamicMaskEdit::GetEnabled() const
{
    return static_cast<TovkMaskEdit *>(FControlLink.data())->EditControl()->CtrlEnabled();
}

void TDynamicMaskEdit::SetEnabled(bool Value)
{
    static_cast<TovkMaskEdit *>(FControlLink.data())->enable(Value, false);
}

void TDynamicMaskEdit::setProperty(const QString &propname, const QVariant &value)
{
    if (is(propname, "value"))
        static_cast<TovkMaskEdit *>(FControlLink.data())->setEditValue(value.toString());
    else
        TDynamicControl::setProperty(propname, value);
}

QVariant TDynamicMaskEdit::getProperty(const QString &propname) const
{
    if (is(propname, "value"))
        return static_cast<TovkMaskEdit *>(FControlLink.data())->EditValue();
    return TDynamicControl::getProperty(propname);
}

TDynamicSpinEdit::TDynamicSpinEdit(QWidget *Parent, const QString &Name, QWidget *DynForm)
    : TDynamicControl(new TovkSpinEdit(Parent), Name, DynForm)
{
    auto *spin = static_cast<TovkSpinEdit *>(FControlLink.data());
    spin->Properties().ValueType = vtFloat;
    spin->Properties().AllowNull = true;
    // The field starts as null and not as 0, so isEmpty can tell an untouched field from an
    // entered zero. The connection follows afterwards, so this does not run the handler.
    spin->setValue(QVariant());
    QObject::connect(spin, &TovkSpinEdit::valueChanged, spin, [this] { changed(true, true); });
}

bool TDynamicSpinEdit::isEmpty() const
{
    return static_cast<TovkSpinEdit *>(FControlLink.data())->Value().isNull();
}

bool TDynamicSpinEdit::GetEnabled() const
{
    return static_cast<TovkSpinEdit *>(FControlLink.data())->EditControl()->CtrlEnabled();
}

void TDynamicSpinEdit::SetEnabled(bool Value)
{
    static_cast<TovkSpinEdit *>(FControlLink.data())->enable(Value, false);
}

double TDynamicSpinEdit::MinValue() const
{
    return static_cast<TovkSpinEdit *>(FControlLink.data())->Properties().MinValue;
}

void TDynamicSpinEdit::setMinValue(double Value)
{
    static_cast<TovkSpinEdit *>(FControlLink.data())->Properties().MinValue = Value;
}

double TDynamicSpinEdit::MaxValue() const
{
    return static_cast<TovkSpinEdit *>(FControlLink.data())->Properties().MaxValue;
}

void TDynamicSpinEdit::setMaxValue(double Value)
{
    static_cast<TovkSpinEdit *>(FControlLink.data())->Properties().MaxValue = Value;
}

void TDynamicSpinEdit::setProperty(const QString &propname, const QVariant &value)
{
    auto *spin = static_cast<TovkSpinEdit *>(FControlLink.data());
    double number = 0;
    if (is(propname, "value")) {
        // A point or a comma is accepted as decimal sign. An empty text sets the field to null,
        // while an unreadable one is logged and the old value stays.
        const QString text = pointToComma(value).trimmed();
        if (text.isEmpty())
            spin->setValue(QVariant());
        else if (germanTextToDouble(text, number))
            spin->setValue(number);
        else
            ShowPropValueInvalid(propname, value);
    } else if (is(propname, "minvalue") || is(propname, "maxvalue")) {
        // Here an empty text has no special meaning as it has for "value"; it goes to the number
        // conversion like any other text.
        if (!germanTextToDouble(pointToComma(value).trimmed(), number))
            ShowPropValueInvalid(propname, value);
        else if (is(propname, "minvalue"))
            setMinValue(number);
        else
            setMaxValue(number);
    } else {
        TDynamicControl::setProperty(propname, value);
    }
}

QVariant TDynamicSpinEdit::getProperty(const QString &propname) const
{
    auto *spin = static_cast<TovkSpinEdit *>(FControlLink.data());
    // Read out with a decimal point, the form in which setProperty takes it back: "2,5" on screen
    // is reported as "2.5".
    if (is(propname, "value"))
        return commaToPoint(spin->Properties().textOf(spin->Value()));
    if (is(propname, "minvalue"))
        return MinValue();
    if (is(propname, "maxvalue"))
        return MaxValue();
    return TDynamicControl::getProperty(propname);
}

// --- Frames ------------------------------------------------------------------------------------------------------

TDynamicDateEditFrame::TDynamicDateEditFrame(
    QWidget *Parent, const QString &Name, const QString &Caption, bool SingleDateMode, QWidget *DynForm)
    : TDynamicControl(new TfDateeditFrame(Parent), Name, DynForm)
{
    TfDateeditFrame *f = frame();
    // Replaces the name given by the base constructor. Only the part after the last point is used,
    // so "Kopf.Datum" gives "dateeditframeDatum".
    f->setObjectName(QStringLiteral("dateeditframe") + Name.section(u'.', -1));
    f->setOvkCaptionLabel(Caption);
    f->setSingleDateEditMode(SingleDateMode);
    f->setFocusPolicy(Qt::NoFocus);
    QObject::connect(f, &TfDateeditFrame::dateChanged, f, [this] {
        const TfDateeditFrame *f = frame();
        // The modifiers run only while at least one date is set, and in single date mode only the
        // start counts. Removing the last date runs the handler alone.
        changed(true, f->ovkZRVon() > 0 || (!f->SingleDateEditMode() && f->ovkZRBis() > 0));
    });
}

TfDateeditFrame *TDynamicDateEditFrame::frame() const
{
    return static_cast<TfDateeditFrame *>(FControlLink.data());
}

// In single date mode a stored end date is ignored; otherwise both dates must be missing.
bool TDynamicDateEditFrame::isEmpty() const
{
    const TfDateeditFrame *f = frame();
    return f->SingleDateEditMode() ? f->ovkZRVon() == 0 : f->ovkZRVon() == 0 && f->ovkZRBis() == 0;
}

bool TDynamicDateEditFrame::GetEnabled() const
{
    return frame()->DynFrameEnabled();
}

void TDynamicDateEditFrame::SetEnabled(bool Value)
{
    frame()->setDynFrameEnabled(Value);
}

// "value" takes both dates in one text, "from;to". A missing or invalid part leaves that date
// untouched, so an empty text clears nothing. "datefrom" and "dateto" write the result in any
// case, so there an invalid or empty value sets 0.
void TDynamicDateEditFrame::setProperty(const QString &propname, const QVariant &value)
{
    TfDateeditFrame *f = frame();
    if (is(propname, "value")) {
        const QString text = value.toString();
        if (const TDateTime from = validDateOf(text.section(u';', 0, 0)); from > 0)
            f->setOvkZRVon(from);
        if (const TDateTime to = validDateOf(text.section(u';', 1, 1)); to > 0)
            f->setOvkZRBis(to);
    } else if (is(propname, "datefrom")) {
        f->setOvkZRVon(validDateOf(value));
    } else if (is(propname, "dateto")) {
        f->setOvkZRBis(validDateOf(value));
    } else {
        TDynamicControl::setProperty(propname, value);
    }
}

QVariant TDynamicDateEditFrame::getProperty(const QString &propname) const
{
    const TfDateeditFrame *f = frame();
    // The semicolon is always there: a start alone gives "from;", and no date at all gives ";" and
    // not an empty text. Conditions on this value have to allow for that.
    if (is(propname, "value"))
        return QString(dateText(f->ovkZRVon()) + u';' + dateText(f->ovkZRBis()));
    if (is(propname, "datefrom"))
        return dateText(f->ovkZRVon());
    if (is(propname, "dateto"))
        return dateText(f->ovkZRBis());
    return TDynamicControl::getProperty(propname);
}

namespace {

// Indexed by TCompareOperatorType both when reading and when writing, so the signs must keep the
// order of that enum, and a new operator needs its sign at the same place.
const char *const OperatorSigns[] = { "", "=", ">", ">=", "<", "<=", "<>" };

} // namespace

TDynamicCompareEditFrame::TDynamicCompareEditFrame(
    QWidget *Parent, const QString &Name, const QString &Caption, QWidget *DynForm)
    : TDynamicControl(new TfCompareeditFrame(Parent), Name, DynForm)
{
    TfCompareeditFrame *f = frame();
    f->setObjectName(QStringLiteral("compareeditframe") + Name.section(u'.', -1));
    f->setOvkCaptionLabel(Caption);
    f->setFocusPolicy(Qt::NoFocus);
    // Choosing an operator runs handler and modifiers, a change of the value only the handler.
    QObject::connect(f, &TfCompareeditFrame::operatorChanged, f, [this] { changed(true, true); });
    QObject::connect(f, &TfCompareeditFrame::valueChanged, f, [this] { changed(true, false); });
}

TfCompareeditFrame *TDynamicCompareEditFrame::frame() const
{
    return static_cast<TfCompareeditFrame *>(FControlLink.data());
}

// Only the value counts; an operator chosen without a value still leaves the control empty.
bool TDynamicCompareEditFrame::isEmpty() const
{
    return frame()->Value().trimmed().isEmpty();
}

bool TDynamicCompareEditFrame::GetEnabled() const
{
    return frame()->DynFrameEnabled();
}

void TDynamicCompareEditFrame::SetEnabled(bool Value)
{
    frame()->setDynFrameEnabled(Value);
}

double TDynamicCompareEditFrame::MinValue() const
{
    return frame()->edValue->Properties().MinValue;
}

void TDynamicCompareEditFrame::setMinValue(double Value)
{
    frame()->edValue->Properties().MinValue = Value;
}

double TDynamicCompareEditFrame::MaxValue() const
{
    return frame()->edValue->Properties().MaxValue;
}

void TDynamicCompareEditFrame::setMaxValue(double Value)
{
    frame()->edValue->Properties().MaxValue = Value;
}

void TDynamicCompareEditFrame::setProperty(const QString &propname, const QVariant &value)
{
    TfCompareeditFrame *f = frame();
    if (is(propname, "value")) {
        // Passed on as text without a number test here, unlike in the spin edit.
        f->setValue(pointToComma(value));
    } else if (is(propname, "compareoperator")) {
        const QString sign = value.toString().trimmed();
        // Stays in force when no sign matches, so an empty or unknown text removes the operator
        // without a log entry.
        TCompareOperatorType type = cotNoOperator;
        for (int i = cotEqual; i <= cotNotequal; ++i)
            if (sign == QLatin1String(OperatorSigns[i]))
                type = TCompareOperatorType(i);
        f->setOperatorType(type);
    } else if (is(propname, "minvalue") || is(propname, "maxvalue")) {
        double number = 0;
        if (!germanTextToDouble(pointToComma(value).trimmed(), number))
            ShowPropValueInvalid(propname, value);
        else if (is(propname, "minvalue"))
            setMinValue(number);
        else
            setMaxValue(number);
    } else {
        TDynamicControl::setProperty(propname, value);
    }
}

QVariant TDynamicCompareEditFrame::getProperty(const QString &propname) const
{
    const TfCompareeditFrame *f = frame();
    if (is(propname, "value"))
        return commaToPoint(f->Value());
    // Gives the sign itself, such as ">=", which setProperty accepts again.
    if (is(propname, "compareoperator"))
        return QString::fromLatin1(OperatorSigns[f->OperatorType()]);
    if (is(propname, "minvalue"))
        return MinValue();
    if (is(propname, "maxvalue"))
        return MaxValue();
    return TDynamicControl::getProperty(propname);
}

// --- TPropertyModifier -------------------------------------------------------------------------------------------

namespace {

// Splits at the points and trims each part: "Kopf . Datum . value" gives "Kopf", "Datum" and
// "value". An empty text still gives one empty item, so last() may be called on the result.
QStringList pathItems(const QString &path)
{
    QStringList items = path.split(u'.');
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

// The definition's own text with the global placeholders expanded; unknown placeholders stay.
QString expandGlobals(const QString &text)
{
    QString expanded = text;
    return strReplaceGloVar(expanded, false, nullptr, false, true, false, false);
}

} // namespace

TPropertyModifier::TPropertyModifier(const QString &commandstring, TDynamicControl *parentcontrol)
    : CommandString(commandstring)
    , ParentControl(parentcontrol)
{
}

// The last item of the path is the property and the one before it the control. "Kopf.Datum.value"
// looks for exactly "Kopf.Datum"; "Datum.value" takes the first control of that name in any group.
// Other lengths, or a parent that belongs to no list, give null.
TDynamicControl *TPropertyModifier::findControl(const QStringList &path) const
{
    const TDynamicControlList *list = ParentControl ? ParentControl->ownerList() : nullptr;
    if (!list || path.size() < 2 || path.size() > 3)
        return nullptr;
    const QString &control = path.at(path.size() - 2);
    if (path.size() == 3)
        return list->getControlbyName(path.at(0) + u'.' + control, false);
    return list->getControlbyName(control, true);
}

// Tries to read the text as a reference to a control's property. An invalid result tells the
// caller to use the text itself: "3.5" splits into control "3" and property "5", no such control
// is found, and it stays a literal. A found value is handed on as text.
QVariant TPropertyModifier::getPropertyValue(const QString &path) const
{
    const QStringList items = pathItems(path);
    TDynamicControl *control = findControl(items);
    if (!control)
        return QVariant();
    const QVariant value = control->getProperty(items.last());
    // A control's value is taken as it stands: never expanded, so that typed placeholders stay text.
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

// Compares the parent control's "value", on the left, with the operand after the operator; text
// before the operator is not looked at. No condition means yes. A condition without an operator is
// treated as "=" with an empty operand and so holds only for an empty value.
bool TPropertyModifier::conditionHolds() const
{
    if (TestCondition.isEmpty())
        return true;
    QString op = QStringLiteral("=");
    // "!=" must be tried before "=", because it contains it: "!=3" would otherwise be taken as a
    // test for equality.
    for (const char *candidate : { "!=", ">", "<", "=" }) {
        if (TestCondition.contains(QLatin1String(candidate))) {
            op = QLatin1String(candidate);
            break;
        }
    }
    QString operand = TestCondition.contains(op) ? TestCondition.section(op, 1, 1) : QString();
    // The operand may name another control's property, whose present value is then used. A literal
    // operand keeps its blanks, and they count in the comparison.
    if (const QVariant resolved = getPropertyValue(operand); resolved.isValid())
        operand = resolved.toString();
    const QVariant own = ParentControl ? ParentControl->getProperty(QStringLiteral("value")) : QVariant();
    const QString source = own.isNull() ? QString() : own.toString();
    if (op == u"!=")
        return source.compare(operand, Qt::CaseInsensitive) != 0;
    // Both orderings compare texts character by character, not numbers: "10" is less than "9".
    // Case counts here, unlike for "=" and "!=".
    if (op == u">")
        return source > operand;
    if (op == u"<")
        return source < operand;
    return source.compare(operand, Qt::CaseInsensitive) == 0;
}

// Carries out one command of the form "target=value". The value is either a reference to another
// control's property, a single "::...::" that picks an item from the parent's values, or plain
// text. Nothing happens if the condition fails or the target is not found.
void TPropertyModifier::modifyProperty()
{
    if (!conditionHolds())
        return;
    const QString target = CommandString.section(u'=', 0, 0).trimmed();
    if (target.isEmpty())
        return;
    // Only the first "=" separates, so "Kopf.Text.value=a=b" writes "a=b". A command without "="
    // writes an empty text.
    QString value = CommandString.contains(u'=') ? CommandString.section(u'=', 1).trimmed() : QString();
    const QStringList targetPath = pathItems(target);
    TDynamicControl *control = findControl(targetPath);
    if (!control)
        return;
    if (const QVariant resolved = getPropertyValue(value); resolved.isValid()) {
        // Another control's value, as typed or chosen: taken literally.
        control->setProperty(targetPath.last(), resolved.toString());
        // Called even if the write changed nothing and the widget therefore sent no signal. If it
        // did send one, the handler may run twice.
        control->callHandler();
        return;
    }
    value = expandGlobals(value);
    // Matches what expandGlobals has left standing. The name must not contain a colon; the
    // expression is built once and shared by all modifiers.
    static const QRegularExpression placeholder(QStringLiteral("::([^:]*)::"));
    QRegularExpressionMatchIterator found = placeholder.globalMatch(value);
    QStringList names;
    while (found.hasNext())
        names << found.next().captured(1);
    // With exactly one placeholder the chosen item replaces the whole value, including any text
    // around it. With none, or with several, the text is written as it stands.
    if (names.size() == 1) {
        // "::val2::": the second item of the source's values.
        QString name = names.first();
        // Drops a leading control name: "Datum.val2" becomes "val2".
        if (name.contains(u'.'))
            name = name.section(u'.', 1);
        bool ok = false;
        // Skips the three letters and reads up to three digits: "val2" gives 2, "val12" gives 12.
        // A name without a number counts as 0 and yields an empty text below.
        int number = name.mid(3, 3).toInt(&ok);
        if (!ok)
            number = 0;
        const QString values
            = ParentControl ? ParentControl->getProperty(QStringLiteral("values")).toString() : QString();
        // Counting starts at 1 in the placeholder and at 0 in section: with values "a;b;c", number
        // 2 takes section 1, which is "b". A number past the end gives an empty text.
        control->setProperty(targetPath.last(), number >= 1 ? values.section(u';', number - 1, number - 1) : QString());
    } else {
        control->setProperty(targetPath.last(), value);
    }
    control->callHandler();
}
