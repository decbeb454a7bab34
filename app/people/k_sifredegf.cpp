#include "app/people/k_sifredegf.h"

#include "app/data/d_genel.h"
#include "app/data/passwordcipher.h"
#include "app/data/recordhelpers.h"
#include "app/data/servermode.h"
#include "app/forms/formopen.h"
#include "app/forms/messages.h"
#include "app/session/loginstate.h"

#include "platform/core/guard.h"
#include "platform/fb/sqllexer.h"
#include "platform/fb/statement.h"
#include "platform/fb/transaction.h"

#include "ui_k_sifredegf.h"

namespace zv::people {

bool SifreDegistir()
{
    forms::DialogFormAc(K_SifreDegF, false);
    const std::unique_ptr<TK_SifreDegF> form(K_SifreDegF.data());
    return form && form->exec() == QDialog::Accepted;
}

TK_SifreDegF::TK_SifreDegF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_SifreDegF>())
{
    ui->setupUi(this);
    connect(ui->ButtonDEGISTIR, &QPushButton::clicked, this, [this] { zv::guarded([this] { Degistir(); }); });
    connect(ui->ButtonIPTAL, &QPushButton::clicked, this, &QDialog::reject);
}

TK_SifreDegF::~TK_SifreDegF() = default;

void TK_SifreDegF::Degistir()
{
    const auto dur = [](QLineEdit* kutu, const QString& metin) {
        kutu->setFocus(Qt::OtherFocusReason);
        forms::BilgiVer(metin, session::oturum().MesajTipi, kutu);
    };
    const QString eski = ui->EditESKI->text();
    const QString yeni = ui->EditYENI->text();
    const QString tekrar = ui->EditTEKRAR->text();
    if (eski.isEmpty())
        return dur(ui->EditESKI, QStringLiteral("Eski şifreyi girmelisiniz."));
    if (yeni.isEmpty())
        return dur(ui->EditYENI, QStringLiteral("Yeni şifreyi girmelisiniz."));
    if (tekrar.isEmpty())
        return dur(ui->EditTEKRAR, QStringLiteral("Şifre Tekrarını girmelisiniz."));
    if (yeni != tekrar)
        return dur(ui->EditTEKRAR, QStringLiteral("Girdiğiniz yeni şifreler uyumsuz."));
    if (eski != session::oturum().KullaniciSifresi)
        return dur(ui->EditESKI, QStringLiteral("Girdiğiniz eski şifre uyumsuz."));
    // A user's password is stored exactly as typed or not at all.
    if (!session::oturum().SysdbaMi && !app::SifreSaklanabilir(yeni))
        return dur(ui->EditYENI, app::SaklanamayanSifreMetni());
    if (session::oturum().SysdbaMi)
        yoneticiSifresiniDegistir(yeni);
    else
        kullaniciSifresiniDegistir(yeni);
    accept();
}

void TK_SifreDegF::yoneticiSifresiniDegistir(const QString& yeni)
{
    app::DbConnection& db = app::D_Genel->Ana_DB;
    fb::Transaction tr(db.attachment());
    tr.ensureStarted();
    // A Firebird server checks the password itself: its user management
    // changes the password of the user this connection logged in as, which
    // is SYSDBA on every route that comes here (DDL takes no parameters, so
    // the quotes are doubled).
    if (!app::gomuluMotor(db.params.database)) {
        fb::Statement degistir(tr,
                               QStringLiteral("ALTER CURRENT USER SET PASSWORD ") + fb::sqllexer::stringLiteral(yeni));
        degistir.execute();
    }
    // The embedded engine checks nothing: the login compares with the verifier,
    // which follows the password on every route.
    if (app::dogrulayiciTablosuVar(tr))
        app::yoneticiDogrulayiciYaz(tr, yeni);
    tr.commit();
    forms::BilgiVer(QStringLiteral("Yetkili şifreniz değiştirildi."), 1);
}

void TK_SifreDegF::kullaniciSifresiniDegistir(const QString& yeni)
{
    fb::Transaction& tr = app::D_Genel->Ana_Tr;
    tr.ensureStarted();
    {
        // The enciphered form may hold any byte (a zero byte too): it goes in as
        // a parameter, never into the statement's text.
        fb::Statement guncelle(tr,
                               QStringList{QStringLiteral("UPDATE PERSONEL SET USERPWD=:USERPWD"),
                                           QStringLiteral("WHERE BLPERKODU=:BLPERKODU")}
                                   .join(QStringLiteral("\r\n")));
        guncelle.setParam(QStringLiteral("USERPWD"), app::SifreEncode(yeni));
        guncelle.setParam(QStringLiteral("BLPERKODU"), session::oturum().ServerPersonelBlKodu);
        guncelle.execute();
    }
    // Rolled back when the commit fails: the change must not ride along with a
    // later commit of the shared transaction.
    fb::commitRetainingOrRollback(tr);
    forms::BilgiVer(QStringLiteral("Kullanıcı şifreniz değiştirildi."), 1);
}

} // namespace zv::people
