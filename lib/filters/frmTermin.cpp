/*
 * Dialog for editing a point in time or a period, entered freely, relative to a base date, or as a
 * fixed calendar period. The free fields edVon, edBis and edVonZeit hold the result: the relative
 * and fixed inputs write their outcome there, and Zeitraum() reads it from there. In the other
 * direction, a changed free date is translated back into the relative and fixed inputs, except for
 * the mode that is active. Because these updates trigger each other's signals, a Changing object
 * marks programmatic changes. ShowEditDlg at the end fills the dialog, runs it and copies the
 * result back on OK.
 */
#include "lib/filters/frmTermin.h"

#include "lib/controls/EventGuard.h"
#include "lib/controls/IovkEditControl.h"
#include "lib/controls/ovkDateEdit.h"
#include "lib/controls/ovkTimeEdit.h"
#include "lib/filters/DateNavigator.h"
#include "lib/filters/DateeditFrame.h"
#include "lib/foundation/qzvDates.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qint64 MsPerDay = 86400000;

// ZeitraumLeer and values without a valid date become a null QDate, which the date fields take as
// "no date". dateTimeOf turns a null date back into ZeitraumLeer.
QDate dayOf(TDateTime value)
{
    return value == ZeitraumLeer || ValidDateOrZero(value) == 0 ? QDate() : qDateFromDateTime(value);
}

// An empty value counts as midnight, so the result is a valid time even when there is no date.
QTime timeOf(TDateTime value)
{
    if (value == ZeitraumLeer)
        return QTime(0, 0);
    return QTime::fromMSecsSinceStartOfDay(int(DateTimeParts::carriedDateTime(value).msOfDay));
}

TDateTime dateTimeOf(const QDate &date)
{
    return date.isValid() ? dateTimeFromQDate(date) : ZeitraumLeer;
}

void enableControl(QWidget *control, bool on)
{
    // The project's own edit controls are switched through their interface, plain Qt widgets
    // through setEnabled; the widget lists of the form mix both kinds.
    if (auto *edit = dynamic_cast<IovkEditControl *>(control))
        edit->enable(on, false);
    else
        control->setEnabled(on);
}

void enableAll(const QList<QWidget *> &controls, bool on)
{
    for (QWidget *control : controls)
        enableControl(control, on);
}

QRadioButton *radio(const char *caption, const QString &name, QWidget *parent)
{
    auto *button = new QRadioButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    return button;
}

