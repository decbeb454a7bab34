#include "platform/widgets/qttranslations.h"

#include <QApplication>
#include <QKeySequenceEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The counter staff read Turkish only: Qt's own texts (context menus, the
// key-sequence box) must come in Turkish too. The translations are part of
// the install step.
TEST(QtTranslations, QtsOwnTextsComeInTurkish)
{
    ASSERT_TRUE(zv::widgets::installQtTranslations(QLocale(QLocale::Turkish, QLocale::Turkey)));
    EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copy"));
    EXPECT_NE(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Select All"));
    QKeySequenceEdit kutu;
    const auto* satir = kutu.findChild<QLineEdit*>();
    ASSERT_NE(satir, nullptr);
    EXPECT_NE(satir->placeholderText(), QStringLiteral("Press shortcut"));
}

TEST(QtTranslations, AnUnknownLanguageAnswersFalse)
{
    EXPECT_FALSE(zv::widgets::installQtTranslations(QLocale(QLocale::Yoruba)));
}

} // namespace
