#pragma once

// A point in time or a time span ("Zeitraum"): a start, an end and whether times of day count. It knows the
// calendar periods (week, month, quarter, third, half-year, year), names a span in German, parses such names back
// and measures lengths. The ends are held as whole milliseconds from day 0 and compared to the millisecond;
// arithmetic is on the wall clock (a day has 24 hours), so no change of the clocks shifts it. The edit dialog
// (frmTermin.h) defines ShowEditDlg.

#include "lib/foundation/InterfaceBase.h"
#include "platform/core/DateTimeValue.h"
#include "platform/core/Exception.h"

#include <QString>

// Errors of the value that a user's input can cause: an unreadable text, an unknown unit, an invalid period.
TAVEK_EXCEPTION_CLASS(EovkZeitraum, EovkException)

enum TovkZeitEinheit { zeMillisekunden, zeSekunden, zeMinuten, zeStunden, zeTage, zeWochen, zeMonate, zeJahre };

// The value of a missing end.
inline constexpr TDateTime ZeitraumLeer = -700000.0;

class IovkZeitraum : public IInterface {
public:
    using Parent = IInterface;

    virtual QString Bezeichnung() const = 0;
    virtual TDateTime GetBis() const = 0;
    virtual TovkZeitEinheit GetBesteZeiteinheit() const = 0;
    virtual int GetHalbjahr() const = 0;
    virtual int GetJahr() const = 0;
    virtual int GetWoche() const = 0;
    virtual double GetLaenge(TovkZeitEinheit AEinheit) const = 0;
    virtual bool GetMitUhrzeit() const = 0;
    virtual int GetMonat() const = 0;
    virtual int GetQuartal() const = 0;
    virtual int GetTertial() const = 0;
    virtual TDateTime GetVon() const = 0;
    virtual bool IstHalbjahr() const = 0;
    virtual bool IstHalboffen() const = 0;
    virtual bool IstJahre() const = 0;
    virtual bool IstKalenderJahr() const = 0;
    virtual bool IstKalenderMonat() const = 0;
    virtual bool IstKalenderWoche() const = 0;
    virtual bool IstLeer() const = 0;
    virtual bool IstMinuten() const = 0;
    virtual bool IstMonate() const = 0;
    virtual bool IstQuartal() const = 0;
    virtual bool IstSekunden() const = 0;
    virtual bool IstStunden() const = 0;
    virtual bool IstTage() const = 0;
    virtual bool IstTertial() const = 0;
    virtual bool IstWochen() const = 0;
    virtual bool IstZeitpunkt() const = 0;
    virtual void SetBis(TDateTime AValue) = 0;
    virtual void SetLaenge(TovkZeitEinheit AEinheit, double AValue) = 0;
    virtual void SetMitUhrzeit(bool AValue) = 0;
    virtual void SetVon(TDateTime AValue) = 0;
    virtual bool ShowEditDlg(TDateTime AObjektDatum, const QString &AObjektName, const QString &ATitle) = 0;
    virtual bool ShowEditDlg(const QString &ATitle) = 0;

protected:
    ~IovkZeitraum() = default;
};

class TovkZeitraum;
using TovkZeitraumPtr = InterfacePtr<TovkZeitraum>;

class TovkZeitraum final : public InterfacedObject<IovkZeitraum> {
public:
    explicit TovkZeitraum(bool AMitUhrzeit);
    TovkZeitraum(TDateTime ADate, TDateTime ATime);
    TovkZeitraum(TDateTime ADateTime, bool AMitUhrzeit);
    TovkZeitraum(TDateTime AVon, TDateTime ABis, bool AMitUhrzeit);

