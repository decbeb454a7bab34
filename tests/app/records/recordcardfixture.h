#pragma once

#include "app/session/loginstate.h"
#include "library/controls/bididbnavigator.h"
#include "platform/core/guard.h"
#include "platform/data/dbcombobox.h"

#include "tests/app/data/datamodulefixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <gtest/gtest.h>

#include <exception>
#include <memory>

namespace zv::records::test {

// A record card window (accounts, transaction types) on a database the suite
// shares. Before each test the accounts and the transaction types are emptied,
// the user is SYSDBA with message type 1 and no record is handed over; the
// exceptions that reach the error handler are kept in `hatalar`.
template <class Form>
class KayitKartiTesti : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { modul = std::make_unique<app::test::ConnectedModule>(); }
    static void TearDownTestSuite() { modul.reset(); }

    void SetUp() override
    {
        modul->execute(QStringLiteral("DELETE FROM ISLEMTUR"));
        modul->execute(QStringLiteral("DELETE FROM HESAP"));
        session::oturum().SysdbaMi = true;
        session::oturum().MesajTipi = 1;
        session::oturum().AcilacakKayitKodu = 0;
        zv::setExceptionHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                hatalar << QString::fromUtf8(x.what());
            }
        });
    }

    void TearDown() override
    {
        delete form.data();
        zv::setExceptionHandler({});
    }

    // Opens the window as the form opener does: shown, then its rows loaded.
    void ac()
    {
        form = new Form;
        form->show();
        form->WMDefaultAyarYukle();
        forms::test::settle();
    }

    // Clicks a button of the record navigator.
    void dugme(NavigateBtn hangi)
    {
        auto* nav = form->template findChild<TBiDiDBNavigator*>(QStringLiteral("BiDiDBNavigator1"));
        ASSERT_NE(nav, nullptr);
        forms::test::settle();
        nav->button(hangi)->click();
        forms::test::settle();
    }

    static void yaz(QWidget* w, const QString& metin)
    {
        w->setFocus();
        tuslar(w, metin);
    }

    // Types the text sign by sign as key events (Turkish letters too).
    static void tuslar(QWidget* w, const QString& metin)
    {
        for (const QChar sign : metin) {
            QKeyEvent basis(QEvent::KeyPress, 0, Qt::NoModifier, QString(sign));
            QApplication::sendEvent(w, &basis);
            QKeyEvent birakis(QEvent::KeyRelease, 0, Qt::NoModifier, QString(sign));
            QApplication::sendEvent(w, &birakis);
        }
    }

    // The user picks an item of a drop-down.
    static void sec(data::DBComboBox* combo, int sira)
    {
        combo->setCurrentIndex(sira);
        emit combo->activated(sira);
    }

    static QStringList ogeler(const QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    QString sonMesaj() const { return kutular.boxes.isEmpty() ? QString() : kutular.boxes.last().text; }

    static inline std::unique_ptr<app::test::ConnectedModule> modul;
    app::test::MessageBoxRecorder kutular;
    QPointer<Form> form;
    QStringList hatalar;
};

} // namespace zv::records::test
