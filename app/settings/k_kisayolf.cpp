#include "app/settings/k_kisayolf.h"

#include "ui_k_kisayolf.h"

#include "app/forms/formopen.h"
#include "app/forms/messages.h"
#include "app/forms/shortcuts.h"
#include "app/forms/shortcutstext.h"
#include "app/session/loginstate.h"
#include "app/settings/shortcutlist.h"
#include "app/shell/childwindow.h"
#include "platform/core/guard.h"

#include <QCloseEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace zv::settings {
namespace {

const QString kVarsayilanSorusu = QStringLiteral("Varsayılan kısayollar yüklensin mi?");

QString ampersandsiz(QString text)
{
    const qsizetype at = text.indexOf(u'&');
    if (at >= 0)
        text.remove(at, 1);
    return text;
}

void komutlar(const QList<QAction*>& actions, QList<QAction*>& out)
{
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        if (QMenu* alt = action->menu())
            komutlar(alt->actions(), out);
        else if (!action->objectName().isEmpty())
            out.append(action);
    }
}

} // namespace

QList<KisayolSatiri> anaMenuSatirlari(const QMenuBar& menu)
{
    const std::optional<forms::ShortcutFile> dosya = forms::ShortcutFile::read(forms::anaMenuKisayolDosyasi());
    QList<QAction*> ogeler;
    komutlar(menu.actions(), ogeler);
    QList<KisayolSatiri> satirlar;
    for (QAction* oge : ogeler) {
        if (!oge->isVisible())
            continue;
        QString kisayol = dosya ? dosya->value(oge->objectName()) : forms::shortcutToText(oge->shortcut());
        if (kisayol.trimmed().isEmpty())
            kisayol = QStringLiteral("Yok");
        satirlar.append({oge->objectName(), ampersandsiz(oge->text()), kisayol});
    }
    return satirlar;
}

TK_KisayolF::TK_KisayolF(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TK_KisayolF>())
{
    ui->setupUi(this);
    ui->ListBox1->setCurrentRow(0);
    connect(ui->ListBox1, &QListWidget::currentRowChanged, ui->PageControl1, &QStackedWidget::setCurrentIndex);
    connect(ui->BtnKapat, &QPushButton::clicked, this, [this] { shell::ChildFormKapat(*this); });
    connect(ui->BtnVeritabaniVarsayilan, &QPushButton::clicked, this,
            [this] { zv::guarded([this] { VeritabaniVarsayilanClick(); }); });
    connect(ui->BtnAnaMenuVarsayilan, &QPushButton::clicked, this,
            [this] { zv::guarded([this] { AnaMenuVarsayilanClick(); }); });
}

TK_KisayolF::~TK_KisayolF() = default;

QList<QComboBox*> TK_KisayolF::kayitKutulari() const
{
    return {ui->ComboPRIOR,  ui->ComboNEXT, ui->ComboINSERT, ui->ComboDELETE,
            ui->ComboCANCEL, ui->ComboPOST, ui->ComboREFRESH};
}

KisayolListesi& TK_KisayolF::anaMenuListesi() const
{
    return *ui->GridAnaMenu;
}

QMenuBar* TK_KisayolF::anaMenu() const
{
    QMainWindow* ana = forms::anaPencere ? forms::anaPencere->anaPencereFormu() : nullptr;
    return ana ? ana->menuBar() : nullptr;
}

void TK_KisayolF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    zv::guarded([this] { FormShow(); });
}

void TK_KisayolF::FormShow()
{
    KisayolKutulariniDoldur(kayitKutulari());
    forms::VeritabaniKisayolAyar(kayitKutulari(), true);
    const QMenuBar* menu = anaMenu();
    ui->GridAnaMenu->yukle(menu ? anaMenuSatirlari(*menu) : QList<KisayolSatiri>());
}

void TK_KisayolF::closeEvent(QCloseEvent* event)
{
    zv::guarded([this] {
        forms::VeritabaniKisayolAyar(kayitKutulari(), false);
        if (ui->GridAnaMenu->aktif()) {
            ui->GridAnaMenu->yaz(forms::anaMenuKisayolDosyasi());
            if (QMenuBar* menu = anaMenu())
                forms::AnaMenuKisayolYukle(*menu);
        }
    });
    forms::hideBalloonHint();
    QWidget::closeEvent(event);
}

void TK_KisayolF::VeritabaniVarsayilanClick()
{
    if (forms::SoruMesaji(kVarsayilanSorusu) != forms::AnswerYes)
        return;
    QFile::remove(forms::veritabaniKisayolDosyasi());
    forms::VeritabaniKisayolAyar(kayitKutulari(), true);
}

void TK_KisayolF::AnaMenuVarsayilanClick()
{
    if (forms::SoruMesaji(kVarsayilanSorusu) != forms::AnswerYes)
        return;
    QFile::remove(forms::anaMenuKisayolDosyasi());
    ui->GridAnaMenu->kapat();
    forms::BilgiVer(QStringLiteral("Değişikliklerin geçerli olabilmesi için^Mprogramı kapatıp yeniden açınız."),
                    session::oturum().MesajTipi, ui->BtnAnaMenuVarsayilan);
}

} // namespace zv::settings
