// The source editor host: its keys, its text and its highlighting by mode.
#include "lib/controls/ovkSynEditWrapper.h"

#include "lib/controls/SynEditPopupMenu.h"
#include "lib/controls/SynEditSearchDialog.h"
#include "lib/controls/SynEditSearchReplace.h"

#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedIO.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Wrapper : public testing::Test {
protected:
    void SetUp() override
    {
        panel.resize(500, 300);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        wrapper.setText(QStringLiteral("select 1\r\nfrom dual"));
        wrapper.editor()->setFocus();
    }

    InstalledScriptedIO io;
    QWidget panel;
    TovkSynEditWrapper wrapper { &panel };
};

} // namespace

TEST_F(Wrapper, textKeepsCrLfAndStartsWithoutUndo)
{
    EXPECT_EQ(wrapper.Text(), "select 1\r\nfrom dual");
    EXPECT_FALSE(wrapper.editor()->isUndoAvailable());
    EXPECT_EQ(wrapper.editor()->parentWidget(), &panel);
}

TEST_F(Wrapper, theSearchKeysOpenTheDialogsAndTypeNothing)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *title;
    } rows[] = {
        { Qt::Key_Less, Qt::ControlModifier, "Suchen" },
        { Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier, "Suchen" }, // no search text yet
        { Qt::Key_H, Qt::ControlModifier, "Ersetzen" },
    };
    for (const auto &r : rows) {
        QString title;
        onNextDialog([&](QDialog *d) {
            title = d->windowTitle();
            d->reject();
        });
        QTest::keyClick(wrapper.editor(), Qt::Key(r.key), r.modifiers);
        EXPECT_EQ(title, QLatin1String(r.title)) << r.key;
        EXPECT_EQ(wrapper.Text(), "select 1\r\nfrom dual") << r.key;
    }
}

TEST_F(Wrapper, continueSearchAfterADialogSearchFindsTheNextHit)
{
    wrapper.setText(QStringLiteral("a x a x"));
    onNextDialog([](QDialog *d) {
        auto *f = static_cast<TfmSynEditSearchReplace *>(d);
        f->setSearchText(QStringLiteral("x"));
        QTest::mouseClick(f->btnSearch, Qt::LeftButton);
    });
    wrapper.SearchText();
    EXPECT_EQ(wrapper.editor()->selectedText(), "x");
    QTest::keyClick(wrapper.editor(), Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier);
    int from = 0, index = 0, to = 0, indexTo = 0;
    wrapper.editor()->getSelection(&from, &index, &to, &indexTo);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(wrapper.Text(), "a x a x");
}

TEST_F(Wrapper, theModeChoosesTheHighlighter)
{
    const struct {
        TovkSynEditHighlighterMode mode;
        const char *language;
    } rows[] = {
        { hlmSQL, "SQL" },
        { hlmXML, "XML" },
        { hlmINI, "Properties" },
        { hlmNone, "" },
    };
    for (const auto &r : rows) {
        wrapper.setActiveHighlighter(r.mode);
        EXPECT_EQ(wrapper.ActiveHighlighter(), r.mode);
        const QsciLexer *lexer = wrapper.editor()->lexer();
        EXPECT_EQ(QString::fromLatin1(lexer ? lexer->language() : ""), QLatin1String(r.language));
    }
}

TEST_F(Wrapper, thePopupMenuOffersTheEditorsFunctions)
{
    auto *menu = wrapper.editor()->findChild<TOvkSynEditPopupMenu *>();
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (const QAction *a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions.join(u'|'),
        "Ausschnieden|Kopieren|Einfügen|Löschen|Alles Auswählen|-|Rückgänig|Wiederholen|-|Suchen|Weiter Suchen "
        "...|Ersetzen");
    wrapper.editor()->selectAll();
    menu->Delete();
    EXPECT_EQ(wrapper.Text(), "");
    menu->Undo();
    EXPECT_EQ(wrapper.Text(), "select 1\r\nfrom dual");
}
