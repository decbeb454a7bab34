#include "app/settings/k_kisayolformf.h"

#include "ui_k_kisayolformf.h"

#include "app/forms/formopen.h"
#include "app/forms/messages.h"
#include "app/forms/shortcuts.h"
#include "app/forms/shortcutstext.h"
#include "app/session/loginstate.h"
#include "app/settings/shortcutlist.h"
#include "library/controls/datasetaction.h"
#include "platform/core/guard.h"

#include <QAction>
#include <QFile>
#include <QTimer>

namespace zv::settings {
namespace {

const QString kVarsayilanSorusu = QStringLiteral("Varsayılan kısayollar yüklensin mi?");
const QString kYenidenAcin =
    QStringLiteral("Değişikliklerin geçerli olabilmesi için^Maktif formu kapatıp yeniden açınız.");

} // namespace

TK_KisayolFormF::TK_KisayolFormF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TK_KisayolFormF>())
{
    ui->setupUi(this);
    connect(ui->BtnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnVarsayilan, &QPushButton::clicked, this, [this] { zv::guarded([this] { VarsayilanClick(); }); });
    connect(ui->BtnKayitVarsayilan, &QPushButton::clicked, this,
            [this] { zv::guarded([this] { KayitVarsayilanClick(); }); });
}

TK_KisayolFormF::~TK_KisayolFormF() = default;

void TK_KisayolFormF::setActionList(zv::ActionList& list)
{
    m_list = &list;
}

QList<QComboBox*> TK_KisayolFormF::kayitKutulari() const
{
    return {ui->ComboPRIOR, ui->ComboNEXT, ui->ComboINSERT, ui->ComboDELETE, ui->ComboCANCEL, ui->ComboPOST};
}

KisayolListesi& TK_KisayolFormF::kisayolListesi() const
{
    return *ui->GridKisayollar;
}

bool TK_KisayolFormF::kayitSekmesiGorunur() const
{
    return ui->PageControl1->isTabVisible(ui->PageControl1->indexOf(ui->TabKayitKisayollari));
}

QString TK_KisayolFormF::formAdi() const
{
    return m_list && m_list->host() ? m_list->host()->objectName() : QString();
}

void TK_KisayolFormF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    zv::guarded([this] { FormShow(); });
}

void TK_KisayolFormF::FormShow()
{
    ui->PageControl1->setCurrentWidget(ui->TabKisayollar);
    KisayolKutulariniDoldur(kayitKutulari());
    forms::VeritabaniKisayolAyar(kayitKutulari(), true);
    const QWidget* form = m_list ? m_list->host() : nullptr;
    const bool navigatorVar = form && form->findChild<QWidget*>(QStringLiteral("BiDiDBNavigator1"));
    ui->PageControl1->setTabVisible(ui->PageControl1->indexOf(ui->TabKayitKisayollari), navigatorVar);

    QList<KisayolSatiri> satirlar;
    if (m_list) {
        for (const QAction* action : m_list->actions()) {
            if (!action->isVisible())
                continue;
            const QString kisayol = forms::shortcutToText(action->shortcut());
            satirlar.append(
                {action->objectName(), action->text(), kisayol.isEmpty() ? QStringLiteral("Yok") : kisayol});
        }
    }
    ui->GridKisayollar->yukle(satirlar);
}

bool TK_KisayolFormF::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The activation that follows the notice's own message box is not a new one.
        if (m_etkinlesmeyiAtla)
            m_etkinlesmeyiAtla = false;
        else
            QTimer::singleShot(0, this, [this] { zv::guarded([this] { FormActivate(); }); });
    }
    return QDialog::event(event);
}

void TK_KisayolFormF::FormActivate()
{
    if (formAdi().isEmpty() || QFile::exists(forms::formKisayolDosyasi(formAdi())))
        return;
    const QString baslik = m_list->host()->windowTitle();
    m_etkinlesmeyiAtla = session::oturum().MesajTipi == 1;
    // The header sits right above the key list: the balloon hangs above it, off the keys.
    forms::BilgiVer(u'"' + baslik + QStringLiteral("\" Formunda^M")
                        + QStringLiteral("Yapabileceğiniz işlemler için kısayolları inceleyebilirsiniz..."),
                    session::oturum().MesajTipi, ui->KVFormHeader1, widgets::BalloonSide::Above);
}

void TK_KisayolFormF::done(int result)
{
    zv::guarded([this] {
        if (ui->GridKisayollar->aktif()) {
            forms::VeritabaniKisayolAyar(kayitKutulari(), false);
            if (!formAdi().isEmpty())
                ui->GridKisayollar->yaz(forms::formKisayolDosyasi(formAdi()));
        }
        if (m_list)
            forms::ActionKisayolYukle(*m_list);
    });
    forms::hideBalloonHint();
    QDialog::done(result);
}

void TK_KisayolFormF::VarsayilanClick()
{
    if (forms::SoruMesaji(kVarsayilanSorusu) != forms::AnswerYes)
        return;
    if (!formAdi().isEmpty())
        QFile::remove(forms::formKisayolDosyasi(formAdi()));
    ui->GridKisayollar->kapat();
    forms::BilgiVer(kYenidenAcin, session::oturum().MesajTipi, ui->BtnVarsayilan);
}

void TK_KisayolFormF::KayitVarsayilanClick()
{
    if (forms::SoruMesaji(kVarsayilanSorusu) != forms::AnswerYes)
        return;
    QFile::remove(forms::veritabaniKisayolDosyasi());
    forms::VeritabaniKisayolAyar(kayitKutulari(), true);
    forms::BilgiVer(kYenidenAcin, session::oturum().MesajTipi, ui->BtnKayitVarsayilan);
}

void KisayolFormAc(zv::ActionList& list)
{
    forms::DialogFormAc(K_KisayolFormF, false);
    const std::unique_ptr<TK_KisayolFormF> editor(K_KisayolFormF.data());
    if (!editor)
        return;
    editor->setActionList(list);
    editor->exec();
}

} // namespace zv::settings
