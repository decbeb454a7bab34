/*
 * Drives a transaction window in tests the way a user does, with key, focus and click events, and
 * reads back what it shows and stores. The free functions find controls by object name.
 * IslemFixture prepares the session, the definitions and the settings before a window exists; a
 * test then usually goes through yeniForm, yeniKayit, doldur and kaydet. Results can be read at
 * two levels: alan and metin look at the window's dataset, satir and tekDeger at the database.
 */
#pragma once

#include "app/data/d_genel.h"
#include "app/forms/formats.h"
#include "app/forms/messages.h"
#include "app/records/dbmaskedit.h"
#include "app/records/k_islemf.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "tests/app/data/datamodulefixture.h"
#include "tests/app/records/islemtanimlari.h"
#include "tests/support/children.h"

#include "library/controls/bididbnavigator.h"
#include "library/controls/kvformheader.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/data/dbcheckbox.h"
#include "platform/data/dbcombobox.h"
#include "platform/data/dblineedit.h"
#include "platform/data/dbnumberedit.h"
#include "platform/fb/statement.h"
#include "platform/widgets/balloonhint.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace zv::records::test {

using app::test::ConnectedModule;
using app::test::MessageBoxRecorder;

// The window's controls and commands, by their names in the form (its code
// has them in ui).
inline zv::TKVFormHeader* KVFormHeader1(const TK_IslemF& form)
{
    // The string has to equal the object name set in the form. A control renamed there still
    // compiles here and is missed only when a test runs, which holds for all these lookups.
    return zv::test::child<zv::TKVFormHeader>(form, QStringLiteral("KVFormHeader1"));
}
inline zv::TBiDiDBNavigator* BiDiDBNavigator1(const TK_IslemF& form)
{
    return zv::test::child<zv::TBiDiDBNavigator>(form, QStringLiteral("BiDiDBNavigator1"));
}
inline zv::TKVRXDBGrid* ASRXDBGrid1(const TK_IslemF& form)
{
    return zv::test::child<zv::TKVRXDBGrid>(form, QStringLiteral("ASRXDBGrid1"));
}
inline data::DBComboBox* ComboISLEMTURU(const TK_IslemF& form)
{
    return zv::test::child<data::DBComboBox>(form, QStringLiteral("ComboISLEMTURU"));
}
inline data::DBLineEdit* EditADISOYADI(const TK_IslemF& form)
{
    return zv::test::child<data::DBLineEdit>(form, QStringLiteral("EditADISOYADI"));
}
inline data::DBLineEdit* EditMAKBUZNO(const TK_IslemF& form)
{
    return zv::test::child<data::DBLineEdit>(form, QStringLiteral("EditMAKBUZNO"));
}
inline data::DBLineEdit* EditFATURANO(const TK_IslemF& form)
{
    return zv::test::child<data::DBLineEdit>(form, QStringLiteral("EditFATURANO"));
}
inline data::DBLineEdit* DBEditTESISATNO(const TK_IslemF& form)
{
    return zv::test::child<data::DBLineEdit>(form, QStringLiteral("DBEditTESISATNO"));
}
inline DBMaskEdit* JvDBMaskEdit1(const TK_IslemF& form)
{
    return zv::test::child<DBMaskEdit>(form, QStringLiteral("JvDBMaskEdit1"));
}
inline QWidget* DateEditTARIH(const TK_IslemF& form)
{
    // Asked for as a plain QWidget, so tests reach only what every widget has, such as focus and
    // enabled state.
    return zv::test::child<QWidget>(form, QStringLiteral("DateEditTARIH"));
}
inline data::DBNumberEdit* CalcTUTARANA(const TK_IslemF& form)
{
    return zv::test::child<data::DBNumberEdit>(form, QStringLiteral("CalcTUTARANA"));
}
inline data::DBNumberEdit* CalcTUTARUCRET(const TK_IslemF& form)
{
    return zv::test::child<data::DBNumberEdit>(form, QStringLiteral("CalcTUTARUCRET"));
}
inline data::DBNumberEdit* CalcTUTARKOMISYON(const TK_IslemF& form)
{
    return zv::test::child<data::DBNumberEdit>(form, QStringLiteral("CalcTUTARKOMISYON"));
}
inline data::DBNumberEdit* CalcTUTARTOPLAM(const TK_IslemF& form)
{
    return zv::test::child<data::DBNumberEdit>(form, QStringLiteral("CalcTUTARTOPLAM"));
}
inline data::DBCheckBox* DBCheckBox1(const TK_IslemF& form)
{
    return zv::test::child<data::DBCheckBox>(form, QStringLiteral("DBCheckBox1"));
}
inline data::DBCheckBox* CheckTAHSILEDILDI(const TK_IslemF& form)
{
    return zv::test::child<data::DBCheckBox>(form, QStringLiteral("CheckTAHSILEDILDI"));
}
inline data::DBCheckBox* CheckODENDI(const TK_IslemF& form)
{
    return zv::test::child<data::DBCheckBox>(form, QStringLiteral("CheckODENDI"));
}
inline data::DBComboBox* ComboTAHSILATTIPI(const TK_IslemF& form)
{
    return zv::test::child<data::DBComboBox>(form, QStringLiteral("ComboTAHSILATTIPI"));
}
inline data::DBComboBox* ComboTAHSILATHESABI(const TK_IslemF& form)
{
    return zv::test::child<data::DBComboBox>(form, QStringLiteral("ComboTAHSILATHESABI"));
}
inline data::DBComboBox* ComboODEMETIPI(const TK_IslemF& form)
{
    return zv::test::child<data::DBComboBox>(form, QStringLiteral("ComboODEMETIPI"));
}
inline data::DBComboBox* ComboODEMEHESABI(const TK_IslemF& form)
{
    return zv::test::child<data::DBComboBox>(form, QStringLiteral("ComboODEMEHESABI"));
}
inline QWidget* GroupTAHSILAT(const TK_IslemF& form)
{
    return zv::test::child<QWidget>(form, QStringLiteral("GroupTAHSILAT"));
}
inline QWidget* GroupODEME(const TK_IslemF& form)
{
    return zv::test::child<QWidget>(form, QStringLiteral("GroupODEME"));
}
inline QWidget* ScrollONCEKI(const TK_IslemF& form)
{
    return zv::test::child<QWidget>(form, QStringLiteral("ScrollONCEKI"));
}
inline QLabel* LabelTOPLAMANA(const TK_IslemF& form)
{
    return zv::test::child<QLabel>(form, QStringLiteral("LabelTOPLAMANA"));
}
inline QLabel* LabelTOPLAMUCRET(const TK_IslemF& form)
{
    return zv::test::child<QLabel>(form, QStringLiteral("LabelTOPLAMUCRET"));
}
inline QLabel* LabelTOPLAMKOMISYON(const TK_IslemF& form)
{
    return zv::test::child<QLabel>(form, QStringLiteral("LabelTOPLAMKOMISYON"));
}
inline QLabel* LabelTOPLAMGENEL(const TK_IslemF& form)
{
    return zv::test::child<QLabel>(form, QStringLiteral("LabelTOPLAMGENEL"));
}
inline QToolButton* ToolButtonMakbuzYazdir(const TK_IslemF& form)
{
    return zv::test::child<QToolButton>(form, QStringLiteral("ToolButtonMakbuzYazdir"));
}
inline QAction* eylem(const TK_IslemF& form, const QString& ad)
{
    // The name is a parameter here, so one function serves all the form's actions. An action is a
    // QObject and not a widget.
    return zv::test::child<QAction>(form, ad);
}

