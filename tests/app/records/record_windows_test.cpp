// Every record window, opened in the main window of a 1280 x 800 screen with
// the window tabs on, shows its record buttons without scrolling.
#include "app/mainwindow/anaf.h"
#include "app/people/k_personelf.h"
#include "app/people/k_personelgrupf.h"
#include "app/records/k_hesapf.h"
#include "app/records/k_islemf.h"
#include "app/records/k_islemturf.h"
#include "app/shell/kvjvtabmenu.h"
#include "tests/app/records/islemtestsupport.h"

#include "library/controls/bididbnavigator.h"
#include "tests/support/mainwindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QToolButton>

#include <functional>

namespace zv::records::test {
namespace {

using forms::test::settle;

struct KayitPenceresi
{
    const char* ad;
    std::function<QWidget*()> ac;
    bool kayitsiz; // opens with no stored record to show
};

const KayitPenceresi kPencereler[] = {
    {"Kullanıcı Kayıt", [] { return forms::MDIFormAc(people::K_PersonelF); }, true},
    {"Çalışma Bölümleri", [] { return forms::MDIFormAc(people::K_PersonelGrupF); }, true},
    {"Hesaplar", [] { return forms::MDIFormAc(K_HesapF); }, false},
    {"İşlem Türleri", [] { return forms::MDIFormAc(K_IslemTurF); }, false},
    {"İşlem Kayıt", [] { return YeniIslemFormuAc(); }, true},
};

// The main window with its window tabs on, over the fixture's database; the
// child windows a case leaves open are closed with it.
template <class Param>
class AnaPencereli
    : public IslemFixture
    , public ::testing::WithParamInterface<Param>
{
public:
    AnaPencereli()
    {
        app::D_Genel = &db.dm();
        window = zv::test::showMainWindow(zv::test::MainMenu::Tabbed);
    }
    ~AnaPencereli() override { zv::test::closeChildWindows(*window); }

    std::unique_ptr<mainwindow::TAnaF> window;
};

using KayitPencereleri = AnaPencereli<int>;

TEST_P(KayitPencereleri, ShowTheirRecordButtonsWithoutScrolling)
{
    const KayitPenceresi& durum = kPencereler[GetParam()];
    SCOPED_TRACE(durum.ad);
    MessageBoxRecorder kutular;
    QWidget* form = durum.ac();
    ASSERT_NE(form, nullptr);
    settle();
    QMdiArea* alan = window->mdiArea();
    ASSERT_TRUE(window->KvJVTabMENU()->isVisible()) << "the tabs take their room";
    EXPECT_FALSE(alan->verticalScrollBar()->isVisible());
    EXPECT_FALSE(alan->horizontalScrollBar()->isVisible());

    const auto* navigator = form->findChild<TBiDiDBNavigator*>(QStringLiteral("BiDiDBNavigator1"));
    ASSERT_NE(navigator, nullptr);
    const QRect gorunen(QPoint(), alan->viewport()->size());
    for (const NavigateBtn dugme : {NavigateBtn::Insert, NavigateBtn::Delete, NavigateBtn::Post, NavigateBtn::Cancel}) {
        const QToolButton* buton = navigator->button(dugme);
        if (buton->isHidden())
            continue;
        const QRect yer(buton->mapTo(alan->viewport(), QPoint()), buton->size());
        EXPECT_TRUE(gorunen.contains(yer))
            << int(dugme) << ": " << yer.y() << "+" << yer.height() << " in " << gorunen.height();
        // A button that does not work does not look as if it did.
        if (!buton->isEnabled())
            EXPECT_NE(buton->palette().color(QPalette::Disabled, QPalette::ButtonText),
                      buton->palette().color(QPalette::Active, QPalette::ButtonText))
                << int(dugme);
    }
    // With no stored record there is nothing to delete.
    EXPECT_EQ(navigator->button(NavigateBtn::Delete)->isEnabled(), !durum.kayitsiz);
}

// The actions whose keys work while the focus is in the form: those on the
// form's shown widgets, and the main menu's commands. Disabled ones count too:
// a record action turns on as soon as there is a record to move to.
QMultiHash<QKeySequence, QAction*> canliTuslar(QWidget& form, QWidget& anaPencere)
{
    QSet<QAction*> eylemler;
    const auto topla = [&](QWidget* w) {
        if (w->isVisible())
            for (QAction* a : w->actions())
                eylemler.insert(a);
    };
    topla(&form);
    for (QWidget* w : form.findChildren<QWidget*>())
        topla(w);
    for (QWidget* w = form.parentWidget(); w; w = w->parentWidget())
        topla(w);
    // The main menu's commands work in every child window.
    std::function<void(const QList<QAction*>&)> komutlar = [&](const QList<QAction*>& liste) {
        for (QAction* a : liste) {
            if (!a->isVisible())
                continue;
            if (a->menu())
                komutlar(a->menu()->actions());
            else
                eylemler.insert(a);
        }
    };
    for (const QMenuBar* cubuk : anaPencere.findChildren<QMenuBar*>())
        komutlar(cubuk->actions());
    QMultiHash<QKeySequence, QAction*> tuslar;
    for (QAction* a : std::as_const(eylemler)) {
        if (a->menu())
            continue;
        for (const QKeySequence& tus : a->shortcuts())
            if (!tus.isEmpty())
                tuslar.insert(tus, a);
    }
    return tuslar;
}

INSTANTIATE_TEST_SUITE_P(Hepsi, KayitPencereleri, ::testing::Range(0, int(std::size(kPencereler))));

// Every window of the main menu, opened as the menu opens it.
using MenuPencereleri = AnaPencereli<const char*>;

// No key has two owners in the window: Qt would run neither of them.
TEST_P(MenuPencereleri, GiveEachKeyOneOwner)
{
    MessageBoxRecorder kutular;
    QAction* komut = window->findChild<QAction*>(QString::fromLatin1(GetParam()));
    ASSERT_NE(komut, nullptr);
    komut->trigger();
    settle();
    QMdiSubWindow* pencere = window->mdiArea()->activeSubWindow();
    ASSERT_NE(pencere, nullptr);
    QWidget* form = pencere->widget();
    const QMultiHash<QKeySequence, QAction*> tuslar = canliTuslar(*form, *window);
    for (const QKeySequence& tus : tuslar.uniqueKeys()) {
        const QList<QAction*> sahipler = tuslar.values(tus);
        QStringList adlar;
        for (const QAction* a : sahipler)
            adlar << a->objectName() + QLatin1Char('/') + a->text();
        EXPECT_EQ(sahipler.size(), 1) << tus.toString().toStdString() << ": " << adlar.join(u", ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Hepsi, MenuPencereleri,
                         ::testing::Values("IslemMenusu", "YeniIslem", "IslemListesi", "IslemAnalizi", "OdmTahAnalizi",
                                           "IslemTurleri", "Hesaplar1", "PersonelKayit1", "PersonelListesi1",
                                           "KullaniciGruplari1"));

} // namespace
} // namespace zv::records::test
