// F4 in the list and the analyses drops down the report menu for the print
// button of the window it was pressed in, on a fresh start as after another
// window's menu.
#include "app/lists/f_islemanalizif.h"
#include "app/lists/f_islemf.h"
#include "app/lists/f_odmtahanalizif.h"
#include "app/mainwindow/reportmenus.h"
#include "tests/app/lists/liststestsupport.h"

#include <QDeadlineTimer>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace zv::lists::test {
namespace {

class RaporMenusuTest : public ListsFixture
{
public:
    RaporMenusuTest()
        : baglanti(std::make_unique<mainwindow::RaporBaglantisi>(&anaPencere))
    {
        baglanti->etkinPencere = [this] { return etkin.data(); };
    }
    ~RaporMenusuTest() override { baglanti.reset(); }

    template <class Form>
    std::unique_ptr<Form> ac()
    {
        auto form = std::make_unique<Form>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        form->WMDefaultAyarYukle();
        return form;
    }

    // Presses F4 in the form's focused control and answers the print button
    // the menu, once shown, acts for; the menu is closed again.
    QToolButton* f4(QWidget& form)
    {
        etkin = &form;
        QApplication::setActiveWindow(&form);
        QWidget* odak = form.focusWidget() ? form.focusWidget() : &form;
        QPointer<QToolButton> sahibi;
        bool goruldu = false;
        QTimer bekle;
        bekle.setInterval(5);
        QObject::connect(&bekle, &QTimer::timeout, [&] {
            if (!baglanti->PopupOzelRapor()->isVisible())
                return;
            goruldu = true;
            sahibi = baglanti->acanButon();
            secili = baglanti->PopupOzelRapor()->activeAction();
            baglanti->PopupOzelRapor()->hide();
            bekle.stop();
        });
        bekle.start();
        QTest::keyClick(odak, Qt::Key_F4);
        // A menu shown without a loop of its own is closed here.
        const QDeadlineTimer sinir(10000);
        while (!goruldu && !sinir.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(goruldu) << "F4 dropped no menu down";
        return sahibi;
    }

    // The first item that can run.
    QAction* ilkOge() const
    {
        for (QAction* oge : baglanti->PopupOzelRapor()->actions())
            if (oge->isVisible() && oge->isEnabled() && !oge->isSeparator())
                return oge;
        return nullptr;
    }

    QWidget anaPencere;
    std::unique_ptr<mainwindow::RaporBaglantisi> baglanti;
    QPointer<QWidget> etkin;
    // The item chosen in the menu the last F4 dropped down.
    QPointer<QAction> secili;
};

TEST_F(RaporMenusuTest, F4DropsTheMenuDownForItsOwnWindowsPrintButton)
{
    auto liste = ac<TF_IslemF>();
    auto analiz = ac<TF_IslemAnaliziF>();
    auto odmTah = ac<TF_OdmTahAnaliziF>();
    const auto slotu = [](QToolButton* buton) {
        return buton ? mainwindow::RaporSlotAnahtari(*buton) : QStringLiteral("(none)");
    };
    // A fresh start: no press on any button before.
    EXPECT_EQ(slotu(f4(*liste)), QStringLiteral("F_IslemF_ToolButtonYazdir"));
    EXPECT_EQ(slotu(f4(*analiz)), QStringLiteral("F_IslemAnaliziF_ToolButtonYazdir"));
    EXPECT_EQ(slotu(f4(*odmTah)), QStringLiteral("F_OdmTahAnaliziF_ToolButtonYazdir"));
    // Back in the list after the other windows' menus.
    EXPECT_EQ(slotu(f4(*liste)), QStringLiteral("F_IslemF_ToolButtonYazdir"));
}

// Dropped down from the keyboard, the menu has its first item chosen: the first
// Enter prints, as in the receipt menu.
TEST_F(RaporMenusuTest, F4ChoosesTheFirstItemSoTheFirstEnterRunsIt)
{
    auto liste = ac<TF_IslemF>();
    auto analiz = ac<TF_IslemAnaliziF>();
    auto odmTah = ac<TF_OdmTahAnaliziF>();
    baglanti->programciModu = [] { return false; };
    for (QWidget* form : {static_cast<QWidget*>(liste.get()), static_cast<QWidget*>(analiz.get()),
                          static_cast<QWidget*>(odmTah.get())}) {
        f4(*form);
        ASSERT_NE(ilkOge(), nullptr);
        EXPECT_EQ(secili.data(), ilkOge()) << form->objectName().toStdString();
        EXPECT_EQ(ilkOge()->text(), QStringLiteral("Yazdır"));
    }
}

} // namespace
} // namespace zv::lists::test