// A transaction window on a fresh database with the definitions of
// islemTanimlariniYaz and a third type:
//  type 3 "TELEFON": installation numbers through the mask "(9999) 999 99 99;1;"
class IslemFixture : public ::testing::Test
{
public:
    // The members declared at the end of the class are already built when this body runs, so db is
    // connected and ayarlar exists. The session is reached through a free function and not held by
    // the fixture, so the fields tests rely on are set again here instead of being taken over from
    // an earlier test.
    IslemFixture()
    {
        session::oturum().KullaniciAdi = QStringLiteral("SYSDBA");
        session::oturum().SysdbaMi = true;
        session::oturum().MesajTipi = 2;
        // A fixed server time keeps the dates in new records independent of the day the tests run.
        session::oturum().SunucuTarihSaati = QDateTime(QDate(2024, 5, 10), QTime(10, 0));
        // Zero means that no particular record is asked for when a window opens.
        session::oturum().AcilacakKayitKodu = 0;
        forms::ParaFormatiAyarla(2, QStringLiteral("TL"));
        islemTanimlariniYaz(db);
        db.execute(QStringLiteral("INSERT INTO ISLEMTUR (BLKODU, ISLEM_TANIMI, UCRET_ORANI, UCRET_TUTARI, "
                                  "TESISAT_NO_MASK, BEDELSIZ) VALUES (3, 'TELEFON', 0, 2, '(9999) 999 99 99;1;', 0)"));
        // The settings are declared before yeniForm hands the storage to a window.
        settings::declareAyar(ayarlar);
    }

