#include "platform/widgets/qttranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>

namespace zv::widgets {
namespace {

TEST(QtTranslations, QtsOwnDialogButtonsSpeakTurkish)
{
    ASSERT_TRUE(installQtTranslations(QStringLiteral("tr")));
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QString::fromUtf8("İptal"));
    // A language without a catalogue changes nothing.
    EXPECT_FALSE(installQtTranslations(QStringLiteral("xx")));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QString::fromUtf8("İptal"));
    // The catalogue stays installed for the rest of the tests of this program.
}

// Qt's Turkish catalogue leaves some texts of its dialogs in English; the font
// dialog's effects read Turkish all the same.
TEST(QtTranslations, TheFontDialogsEffectsSpeakTurkish)
{
    ASSERT_TRUE(installQtTranslations(QStringLiteral("tr")));
    QFontDialog dialog;
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    QStringList effects;
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
        effects << box->text().remove(QLatin1Char('&'));
    effects.sort();
    EXPECT_EQ(effects, (QStringList{QString::fromUtf8("Alt çizgi"), QString::fromUtf8("Üstü çizili")}));
}

} // namespace
} // namespace zv::widgets
