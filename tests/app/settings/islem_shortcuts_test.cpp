#include "app/forms/shortcuts.h"
#include "app/settings/k_kisayolformf.h"
#include "app/settings/shortcutlist.h"
#include "tests/app/records/islemtestsupport.h"
#include "tests/support/children.h"
#include "tests/support/filebytes.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using zv::records::test::IslemFixture;
using namespace zv::settings;

// The transaction form's "Kısayollar" (F12) opens the per-form editor on the
// form's own commands; closing it writes the form's file.
TEST_F(IslemFixture, KisayollarOpensTheEditorOnTheFormsCommands)
{
    auto form = yeniForm();
    QAction* kisayollar = zv::test::child<QAction>(*form, QStringLiteral("Kisayollar"));
    ASSERT_NE(kisayollar, nullptr);
    EXPECT_TRUE(kisayollar->isEnabled());

    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!K_KisayolFormF || !K_KisayolFormF->isVisible())
            return;
        for (const KisayolSatiri& row : K_KisayolFormF->kisayolListesi().satirlar())
            seen << row.name + u'=' + row.kisayol;
        seen << QString::number(K_KisayolFormF->kayitSekmesiGorunur());
        K_KisayolFormF->reject();
    });
    poll.start(10);
    kisayollar->trigger();
    poll.stop();

    EXPECT_EQ(seen,
              QStringList({QStringLiteral("IslemAra=F5"), QStringLiteral("MakbuzYazdir=F4"),
                           QStringLiteral("Kisayollar=F12"), QStringLiteral("Kapat=Esc"), QStringLiteral("1")}));
    EXPECT_TRUE(K_KisayolFormF.isNull()) << "the editor is freed";
    EXPECT_EQ(zv::test::readFileBytes(zv::forms::formKisayolDosyasi(form->objectName())),
              QByteArray("IslemAra=F5\r\nMakbuzYazdir=F4\r\nKisayollar=F12\r\nKapat=Esc\r\n"));
}

} // namespace