    // The current balloon is found through a free function, so one left up could be read by the
    // next test through balonMetni.
    ~IslemFixture() override { forms::hideBalloonHint(); }

    // A shown transaction window that has read its settings.
    std::unique_ptr<TK_IslemF> yeniForm()
    {
        // The storage and the two pointers are handed over before show, so that whatever the
        // window does on being shown finds them. A test that wants its own baglantilar or
        // raporServisi sets them before this call. The window keeps using the fixture's ayarlar,
        // so it must be destroyed before the fixture; a local variable in the test body is.
        auto form = std::make_unique<TK_IslemF>();
        form->Kayit.setAyarDeposu(&ayarlar);
        form->setBaglantilar(baglantilar, raporServisi);
        form->resize(1000, 700);
        form->show();
        // Qt gives a widget real focus only in the active window, and yaz depends on setFocus
        // taking effect.
        QApplication::setActiveWindow(form.get());
        return form;
    }

    // The message the form sends itself for a new record of the type.
    static void yeniKayit(TK_IslemF& form, int tur) { form.WMDefaultAyarYukle(1, tur); }

    // Types into a line edit as the user does, replacing what it shows.
    static void yaz(QLineEdit* kutu, const QString& metin)
    {
        // Taking the focus also makes the control that had it lose it, so its text is committed as
        // if the user had moved on. The new text stays in this box until the focus leaves it or
        // ayril is called. An empty metin just clears the box.
        kutu->setFocus();
        QTest::keyClick(kutu, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(kutu, Qt::Key_Delete);
        // Key by key, with their text (Turkish letters have no key code of their own).
        for (const QChar harf : metin) {
            // A line edit inserts the text of the event and not its key code, so Key_unknown with
            // "Ğ" types the letter.
            QKeyEvent basma(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(harf));
            QApplication::sendEvent(kutu, &basma);
            QKeyEvent birakma(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(harf));
            QApplication::sendEvent(kutu, &birakma);
        }
    }

    // The user leaves a control: what was typed goes into the field.
    static void ayril(QWidget* kontrol)
    {
        // Only the event is sent; the real focus stays where it was. That is enough for a line
        // edit to report that editing has finished, and no second control is needed to move to.
        QFocusEvent cikis(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(kontrol, &cikis);
    }

    // Picks the item of the value in a drop-down, as the user does.
    static void sec(data::DBComboBox* combo, const QString& deger)
    {
        // values() runs parallel to the items and holds what is stored, so deger is the stored
        // value, such as "1", and not the caption shown. When it is absent the assertion fails the
        // test and leaves this function, but the calling test carries on with the combo unchanged.
        const int sira = combo->values().indexOf(deger);
        ASSERT_GE(sira, 0) << deger.toStdString();
        combo->setCurrentIndex(sira);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand. It also goes out when the item was already current, which lets doldur pick the
        // same type again.
        emit combo->activated(sira);
    }

    static void gir(data::DBComboBox* combo)
    {
        // Tells the combo that it was entered, without moving the real focus.
        QFocusEvent giris(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(combo, &giris);
    }

    // Clicking a disabled button does nothing in Qt, so a call here does not prove a save; check
    // the dataset state or the stored row.
    static void kaydet(TK_IslemF& form) { BiDiDBNavigator1(form)->button(NavigateBtn::Post)->click(); }

    static double alan(TK_IslemF& form, const char* ad)
    {
        // Reads the dataset's current record, including changes not yet posted.
        return form.Islem_Ds.fieldByName(QString::fromLatin1(ad)).asFloat();
    }
    static QString metin(TK_IslemF& form, const char* ad)
    {
        return form.Islem_Ds.fieldByName(QString::fromLatin1(ad)).asString();
    }

    // The balloon hint up now: its text and the control it points at.
    static QString balonMetni()
    {
        // With no balloon up this gives an empty text, and balonKontrolu gives null.
        widgets::BalloonHint* balon = forms::currentBalloonHint();
        return balon ? balon->text() : QString();
    }
    static QWidget* balonKontrolu()
    {
        widgets::BalloonHint* balon = forms::currentBalloonHint();
        return balon ? balon->anchor() : nullptr;
    }

    // A complete new transaction of type 1: name, installation number, amount
    // 100 and the type picked again, so the fee follows the amount.
    void doldur(TK_IslemF& form, const QString& ad = QStringLiteral("AHMET KAYA"),
                const QString& tesisat = QStringLiteral("12345"))
    {
        // Needs a record open for entry, normally from yeniKayit, and does not save it. The name
        // needs no ayril because typing the amount moves the focus away. The amount must be in its
        // field before the type is picked: with 100 there, type 1 gives a fee of 100 * 2 % + 1.5 =
        // 3.5.
        yaz(EditADISOYADI(form), ad);
        yaz(CalcTUTARANA(form), QStringLiteral("100"));
        ayril(CalcTUTARANA(form));
        sec(ComboISLEMTURU(form), QStringLiteral("1"));
        yaz(DBEditTESISATNO(form), tesisat);
        ayril(DBEditTESISATNO(form));
    }

    // The stored row of the key: the columns asked for, in their order.
    QVariantList satir(const QString& kolonlar, double blkodu)
    {
        // A transaction of its own sees only what has been committed, so a row the window has not
        // really saved does not appear.
        fb::Transaction tr(db.dm().Ana_DB.attachment());
        // kolonlar goes into the SQL as it stands, so it can hold expressions as well as column
        // names. The key is a double and is written with 'f' and no decimals, because the default
        // format would turn 1000000 into 1e+06.
        fb::Statement sorgu(tr,
                            QStringLiteral("SELECT ") + kolonlar + QStringLiteral(" FROM ISLEM WHERE BLKODU=")
                                + QString::number(blkodu, 'f', 0));
        sorgu.execute();
        QVariantList degerler;
        // The key selects at most one row; without a match the returned list is empty.
        if (sorgu.fetch())
            for (int i = 0; i < sorgu.columnCount(); ++i)
                degerler << sorgu.value(i);
        return degerler;
    }

    // The first value of the query's column, or an empty string when there are no rows.
    QString tekDeger(const QString& sql) { return db.column(sql).value(0); }

    ConnectedModule db;
    settings::TKvStorage ayarlar;
    // What the windows of yeniForm ask of the program around them (none: no
    // search or report menu), and the report service their receipts print
    // through (none: no receipt print).
    IslemPenceresiBaglantilari* baglantilar = nullptr;
    reports::TKvRapor* raporServisi = nullptr;
};

} // namespace zv::records::test
