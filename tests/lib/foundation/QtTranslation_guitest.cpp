/*
 * Checks that installing the German Qt translation gives the standard dialog buttons German
 * labels, and that repeating the call leaves one translator on the application object.
 */
#include "lib/foundation/QtTranslation.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

TEST(QtTranslation, standardButtonsSpeakGerman)
{
    // Comes before the boxes so that they are built with the translation in place.
    ASSERT_TRUE(installGermanQtTranslation());
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), QStringLiteral("&Nein"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));

    QMessageBox message(
        QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Weiter?"), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(message.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
}

TEST(QtTranslation, isInstalledOnceHoweverOftenItIsAsked)
{
    ASSERT_TRUE(installGermanQtTranslation());
    ASSERT_TRUE(installGermanQtTranslation());
    // Looks only at direct children of the application, so the count stays 1 even when another
    // test in the same process installed the translator earlier.
    EXPECT_EQ(qApp->findChildren<QTranslator *>(QStringLiteral("qtbase_de"), Qt::FindDirectChildrenOnly).size(), 1);
}

} // namespace
