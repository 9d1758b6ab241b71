#pragma once

// The control definitions of an input dialog: what each field is, where it sits, its value before and after the
// dialog. Names are unique (exact comparison) and never blank; a new definition takes the first free
// "InputControl" + number.

#include "lib/controls/ovkMaskEdit.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QWidget;

enum TovkDlgControlType {
    dctEdit,
    dctCurrency,
    dctMatchEdit,
    dctSpinEdit,
    dctFloatSpinEdit,
    dctDate,
    dctDateTime,
    dctTime,
    dctCheckBox,
    dctRadioButton,
    dctLabel,
    dctMemo,
    dctFBMatchEdit,
    dctFileSelect,
    dctDirectorySelect,
    dctButton,
    dctInfoText,
    dctColor
};
enum TovkDlgColumn { dcLeft, dcRight };
enum TovkTriBoolean { tbTrue, tbFalse, tbDefault };
// The match styles of the match edit, by number (mtstyl_MatchDialog, mtstyl_DrownDown).
enum TovkDlgMatchStyle { dlgMatchDialog, dlgMatchDropDown };

struct TovkDlgControlProperties {
    QString EditMask;
    TEditCharCase CharCase = ecNormal;
    int MaxLength = 0;
    double MinValue = 0;
    double MaxValue = 0;
    double MinDate = 0;
    double MaxDate = 0;
    int Height = 0;
    bool CheckFileExists = false;
    QString MatchDefCode;
    QString MatchFilter;
    QString MatchKeyField;
    QVariant MatchDefaultValue;
    bool MatchAllSelectable = false;
    TovkDlgMatchStyle MatchStyle = dlgMatchDialog;
    TovkTriBoolean MatchFBFilter = tbDefault;

    void Assign(const TovkDlgControlProperties &Source) { *this = Source; }
};

class TovkInputControls;

// A date, date-time or time field's value that counts as no value: 0 or the editors' empty date. Taking the
// values back makes it unassigned, and a required field holding it is empty.
bool isUnassignedDateTime(double DateTime);

class TovkInputControl {
public:
    explicit TovkInputControl(TovkInputControls *Collection);

    QString Name() const { return m_name; }
    // Trimmed; raises Exception for a blank name or one another definition has.
    void setName(const QString &Name);
    TovkDlgControlType ControlType = dctEdit;
    QString Caption;
    TovkDlgColumn Column = dcLeft;
    QString Panel;
    QString FieldName;
    QString Hint;
    QString EmptyMessage;
    QVariant Value;
    QVariant KeyValue;
    int Width() const { return m_width; }
    // Values below -1 become -1.
    void setWidth(int Width) { m_width = Width < -1 ? -1 : Width; }
    TovkDlgControlProperties Properties;
    // The built control while the dialog is shown.
    QWidget *EditControl = nullptr;

    // Copies every property but the name's uniqueness check and the built control.
    void Assign(const TovkInputControl &Source);
    // "[" + Panel + "] " + name, with "<Links> " or "<Rechts> " in front for two columns.
    QString DisplayName(bool TwoColumns) const;

private:
    TovkInputControls *m_collection;
    QString m_name;
    int m_width = 0;
};

class TovkInputControls {
public:
    TovkInputControls() = default;
    TovkInputControls(const TovkInputControls &) = delete;
    TovkInputControls &operator=(const TovkInputControls &) = delete;

    int Count() const { return int(m_items.size()); }
    TovkInputControl *GetControl(int AIndex) const { return m_items.at(size_t(AIndex)).get(); }
    // A definition with the first free default name.
    TovkInputControl *Add();
    void Delete(int AIndex);
    void Clear() { m_items.clear(); }
    // Both without regard to case.
    bool Find(const QString &AName, int &Index) const;
    int IndexOf(const QString &AName) const;
    void Assign(const TovkInputControls &Source);

private:
    friend class TovkInputControl;
    // Another definition than Except has exactly this name.
    bool nameTaken(const QString &Name, const TovkInputControl *Except) const;

    std::vector<std::unique_ptr<TovkInputControl>> m_items;
};