    // --- Periods and points; the periods end on their last millisecond before SetMitUhrzeit cuts them ------------
    static TovkZeitraumPtr Halbjahr(int ANum, int AYear, bool AMitUhrzeit);
    static TovkZeitraumPtr Halbjahr(TDateTime ADatum, bool AMitUhrzeit);
    static TovkZeitraumPtr Tertial(int ANum, int AYear, bool AMitUhrzeit);
    static TovkZeitraumPtr Tertial(TDateTime ADatum, bool AMitUhrzeit);
    static TovkZeitraumPtr Quartal(int ANum, int AYear, bool AMitUhrzeit);
    static TovkZeitraumPtr Quartal(TDateTime ADatum, bool AMitUhrzeit);
    static TovkZeitraumPtr Monat(int ANum, int AYear, bool AMitUhrzeit);
    static TovkZeitraumPtr Monat(TDateTime ADatum, bool AMitUhrzeit);
    // ISO week ANum of the ISO week-numbering year AYear, Monday to Sunday.
    static TovkZeitraumPtr Woche(int ANum, int AYear, bool AMitUhrzeit);
    static TovkZeitraumPtr Woche(TDateTime ADatum, bool AMitUhrzeit);
    static TovkZeitraumPtr Heute(bool AMitUhrzeit);
    static TovkZeitraumPtr Jetzt();
    static TovkZeitraumPtr Zeitpunkt(TDateTime ADateTime, bool AMitUhrzeit);
    static TovkZeitraumPtr Zeitpunkt(TDateTime ADate, TDateTime ATime);
    static TovkZeitraumPtr Zeitpunkt(int ADay, int AMonth, int AYear);
    static TovkZeitraumPtr Zeitpunkt(
        int ADay, int AMonth, int AYear, int AHour, int AMinute, int ASecond, int AMillisecond);
    static TovkZeitraumPtr Zeitraum(TDateTime AVon, TDateTime ABis, bool AMitUhrzeit);
    static TovkZeitraumPtr Zeitraum(int VonTag, int VonMonat, int VonJahr, int BisTag, int BisMonat, int BisJahr);
    static TovkZeitraumPtr Zeitraum(TDateTime AStart, double ALaenge, TovkZeitEinheit AEinheit, bool AMitUhrzeit);
    static TovkZeitraumPtr Relativ(TDateTime ADatum, double ADauer, TovkZeitEinheit ADauerEinheit);
    static TovkZeitraumPtr Relativ(
        double AIn, TovkZeitEinheit AInEinheit, double ADauer, TovkZeitEinheit ADauerEinheit);
    // Raises EovkZeitraum for a text that names no span, EConvertError for an impossible date.
    static TovkZeitraumPtr Parse(const QString &AZeitraum, bool AMitUhrzeit);
    static TovkZeitraumPtr DialogNeu();
    // 0 equal; 3 disjoint, 2 overlapping or adjoining, 1 the earlier contains the later; negative when the first
    // span is the later one.
    static int Compare(const IovkZeitraum &Zeitraum1, const IovkZeitraum &Zeitraum2);

    QString Bezeichnung() const override;
    TDateTime GetBis() const override;
    TovkZeitEinheit GetBesteZeiteinheit() const override;
    int GetHalbjahr() const override;
    int GetJahr() const override;
    int GetWoche() const override;
    double GetLaenge(TovkZeitEinheit AEinheit) const override;
    bool GetMitUhrzeit() const override { return FMitUhrzeit; }
    int GetMonat() const override;
    int GetQuartal() const override;
    int GetTertial() const override;
    TDateTime GetVon() const override;
    bool IstHalbjahr() const override;
    bool IstHalboffen() const override;
    bool IstJahre() const override;
    bool IstKalenderJahr() const override;
    bool IstKalenderMonat() const override;
    bool IstKalenderWoche() const override;
    bool IstLeer() const override;
    bool IstMinuten() const override;
    bool IstMonate() const override;
    bool IstQuartal() const override;
    bool IstSekunden() const override;
    bool IstStunden() const override;
    bool IstTage() const override;
    bool IstTertial() const override;
    bool IstWochen() const override;
    bool IstZeitpunkt() const override;
    void SetBis(TDateTime AValue) override;
    void SetLaenge(TovkZeitEinheit AEinheit, double AValue) override;
    void SetMitUhrzeit(bool AValue) override;
    void SetVon(TDateTime AValue) override;
    bool ShowEditDlg(TDateTime AObjektDatum, const QString &AObjektName, const QString &ATitle) override;
    bool ShowEditDlg(const QString &ATitle) override;

    bool IstFest() const;
    bool IstZeitraum() const;
    void CopyFrom(const IovkZeitraum &AZeitraum);

    TDateTime Von() const { return GetVon(); }
    TDateTime Bis() const { return GetBis(); }
    bool MitUhrzeit() const { return FMitUhrzeit; }
    TovkZeitEinheit BesteZeiteinheit() const { return GetBesteZeiteinheit(); }

private:
    // Milliseconds from day 0; Empty for a missing end.
    using Ticks = qint64;
    static constexpr Ticks Empty = qint64(-700000) * 86400000;

    TovkZeitraum(Ticks AVon, Ticks ABis, bool AMitUhrzeit, int);
    static TovkZeitraumPtr period(int AYear, int AFirstMonth, int AMonths, bool AMitUhrzeit);
    bool spansDays(Ticks AFirstDay, Ticks ALastDay) const;
    bool isMonthBlock(int AMonths) const;
    bool isSet() const;
    bool isWhole(TovkZeitEinheit AEinheit) const;
    bool onDifferentDays() const;
    Ticks cut(Ticks AValue) const;
    void setMonths(double AValue);

    Ticks FVon = Empty;
    Ticks FBis = Empty;
    bool FMitUhrzeit = false;
};
