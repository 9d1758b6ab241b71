#include "apps/screens/ScreensForms.h"

#include "apps/screens/ScreenShot.h"
#include "lib/data/GloParams.h"
#include "lib/data/ovkDBConnect.h"
#include "lib/forms/InfoDlg.h"
#include "lib/forms/ovkStdForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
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

} // namespace

void screenStandardForm(ScreenShot &Shot)
{
    TfrmStandardBeispiel form;
    TovkCallParams params;
    InitCallParamsConn(GetDefaultConnection(), nullptr, params);
    params.sCaption = QStringLiteral("Standardformular");
    params.sFormstyle = TovkStdFormParamsObj::formstyle2str(stdffs_Normal);
    if (form.FormInitParams(params) != 0 || form.forminit() != 0)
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