QSpinBox *spin(int minimum, int maximum, int value, const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    // The range comes first because QSpinBox clamps a value to the range in force when it is set.
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel *label(const char *caption, QWidget *buddy)
{
    // The label is created in the buddy's parent, so the buddy must already have one.
    auto *text = new QLabel(QString::fromUtf8(caption), buddy->parentWidget());
    text->setBuddy(buddy);
    return text;
}

// Radio buttons with the same parent exclude one another unless they belong to different groups.
// The input box holds several independent choices side by side, such as mode, base and units, so
// they need a group each. Ids follow the order of the list, from 0.
QButtonGroup *group(QObject *parent, std::initializer_list<QRadioButton *> buttons)
{
    auto *result = new QButtonGroup(parent);
    int id = 0;
    for (QRadioButton *button : buttons)
        result->addButton(button, id++);
    return result;
}

const QString ObjectCaption = QStringLiteral("Aufrufendes Objekt");

// A number with its unit: the label, the spin edit and the radios "Tage" (chosen), "Wochen" and "Monate".
struct UnitRow {
    QLabel *label;
    QRadioButton *days;
    QRadioButton *weeks;
    QRadioButton *months;
};

// Builds one row in the parent of the given spin box. The prefix yields the object names: "rbIn"
// gives "rbInTage", "rbInWochen" and "rbInMonate".
UnitRow addUnitRow(
    QGridLayout *grid, int row, const char *caption, QSpinBox *box, const QString &prefix, QObject *owner)
{
    QWidget *parent = box->parentWidget();
    const UnitRow unit { label(caption, box), radio("Tage", prefix + QStringLiteral("Tage"), parent),
        radio("Wochen", prefix + QStringLiteral("Wochen"), parent),
        radio("Monate", prefix + QStringLiteral("Monate"), parent) };
    unit.days->setChecked(true);
    grid->addWidget(unit.label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(unit.days, row, 2);
    grid->addWidget(unit.weeks, row, 3);
    grid->addWidget(unit.months, row, 4);
    group(owner, { unit.days, unit.weeks, unit.months });
    return unit;
}

} // namespace

// Marks a stretch of programmatic changes for as long as the object lives, also when an exception
// ends it. It counts instead of setting a flag, because such stretches nest: applyFixedPeriod
// holds one while setDates opens another. Copying is forbidden since a copy would lower the
// counter a second time.
class TfrmTermin::Changing {
public:
    explicit Changing(TfrmTermin *form)
        : m_form(form)
    {
        ++m_form->FChanging;
    }
    ~Changing() { --m_form->FChanging; }
    Changing(const Changing &) = delete;
    Changing &operator=(const Changing &) = delete;

private:
    TfrmTermin *m_form;
};

// Runs a slot's work through runGuarded under a name such as "TfrmTermin.OK".
template <class Work> void TfrmTermin::guardedSlot(const char *Name, Work &&Handler)
{
    runGuarded(this, QStringLiteral("TfrmTermin.") + QLatin1String(Name), std::forward<Work>(Handler));
}

TfrmTermin::TfrmTermin(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTermin"));
    setWindowTitle(QStringLiteral("Termin bearbeiten/anlegen"));
    // The order matters: the menu is attached to a button that buildForm creates, and the handlers
    // are connected last so that the initial values set while building do not start calculations.
    buildForm();
    buildQuickMenu();
    connectHandlers();
    resize(491, 441);
}

// --- Form --------------------------------------------------------------------------------------------------------

void TfrmTermin::buildForm()
{
    auto *kind = new QGroupBox(this);
    rbZeitpunkt = radio("Zeitpunkt", "rbZeitpunkt", kind);
    rbZeitraum = radio("Zeitraum", "rbZeitraum", kind);
    rbZeitraum->setChecked(true);
    cbMitUhrzeit = new QCheckBox(QStringLiteral("Mit Uhrzeit(en)"), kind);
    cbMitUhrzeit->setObjectName(QStringLiteral("cbMitUhrzeit"));
    // The form starts with a period, which has no times; kindChanged enables the box for a point
    // in time.
    cbMitUhrzeit->setEnabled(false);
    auto *kindLayout = new QHBoxLayout(kind);
    kindLayout->addWidget(rbZeitpunkt);
    kindLayout->addWidget(rbZeitraum);
    kindLayout->addWidget(cbMitUhrzeit);
    kindLayout->addStretch();
    group(this, { rbZeitpunkt, rbZeitraum });

    auto *inputs = new QGroupBox(this);
    auto *grid = new QGridLayout(inputs);
    int row = 0;
    rbFrei = radio("Freie Eingabe", "rbFrei", inputs);
    rbFrei->setChecked(true);
    grid->addWidget(rbFrei, row++, 0, 1, 5);
    edVon = new TovkDateEdit(inputs);
    edVon->setObjectName(QStringLiteral("edVon"));
    edVonZeit = new TovkTimeEdit(inputs);
    edVonZeit->setObjectName(QStringLiteral("edVonZeit"));
    QLabel *lblVon = label("Datum.........", edVon);
    grid->addWidget(lblVon, row, 0);
    grid->addWidget(edVon, row, 1, 1, 2);
    grid->addWidget(edVonZeit, row++, 3, 1, 2);
    edBis = new TovkDateEdit(inputs);
    edBis->setObjectName(QStringLiteral("edBis"));
    QLabel *lblBis = label("Bis..............", edBis);
    grid->addWidget(lblBis, row, 0);
    grid->addWidget(edBis, row++, 1, 1, 2);

    rbRelativ = radio("Relative Angabe", "rbRelativ", inputs);
    grid->addWidget(rbRelativ, row++, 0, 1, 5);
    rbHeute = radio("Heute", "rbHeute", inputs);
    rbHeute->setChecked(true);
    rbObjekt = radio("Aufrufendes Objekt", "rbObjekt", inputs);
    edBezug = new TovkDateEdit(inputs);
    edBezug->setObjectName(QStringLiteral("edBezug"));
    // Stays hidden and outside the layout. It merely stores the base date that baseChanged sets
    // and calculateRelative reads.
    edBezug->hide();
    lblBezug = new QLabel(QStringLiteral("Bezugsdatum........."), inputs);
    grid->addWidget(lblBezug, row, 0);
    grid->addWidget(rbHeute, row, 1);
    grid->addWidget(rbObjekt, row++, 2, 1, 3);
    group(this, { rbHeute, rbObjekt });
    seIn = spin(-9999, 9999, 1, "seIn", inputs);
    const UnitRow in = addUnitRow(grid, row++, "Termin in.............", seIn, QStringLiteral("rbIn"), this);
    rbInTage = in.days;
    rbInWochen = in.weeks;
    rbInMonate = in.months;
    seDauer = spin(1, 9999, 1, "seDauer", inputs);
    const UnitRow dauer = addUnitRow(grid, row++, "Dauer.................", seDauer, QStringLiteral("rbDauer"), this);
    rbDauerTage = dauer.days;
    rbDauerWochen = dauer.weeks;
    rbDauerMonate = dauer.months;
    edRelZeit = new TovkTimeEdit(inputs);
    edRelZeit->setObjectName(QStringLiteral("edRelZeit"));
    QLabel *lblRelZeit = label("Uhrzeit.............", edRelZeit);
    grid->addWidget(lblRelZeit, row, 0);
    grid->addWidget(edRelZeit, row++, 1);

    rbFest = radio("Fester Zeitraum", "rbFest", inputs);
    grid->addWidget(rbFest, row++, 0, 1, 5);
    group(this, { rbFrei, rbRelativ, rbFest });
    seJahr = spin(1900, 2100, 1900, "seJahr", inputs);
    QLabel *lblJahr = label("Jahr............", seJahr);
    grid->addWidget(lblJahr, row, 0);
    grid->addWidget(seJahr, row++, 1);
    auto *panel = new QWidget(inputs);
    auto *panelGrid = new QGridLayout(panel);
    panelGrid->setContentsMargins(0, 0, 0, 0);
    rbGesamtesJahr = radio("Gesamtes Jahr", "rbGesamtesJahr", panel);
    panelGrid->addWidget(rbGesamtesJahr, 0, 0);
    for (int n = 0; n < 2; ++n) {
        // The temporary UTF-8 buffer lives until the end of this statement, which is enough
        // because radio() copies the caption into a QString.
        rbHalbjahr[n] = radio(QStringLiteral("%1. Halbjahr").arg(n + 1).toUtf8().constData(), "", panel);
        rbHalbjahr[n]->setObjectName(QStringLiteral("rbHalbjahr%1").arg(n + 1));
        panelGrid->addWidget(rbHalbjahr[n], 1, n);
    }
    for (int n = 0; n < 3; ++n) {
        rbTertial[n] = radio(QStringLiteral("%1. Tertial").arg(n + 1).toUtf8().constData(), "", panel);
        rbTertial[n]->setObjectName(QStringLiteral("rbTertial%1").arg(n + 1));
        panelGrid->addWidget(rbTertial[n], 2, n);
    }
    for (int n = 0; n < 4; ++n) {
        rbQuartal[n] = radio(QStringLiteral("%1. Quartal").arg(n + 1).toUtf8().constData(), "", panel);
        rbQuartal[n]->setObjectName(QStringLiteral("rbQuartal%1").arg(n + 1));
        panelGrid->addWidget(rbQuartal[n], 3, n);
    }
    rbMonat = radio("Monat...........", "rbMonat", panel);
    seMonat = spin(1, 12, 1, "seMonat", panel);
    panelGrid->addWidget(rbMonat, 4, 0);
    panelGrid->addWidget(seMonat, 4, 1);
    rbKW = radio("KW............", "rbKW", panel);
    seKW = spin(1, 52, 1, "seKW", panel);
    panelGrid->addWidget(rbKW, 5, 0);
    panelGrid->addWidget(seKW, 5, 1);
    grid->addWidget(panel, row++, 0, 1, 5);
    // Kept as a member, unlike the other groups, because its checked button tells applyFixedPeriod
    // which period to calculate.
    FFixedGroup = new QButtonGroup(this);
    FFixedGroup->addButton(rbGesamtesJahr);
    for (QRadioButton *button : rbHalbjahr)
        FFixedGroup->addButton(button);
    for (QRadioButton *button : rbTertial)
        FFixedGroup->addButton(button);
    for (QRadioButton *button : rbQuartal)
        FFixedGroup->addButton(button);
    FFixedGroup->addButton(rbMonat);
    FFixedGroup->addButton(rbKW);
    grid->setRowStretch(row, 1);

    navigator = new TovkDateNavigator(this);
    navigator->setObjectName(QStringLiteral("navigator"));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnVorauswahl = new QPushButton(QStringLiteral("Vorauswahl"), this);
    btnVorauswahl->setObjectName(QStringLiteral("btnVorauswahl"));

    auto *left = new QVBoxLayout;
    left->addWidget(kind);
    left->addWidget(inputs, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(navigator);
    right->addStretch();
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnVorauswahl);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(body, 1);
    main->addLayout(buttons);

    // The lists gather the widgets that applyEnabling switches together. A new input of a mode has
    // to be added to its list, or it stays usable while another mode is active.
    FFreeStart = { edVon, lblVon };
    FFreeEnd = { edBis, lblBis };
    FFreeTime = { edVonZeit };
    FRelIn = { seIn, rbInTage, rbInWochen, rbInMonate, in.label };
    FRelDauer = { seDauer, rbDauerTage, rbDauerWochen, rbDauerMonate, dauer.label };
    FRelTime = { edRelZeit, lblRelZeit };
    FFixed = { seJahr, lblJahr, rbGesamtesJahr, rbMonat, seMonat, rbKW, seKW };
    for (QRadioButton *button : rbHalbjahr)
        FFixed << button;
    for (QRadioButton *button : rbTertial)
        FFixed << button;
    for (QRadioButton *button : rbQuartal)
        FFixed << button;
}

void TfrmTermin::buildQuickMenu()
{
    mnuVorauswahl = new QMenu(this);
    const char *items[] = { "Akt. Jahr", "Akt. Monat", "Akt. Woche", nullptr, "Vorjahr", "Vormonat", "Vorwoche",
        nullptr, "Heute", "Gestern" };
    // Separators do not count, so the entries run from 0 ("Akt. Jahr") to 7 ("Gestern").
    // quickChoice relies on these numbers: inserting or moving an entry means adapting it too.
    int index = 0;
    for (const char *item : items) {
        if (!item) {
            mnuVorauswahl->addSeparator();
            continue;
        }
        const int choice = index++;
        mnuVorauswahl->addAction(
            QString::fromUtf8(item), this, [this, choice] { guardedSlot("Vorauswahl", [&] { quickChoice(choice); }); });
    }
    btnVorauswahl->setMenu(mnuVorauswahl);
}

void TfrmTermin::connectHandlers()
{
    connect(btnOK, &QPushButton::clicked, this, [this] {
        guardedSlot("OK", [&] {
            // A pending date is committed by leaving it.
            btnOK->setFocus();
            // If one of the two fields holds text that is no date, the dialog stays open.
            if (!focusDateThatIsNoDate({ edVon, edBis }))
                accept();
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Switching within a group toggles two buttons, one off and one on. Reacting to the one
    // switched on runs the handler once per choice.
    const auto onChecked = [this](QRadioButton *button, const char *name, void (TfrmTermin::*handler)()) {
        connect(button, &QRadioButton::toggled, this, [this, name, handler](bool on) {
            if (on)
                guardedSlot(name, [&] { (this->*handler)(); });
        });
    };
    onChecked(rbZeitpunkt, "Art", &TfrmTermin::kindChanged);
    onChecked(rbZeitraum, "Art", &TfrmTermin::kindChanged);
    onChecked(rbFrei, "FreieEingabe", &TfrmTermin::applyEnabling);
    onChecked(rbRelativ, "Relativ", &TfrmTermin::relativeChosen);
    onChecked(rbFest, "Fest", &TfrmTermin::fixedChosen);
    onChecked(rbHeute, "Bezug", &TfrmTermin::baseChanged);
    onChecked(rbObjekt, "Bezug", &TfrmTermin::baseChanged);
    for (QRadioButton *unit : { rbInTage, rbInWochen, rbInMonate, rbDauerTage, rbDauerWochen, rbDauerMonate })
        onChecked(unit, "Einheit", &TfrmTermin::calculateRelative);
    connect(cbMitUhrzeit, &QCheckBox::toggled, this, [this] { guardedSlot("MitUhrzeit", [&] { applyEnabling(); }); });
    for (QSpinBox *box : { seIn, seDauer })
        connect(box, &QSpinBox::valueChanged, this, [this] { guardedSlot("Relativ", [&] { calculateRelative(); }); });
    connect(
        edRelZeit, &TovkTimeEdit::timeChanged, this, [this] { guardedSlot("Uhrzeit", [&] { calculateRelative(); }); });
    connect(FFixedGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
        if (on)
            guardedSlot("FesterZeitraum", [&] { applyFixedPeriod(); });
    });
    connect(seJahr, &QSpinBox::valueChanged, this, [this] { guardedSlot("Jahr", [&] { yearChanged(); }); });
    // Changing the number also chooses its period. If the radio is already checked, setChecked
    // would emit nothing, so the period is applied directly; otherwise the toggle reaches
    // applyFixedPeriod through the button group.
    const auto selects = [this](QSpinBox *box, QRadioButton *button) {
        connect(box, &QSpinBox::valueChanged, this, [this, button] {
            guardedSlot("Periode", [&] {
                if (button->isChecked())
                    applyFixedPeriod();
                else
                    button->setChecked(true);
            });
        });
    };
    selects(seMonat, rbMonat);
    selects(seKW, rbKW);
    connect(edVon, &TovkDateEdit::dateChanged, this,
        [this] { guardedSlot("Datum", [&] { freeDatesChanged(edVon->text().trimmed().isEmpty()); }); });
    connect(edBis, &TovkDateEdit::dateChanged, this, [this] { guardedSlot("Bis", [&] { endDateChanged(); }); });
    connect(
        edVonZeit, &TovkTimeEdit::timeChanged, this, [this] { guardedSlot("Zeit", [&] { freeDatesChanged(false); }); });
    connect(navigator, &TovkDateNavigator::rangeSelected, this, [this](const QDate &first, const QDate &last) {
        guardedSlot("Kalender", [&] { calendarSelected(first, last); });
    });
}

// --- Properties --------------------------------------------------------------------------------------------------

void TfrmTermin::setObjektDatum(TDateTime Value)
{
    // The time of day is dropped, since the base of a relative input is a whole day.
    FObjektDatum = Value == ZeitraumLeer ? Value : dateTimeFromQDate(qDateFromDateTime(Value));
}

void TfrmTermin::setObjektName(const QString &Value)
{
    FObjektName = Value;
    rbObjekt->setText(Value.isEmpty() ? ObjectCaption : Value);
}

// Reads the free fields whatever mode is active, because the other modes have already written
// their result there. A period may lack either end, which then becomes ZeitraumLeer.
TovkZeitraumPtr TfrmTermin::Zeitraum() const
{
    const TDateTime von = dateTimeOf(edVon->date());
    if (rbZeitraum->isChecked())
        return TovkZeitraum::Zeitraum(von, dateTimeOf(edBis->date()), false);
    if (cbMitUhrzeit->isChecked() && von != ZeitraumLeer) {
        const QTime time = edVonZeit->time().isValid() ? edVonZeit->time() : QTime(0, 0);
        // The start comes from a QDate and is a whole day, so the time can be added as
        // milliseconds since midnight. Without a valid time the point lies at midnight.
        return TovkZeitraum::Zeitpunkt(DateTimeParts::composeDateTime(qint64(von), time.msecsSinceStartOfDay()), true);
    }
    return TovkZeitraum::Zeitpunkt(von, false);
}

// Shows a value and translates it into the relative and fixed inputs, then returns to the mode
// that was active.
void TfrmTermin::setZeitraum(const IovkZeitraum &Value)
{
    const bool relative = rbRelativ->isChecked();
    const bool fixed = rbFest->isChecked();
    {
        Changing changing(this);
        // deriveRelative and deriveFixedPeriod do nothing while their own mode is checked, so the
        // form changes to free input first. The kind comes before the time box and the dates
        // because kindChanged unchecks the box for a period and copies the start to the end for a
        // point.
        rbFrei->setChecked(true);
        (Value.IstZeitpunkt() ? rbZeitpunkt : rbZeitraum)->setChecked(true);
        cbMitUhrzeit->setChecked(Value.GetMitUhrzeit());
        edVon->setDate(dayOf(Value.GetVon()));
        edBis->setDate(dayOf(Value.GetBis()));
        edVonZeit->setTime(timeOf(Value.GetVon()));
    }
    // The Changing object above has ended by now; both methods return at once while one is alive.
    deriveRelative();
    deriveFixedPeriod();
    // Restoring the mode would otherwise recalculate the dates from the rounded relative values or
    // the chosen fixed period and overwrite the value just set.
    Changing changing(this);
    if (relative)
        rbRelativ->setChecked(true);
    if (fixed)
        rbFest->setChecked(true);
}

// --- Showing and enabling ----------------------------------------------------------------------------------------

void TfrmTermin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // onShow appends the object's date to the caption of rbObjekt, so a second run would append it
    // again.
    if (FShown)
        return;
    FShown = true;
    guardedSlot("FormShow", [&] { onShow(); });
}

// Chooses the mode the dialog opens with. Given an object date and a period closed at both ends,
// this is the relative input based on the object; otherwise it is the fixed mode if the value
// counts as fixed, else free input.
void TfrmTermin::onShow()
{
    const TovkZeitraumPtr value = Zeitraum();
    if (FObjektDatum == ZeitraumLeer || value->IstHalboffen() || value->IstLeer()) {
        Changing changing(this);
        (value->IstFest() ? rbFest : rbFrei)->setChecked(true);
    } else {
        {
            Changing changing(this);
            rbObjekt->setChecked(true);
            edBezug->setDate(dayOf(FObjektDatum));
            rbObjekt->setText(rbObjekt->text() + QStringLiteral(" (") + DateToStrDE(FObjektDatum) + u')');
        }
        // Must come before rbRelativ is checked, since deriveRelative leaves the inputs alone in
        // relative mode. Checking it under a new Changing then keeps the dates as they are.
        deriveRelative();
        Changing changing(this);
        rbRelativ->setChecked(true);
    }
    applyEnabling();
}

// Brings the enabled state of the inputs in line with mode, kind and time box. End and duration
// need a period, the times need the time box, and the calling object needs a date of its own.
void TfrmTermin::applyEnabling()
{
    const bool free = rbFrei->isChecked();
    const bool relative = rbRelativ->isChecked();
    const bool span = rbZeitraum->isChecked();
    const bool withTime = cbMitUhrzeit->isChecked();
    enableAll(FFreeStart, free);
    enableAll(FFreeEnd, free && span);
    enableAll(FFreeTime, free && withTime);
    // A time left over from before is removed once times are switched off; an empty time or
    // midnight needs no clearing.
    if (!withTime && edVonZeit->time().isValid() && edVonZeit->time() != QTime(0, 0))
        edVonZeit->clearTime();
    lblBezug->setEnabled(relative);
    rbHeute->setEnabled(relative);
    rbObjekt->setEnabled(relative && FObjektDatum != ZeitraumLeer);
    enableAll(FRelIn, relative);
    enableAll(FRelDauer, relative && span);
    enableAll(FRelTime, relative && withTime);
    enableAll(FFixed, rbFest->isChecked());
}

void TfrmTermin::kindChanged()
{
    const bool point = rbZeitpunkt->isChecked();
    cbMitUhrzeit->setEnabled(point);
    rbFest->setEnabled(!point);
    // Fixed periods make no sense for a point in time, so the form falls back to free input.
    if (point && rbFest->isChecked())
        rbFrei->setChecked(true);
    if (point) {
        // A point is kept as a one-day span: the end equals the start and the duration is one day.
        edBis->setDate(edVon->date());
        seDauer->setValue(1);
        rbDauerTage->setChecked(true);
    } else {
        cbMitUhrzeit->setChecked(false);
    }
    applyEnabling();
    navigator->setSelectsRanges(!point);
}

// --- Relative input ----------------------------------------------------------------------------------------------

void TfrmTermin::relativeChosen()
{
    applyEnabling();
    baseChanged();
}

// The base is today or the object's day. With neither radio checked the state is inconsistent, and
// it throws instead of guessing a date.
QDate TfrmTermin::baseDate() const
{
    if (rbHeute->isChecked())
        return DateTimeParts::currentDate();
    if (rbObjekt->isChecked())
        return dayOf(FObjektDatum);
    throw EovkZeitraum(QStringLiteral("%1: Unerwarteter Zustand (Relativ)").arg(QStringLiteral("TfrmTermin")));
}

void TfrmTermin::baseChanged()
{
    {
        // The block ends before the calculation, which would return at once while Changing is
        // alive.
        Changing changing(this);
        edBezug->setDate(baseDate());
    }
    calculateRelative();
}

// Works out base date plus distance as the start and lets TovkZeitraum find the end from the
// duration. With base 10 March and 2 weeks the start is 24 March. It runs in relative mode only,
// so that filling the inputs from deriveRelative does not write back to the dates.
void TfrmTermin::calculateRelative()
{
    if (guarded() || !rbRelativ->isChecked())
        return;
    // Held to the end, so that the new dates are not translated back into the relative inputs they
    // came from.
    Changing changing(this);
    const QString form = QStringLiteral("TfrmTermin");
    QDate date = edBezug->date().isValid() ? edBezug->date() : baseDate();
    const int in = seIn->value();
    if (rbInTage->isChecked())
        date = date.addDays(in);
    else if (rbInWochen->isChecked())
        date = date.addDays(7 * qint64(in));
    else if (rbInMonate->isChecked())
        date = date.addMonths(in);
    else
        throw EovkZeitraum(QStringLiteral("%1: Unerwarteter Zustand (Einheit In)").arg(form));
    TovkZeitEinheit unit = zeTage;
    if (rbDauerWochen->isChecked())
        unit = zeWochen;
    else if (rbDauerMonate->isChecked())
        unit = zeMonate;
    else if (!rbDauerTage->isChecked())
        throw EovkZeitraum(QStringLiteral("%1: Unerwarteter Zustand (Einheit Dauer)").arg(form));
    const TovkZeitraumPtr value = TovkZeitraum::Zeitraum(dateTimeFromQDate(date), seDauer->value(), unit, false);
    edVon->setDate(dayOf(value->GetVon()));
    edBis->setDate(dayOf(value->GetBis()));
    edVonZeit->setTime(edRelZeit->time());
}

// The reverse of calculateRelative: finds distance, duration and units for the current dates. In
// relative mode the user's own entries are the source and must not be replaced.
void TfrmTermin::deriveRelative()
{
    if (rbRelativ->isChecked() || guarded())
        return;
    Changing changing(this);
    const QString form = QStringLiteral("TfrmTermin");
    const TovkZeitraumPtr value = Zeitraum();
    const auto setUnit = [&](TovkZeitEinheit unit, QRadioButton *days, QRadioButton *weeks, QRadioButton *months,
                             const char *which) {
        switch (unit) {
        case zeTage:
            days->setChecked(true);
            break;
        case zeWochen:
            weeks->setChecked(true);
            break;
        case zeMonate:
        case zeJahre:
            months->setChecked(true);
            break;
        default:
            throw EovkZeitraum(QStringLiteral("%1: Unerwarteter Zustand (Einheit %2)").arg(form, QLatin1String(which)));
        }
    };
    // Years count as months here: the dialog offers no unit of years.
    const auto length = [](const TovkZeitraumPtr &span, TovkZeitEinheit &unit) {
        // Hands the unit back through the reference, so it must be called before setUnit uses it.
        // The length is rounded to a whole number because the spin boxes take no fractions.
        unit = span->GetBesteZeiteinheit();
        if (unit == zeJahre)
            unit = zeMonate;
        return int(std::lround(span->GetLaenge(unit)));
    };
    const QDate start = dayOf(value->GetVon());
    if (!start.isValid()) {
        seIn->setValue(0);
        rbInTage->setChecked(true);
        seDauer->setValue(0);
        rbDauerTage->setChecked(true);
        return;
    }
    const QDate base = baseDate();
    if (base == start) {
        seIn->setValue(0);
        rbInTage->setChecked(true);
    } else {
        // The span counts both its first and last day, so the base day itself is left out. With
        // base 10 March and start 13 March it runs from 11 to 13 March, three days; with start 7
        // March it runs from 7 to 9 March, and the distance becomes negative.
        const bool after = base < start;
        const TovkZeitraumPtr between = after
            ? TovkZeitraum::Zeitraum(dateTimeFromQDate(base.addDays(1)), dateTimeFromQDate(start), false)
            : TovkZeitraum::Zeitraum(dateTimeFromQDate(start), dateTimeFromQDate(base.addDays(-1)), false);
        TovkZeitEinheit unit = zeTage;
        const int in = length(between, unit);
        seIn->setValue(after ? in : -in);
        setUnit(unit, rbInTage, rbInWochen, rbInMonate, "Von");
    }
    if (value->GetBis() != ZeitraumLeer) {
        TovkZeitEinheit unit = zeTage;
        seDauer->setValue(length(value, unit));
        setUnit(unit, rbDauerTage, rbDauerWochen, rbDauerMonate, "Dauer");
        edRelZeit->setTime(timeOf(value->GetVon()));
    } else {
        seDauer->setValue(0);
        rbDauerTage->setChecked(true);
    }
}

// --- Fixed period ------------------------------------------------------------------------------------------------

void TfrmTermin::fixedChosen()
{
    applyEnabling();
    applyFixedPeriod();
}

QRadioButton *TfrmTermin::checkedFixedRadio() const
{
    return qobject_cast<QRadioButton *>(FFixedGroup->checkedButton());
}

// Calculates the period of the checked radio for the chosen year and writes it to the free dates.
// Without a checked radio the dates stay as they are. Since Changing lives on during setDates, the
// navigator follows but nothing is derived back.
void TfrmTermin::applyFixedPeriod()
{
    QRadioButton *chosen = checkedFixedRadio();
    if (guarded() || !chosen)
        return;
    Changing changing(this);
    const int year = seJahr->value();
    TovkZeitraumPtr period;
    if (chosen == rbGesamtesJahr)
        period = TovkZeitraum::Zeitraum(1, 1, year, 31, 12, year);
    else if (chosen == rbMonat)
        period = TovkZeitraum::Monat(seMonat->value(), year, false);
    else if (chosen == rbKW)
        period = TovkZeitraum::Woche(seKW->value(), year, false);
    for (int n = 0; n < 2; ++n)
        if (chosen == rbHalbjahr[n])
            period = TovkZeitraum::Halbjahr(n + 1, year, false);
    for (int n = 0; n < 3; ++n)
        if (chosen == rbTertial[n])
            period = TovkZeitraum::Tertial(n + 1, year, false);
    for (int n = 0; n < 4; ++n)
        if (chosen == rbQuartal[n])
            period = TovkZeitraum::Quartal(n + 1, year, false);
    if (period)
        setDates(dayOf(period->GetVon()), dayOf(period->GetBis()));
}

void TfrmTermin::updateWeekMaximum()
{
    // By ISO rules 31 December lies in week 53, in week 52 or already in week 1 of the next year.
    // 2020 ends in week 53 and allows 53; 31 December 2024 belongs to week 1 of 2025, so 2024
    // allows 52.
    seKW->setMaximum(QDate(seJahr->value(), 12, 31).weekNumber() == 53 ? 53 : 52);
}

void TfrmTermin::yearChanged()
{
    // Comes first, so that a week 53 is reduced before the period is calculated for a year that
    // has 52 weeks.
    updateWeekMaximum();
    applyFixedPeriod();
}

void TfrmTermin::uncheckFixedRadios()
{
    if (QAbstractButton *checked = FFixedGroup->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for a moment.
        FFixedGroup->setExclusive(false);
        checked->setChecked(false);
        FFixedGroup->setExclusive(true);
    }
}

// Finds the fixed period that matches the free dates exactly and checks its radio, or unchecks the
// group if none fits. In fixed mode the user's choice is left alone.
void TfrmTermin::deriveFixedPeriod()
{
    if (rbFest->isChecked() || guarded())
        return;
    Changing changing(this);
    const QDate start = edVon->date();
    const QDate end = edBis->date();
    const int year = start.isValid() ? start.year() : end.isValid() ? end.year() : DateTimeParts::currentDate().year();
    seJahr->setValue(year);
    updateWeekMaximum();
    const TovkZeitraumPtr span = TovkZeitraum::Zeitraum(dateTimeOf(start), dateTimeOf(end), false);
    if (span->IstKalenderWoche()) {
        int isoYear = 0;
        const int week = start.weekNumber(&isoYear);
        // The week's ISO year can differ from the start's year: the week from 30 December 2024 is
        // week 1 of 2025. The maximum is adapted before the week is set, or a 53 could be cut to
        // 52.
        seJahr->setValue(isoYear);
        updateWeekMaximum();
        seKW->setValue(week);
        rbKW->setChecked(true);
    } else if (span->IstKalenderMonat()) {
        seMonat->setValue(start.month());
        rbMonat->setChecked(true);
    } else if (span->IstQuartal()) {
        // Month to index by whole-number division: October gives (10 - 1) / 3 = 3, the fourth
        // quarter. The thirds and halves below work the same way, so May gives 1 with 4 and July
        // gives 1 with 6.
        rbQuartal[(start.month() - 1) / 3]->setChecked(true);
    } else if (span->IstTertial()) {
        rbTertial[(start.month() - 1) / 4]->setChecked(true);
    } else if (span->IstHalbjahr()) {
        rbHalbjahr[(start.month() - 1) / 6]->setChecked(true);
    } else if (span->IstKalenderJahr()) {
        rbGesamtesJahr->setChecked(true);
    } else {
        uncheckFixedRadios();
    }
}

// --- Free dates and the navigator --------------------------------------------------------------------------------

void TfrmTermin::setDates(const QDate &Start, const QDate &End)
{
    {
        // Both dates are set before anything is derived; otherwise the new start would be
        // evaluated together with the old end.
        Changing changing(this);
        edVon->setDate(Start);
        edBis->setDate(End);
    }
    freeDatesChanged(false);
}

// Central reaction to a changed free field: keeps the end from lying before the start, shows the
// range in the navigator and updates the relative and fixed inputs. Without a valid start it stops
// before any of this.
void TfrmTermin::freeDatesChanged(bool StartCleared)
{
    if (FSelecting)
        return;
    const QDate start = edVon->date();
    if (!start.isValid()) {
        if (!guarded() && StartCleared)
            edVon->setDate(QDate());
        return;
    }
    navigator->clearSelectedRange();
    {
        Changing changing(this);
        // A point's end follows its start; a period's end is moved just when it would lie earlier.
        // An empty end stays empty and leaves the period open.
        if (rbZeitpunkt->isChecked())
            edBis->setDate(start);
        else if (edBis->date().isValid() && edBis->date() < start)
            edBis->setDate(start);
    }
    const QDate end = edBis->date();
    // Long ranges are shown by their first day. From 1 January to 30 June 2023 is 180 days and is
    // marked in full; to 31 December it is 364, so just 1 January is marked.
    navigator->setSelectedRange(start, end.isValid() && start.daysTo(end) < 300 ? end : start);
    deriveRelative();
    deriveFixedPeriod();
}

void TfrmTermin::endDateChanged()
{
    // Removing the end is allowed and gives an open period, so there is nothing to adjust.
    if (FSelecting || (edBis->text().trimmed().isEmpty() && !edBis->date().isValid()))
        return;
    freeDatesChanged(false);
}

void TfrmTermin::calendarSelected(const QDate &First, const QDate &Last)
{
    if (guarded())
        return;
    rbFrei->setChecked(true);
    // Without the flag, setting the start would already run freeDatesChanged, which clears the
    // navigator's selection and pairs the new start with the old end. The explicit call below then
    // does the work once more with both dates, whether or not edBis reports a change.
    FSelecting = true;
    edVon->setDate(First);
    FSelecting = false;
    edBis->setDate(Last);
    freeDatesChanged(false);
}

// --- Quick choices -----------------------------------------------------------------------------------------------

void TfrmTermin::quickChoice(int Item)
{
    rbZeitraum->setChecked(true);
    const QDate today = DateTimeParts::currentDate();
    if (Item >= 6) {
        rbFrei->setChecked(true);
        const QDate day = Item == 6 ? today : today.addDays(-1);
        setDates(day, day);
        return;
    }
    // A day inside the wanted period is enough. From 31 March, addMonths(-1) lands on the last day
    // of February, which is still the previous month.
    QDate when = today;
    if (Item == 3)
        when = today.addYears(-1);
    else if (Item == 4)
        when = today.addMonths(-1);
    else if (Item == 5)
        when = today.addDays(-7);
    QRadioButton *choice = rbGesamtesJahr;
    {
        Changing changing(this);
        rbFest->setChecked(true);
        int year = when.year();
        if (Item == 2 || Item == 5) {
            // The year box may still show a year with 52 weeks, so 53 is allowed until the right
            // year is set. weekNumber also returns the ISO year: on 1 January 2021 this is week 53
            // of 2020.
            seKW->setMaximum(53);
            seKW->setValue(when.weekNumber(&year));
            choice = rbKW;
        } else if (Item == 1 || Item == 4) {
            seMonat->setValue(when.month());
            choice = rbMonat;
        }
        seJahr->setValue(year);
        updateWeekMaximum();
        // Comes last because changing the month or week box, even by lowering its maximum, checks
        // that box's own radio.
        choice->setChecked(true);
    }
    applyEnabling();
    // Runs after Changing has ended; during it the calculation would have been skipped.
    applyFixedPeriod();
}

// --- The value's dialog ------------------------------------------------------------------------------------------

bool TovkZeitraum::ShowEditDlg(TDateTime AObjektDatum, const QString &AObjektName, const QString &ATitle)
{
    TfrmTermin dialog;
    if (!ATitle.trimmed().isEmpty())
        dialog.setWindowTitle(ATitle);
    // Object date and name must be set before exec, since the first show reads the date and
    // appends it to the caption. On Cancel this value stays untouched; on OK it takes over the
    // dialog's result.
    dialog.setObjektDatum(AObjektDatum);
    dialog.setObjektName(AObjektName);
    dialog.setZeitraum(*this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CopyFrom(*dialog.Zeitraum());
    return true;
}

bool TovkZeitraum::ShowEditDlg(const QString &ATitle)
{
    // Without an object date the radio for the calling object stays disabled, and the dialog opens
    // in free or fixed mode.
    return ShowEditDlg(ZeitraumLeer, QString(), ATitle);
}
