#include "lib/dialogs/DebugDlg.h"

#include "lib/foundation/qzvMessages.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPointer<TfrmDebugDlg> &instance()
{
    static QPointer<TfrmDebugDlg> window;
    return window;
}

TfrmDebugDlg *createdWindow()
{
    QPointer<TfrmDebugDlg> &window = instance();
    if (!window)
        window = new TfrmDebugDlg;
    return window;
}

void showWindow(TfrmDebugDlg *window)
{
    window->show();
    window->raise();
}

} // namespace

TfrmDebugDlg::TfrmDebugDlg()
    : QDialog(nullptr)
{
    setWindowTitle(QStringLiteral("Debug"));
    setModal(false);
    resize(600, 400);

    MemoDebug = new QPlainTextEdit(this);
    MemoDebug->setReadOnly(true);
    MemoDebug->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    MemoDebug->setFont(font);

    Panel1 = new QWidget(this);
    BitBtnClear = new QPushButton(QStringLiteral("&Löschen"), Panel1);
    btnCancel = new QPushButton(QStringLiteral("S&chließen"), Panel1);
    auto *buttons = new QHBoxLayout(Panel1);
    buttons->addWidget(BitBtnClear);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    connect(BitBtnClear, &QPushButton::clicked, MemoDebug, &QPlainTextEdit::clear);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::hide);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MemoDebug);
    layout->addWidget(Panel1);
}

void AddDebugMessage(const QString &Text)
{
    TfrmDebugDlg *window = createdWindow();
    window->MemoDebug->appendPlainText(Text);
    showWindow(window);
}

void ClearDebugDlg()
{
    if (TfrmDebugDlg *window = instance())
        window->MemoDebug->clear();
    else
        WriteLogLine(QStringLiteral("ClearDebugDlg: Message-Fenster ist nicht aktiv"), QStringLiteral("DEBUG"));
}

void ShowDebugDlg()
{
    if (!instance())
        AddDebugMessage(QString());
    showWindow(instance());
}

TfrmDebugDlg *DebugDlg()
{
    return instance();
}
