#include "apps/screens/ScreensForms.h"

#include "apps/screens/ScreenShot.h"
#include "apps/screens/ScreensGrids.h"
#include "lib/controls/AlignLayout.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkClientDataSet.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/forms/InfoDlg.h"
#include "lib/forms/ovkStdForm.h"
#include "lib/forms/ovkStdFormDB.h"
#include "lib/grid/ovkDBGrid.h"
#include "lib/source/ovkDatasource.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The base form as its descendants begin: built in code after the base class, with the buttons by the names the
// base form gives its icons to.
class TfrmStandardBeispiel : public TfrmovkStdForm {
public:
    TfrmStandardBeispiel()
    {
        setObjectName(QStringLiteral("frmStandardBeispiel"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Ein Standardformular ohne eigene Eingabefelder."), this));
        auto *buttons = new QDialogButtonBox(this);
        QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("btnOk"));
        QPushButton *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("btnCancel"));
        layout->addStretch();
        layout->addWidget(buttons);
        resize(480, 200);
    }
};

// A list form as the data forms begin: the list grid over the form's data source.
class TfrmBetriebe : public TfrmovkStdFormDB {
public:
    TfrmBetriebe()
    {
        setObjectName(QStringLiteral("frmBetriebe"));
        gList = new TovkDBGrid(this);
        gList->setObjectName(QStringLiteral("gList"));
        setControlAlign(gList, alClient);
        resize(900, 420);
    }
};

// Initialised as the host opens a form: on the demo connection, as a normal window with the caption.
bool openedAsWindow(TfrmovkStdForm &Form, const QString &Caption)
{
    TovkCallParams params;
    InitCallParamsConn(GetDefaultConnection(), nullptr, params);
    params.sCaption = Caption;
    params.sFormstyle = TovkStdFormParamsObj::formstyle2str(stdffs_Normal);
    return Form.FormInitParams(params) == 0 && Form.forminit() == 0;
}

} // namespace

void screenStandardForm(ScreenShot &Shot)
{
    TfrmStandardBeispiel form;
    if (!openedAsWindow(form, QStringLiteral("Standardformular")))
        return;
    Shot.take(&form);
}

void screenInfoDialog(ScreenShot &Shot)
{
    // The demo session leaves the product's parameters to the installation.
    const struct {
        const char *name, *value;
    } shown[] = { { "GloProject", "TAVEK" }, { "GloCopyright", "© Musteramt für Veterinärwesen" },
        { "GloMandant", "03" }, { "GloUser", "meier" } };
    for (const auto &param : shown) {
        if (gloText(QLatin1String(param.name)).isEmpty())
            setGloText(QLatin1String(param.name), QString::fromUtf8(param.value));
    }
    TfrmInfoDlg box;
    Shot.take(&box);
}

void screenDataForm(ScreenShot &Shot)
{
    TfrmBetriebe form;
    fillEstablishments(*form.cds0);
    form.gList->SetovkGridModus(ovkShowGrid);
    form.gList->setDataSource(form.ds0);
    form.setDataSource(form.ds0);
    if (!openedAsWindow(form, QStringLiteral("Betriebe")))
        return;
    form.ovkStdFormParamsObj()->Localmessage = true;
    form.gList->view()->resizeColumnsToContents();
    form.navigate(navFirst);
    form.navigate(navNext);
    form.statusMessage(QStringLiteral("Formulardaten speichern...Ok"));
    Shot.take(&form);
}
