#include "platform/widgets/qttranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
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

} // namespace
} // namespace zv::widgets
