#include "app/forms/formmessages.h"
#include "app/forms/windowmessage.h"
#include "app/records/k_hesapf.h"
#include "app/records/k_islemturf.h"

#include "library/grid/kvrxdbgrid.h"
#include "platform/data/dblineedit.h"
#include "platform/data/dbmemo.h"

#include "tests/app/records/recordcardfixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace zv::records {
namespace {

// What sets the two record cards apart for these tests.
template <class Form>
struct Kart;

template <>
struct Kart<TK_HesapF>
{
    // A row named KAYIT<key> that saves as it is.
    static QString satir(int kod)
    {
        return QStringLiteral("INSERT INTO HESAP (BLKODU, TIP, TANIM) VALUES (%1, 1, 'KAYIT%1')").arg(kod);
    }
    static QString tanim(int kod) { return QStringLiteral("SELECT TANIM FROM HESAP WHERE BLKODU = %1").arg(kod); }
    static data::EditableDataSet& ds(TK_HesapF& form) { return form.Hesap_Ds(); }
    static QPointer<TK_HesapF>& referans() { return K_HesapF; }
};

template <>
struct Kart<TK_IslemTurF>
{
    static QString satir(int kod)
    {
        return QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, BEDELSIZ) VALUES (%1, 'KAYIT%1', 1)")
            .arg(kod);
    }
    static QString tanim(int kod)
    {
        return QStringLiteral("SELECT ISLEM_TANIMI FROM ISLEMTUR WHERE BLKODU = %1").arg(kod);
    }
    static data::EditableDataSet& ds(TK_IslemTurF& form) { return form.IslemTur_Ds(); }
    static QPointer<TK_IslemTurF>& referans() { return K_IslemTurF; }
};

// The lifecycle every record card shares, run on each of them.
template <class Form>
class KayitKartlari : public test::KayitKartiTesti<Form>
{
protected:
    void SetUp() override
    {
        test::KayitKartiTesti<Form>::SetUp();
        for (int kod : {31, 32, 33})
            this->modul->execute(Kart<Form>::satir(kod));
    }

    data::EditableDataSet& ds() { return Kart<Form>::ds(*this->form); }

    template <class T>
    T* bul(const char* ad)
    {
        T* w = this->form->template findChild<T*>(QLatin1String(ad));
        EXPECT_NE(w, nullptr) << ad;
        return w;
    }

    static void enter(QWidget* w)
    {
        QKeyEvent basis(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w, &basis);
    }
};

using Kartlar = ::testing::Types<TK_HesapF, TK_IslemTurF>;
TYPED_TEST_SUITE(KayitKartlari, Kartlar);

TYPED_TEST(KayitKartlari, TheLoadMessageOpensEveryRowAndMovesToTheHandedOverKey)
{
    this->form = new TypeParam;
    session::oturum().AcilacakKayitKodu = 32;
    forms::MesajGonder(this->form, forms::WM_DEFAULTAYARYUKLE);
    forms::test::settle();
    ASSERT_TRUE(this->ds().active());
    EXPECT_EQ(this->ds().fieldByName(QStringLiteral("BLKODU")).asFloat(), 32);
    EXPECT_EQ(session::oturum().AcilacakKayitKodu, 0);
    this->ds().fetchAll();
    EXPECT_EQ(this->ds().recordCount(), 3);

    // Without a handed-over key the first row by key shows.
    this->form->WMDefaultAyarYukle();
    EXPECT_EQ(this->ds().fieldByName(QStringLiteral("BLKODU")).asFloat(), 31);
    EXPECT_TRUE(this->hatalar.isEmpty()) << this->hatalar.join('\n').toStdString();
}

TYPED_TEST(KayitKartlari, EnterFromTheGridGoesToTheNameAndTheMemoSelectsItsText)
{
    this->ac();
    QApplication::setActiveWindow(this->form);
    auto* tanim = this->template bul<data::DBLineEdit>("DBEdit1");
    auto* grid = this->template bul<TKVRXDBGrid>("ASRXDBGrid1");
    auto* memo = this->template bul<data::DBMemo>("DBMemo1");
    ASSERT_TRUE(tanim && grid && memo);
    EXPECT_EQ(QApplication::focusWidget(), tanim) << "the name has the focus when the window first shows";

    grid->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    this->enter(grid);
    EXPECT_EQ(QApplication::focusWidget(), tanim);

    memo->setPlainText(QStringLiteral("bir açıklama"));
    memo->setFocus();
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("bir açıklama"));
}

TYPED_TEST(KayitKartlari, ClosingAsksToSaveAndLetsGoOfTheGlobalReference)
{
    this->ac();
    QPointer<TypeParam>& referans = Kart<TypeParam>::referans();
    referans = this->form;
    this->yaz(this->template bul<data::DBLineEdit>("DBEdit1"), QStringLiteral("X"));
    ASSERT_EQ(this->ds().state(), data::DataSetState::Edit);

    this->kutular.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(this->form->close());
    EXPECT_EQ(this->ds().state(), data::DataSetState::Edit);
    EXPECT_EQ(referans, this->form);

    this->kutular.answers = {QMessageBox::Yes};
    EXPECT_TRUE(this->form->close());
    EXPECT_TRUE(referans.isNull());
    forms::test::settle();
    EXPECT_TRUE(this->form.isNull()) << "the window frees itself";
    // Yes saved the name as typed.
    const QString kayitli = this->modul->column(Kart<TypeParam>::tanim(31)).value(0);
    EXPECT_TRUE(kayitli.contains(QLatin1Char('X'))) << kayitli.toStdString();
    EXPECT_TRUE(this->hatalar.isEmpty()) << this->hatalar.join('\n').toStdString();
}

} // namespace
} // namespace zv::records
