#include "app/forms/formopen.h"

#include "app/forms/helpers.h"
#include "app/forms/messages.h"
#include "app/forms/shortcuts.h"
#include "app/forms/windowmessage.h"
#include "app/session/loginstate.h"
#include "app/shell/k_panelformf.h"
#include "app/shell/kvjvtabmenu.h"
#include "app/shell/subwindowfocus.h"
#include "app/shell/windowarea.h"

#include "library/controls/bididbnavigator.h"
#include "library/controls/datasetaction.h"
#include "library/controls/kvformheader.h"
#include "library/controls/kvwinbutton.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/widgets/activation.h"
#include "platform/widgets/keyhold.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPalette>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace zv::forms {
namespace {

const QString kIslemFormSinifi = QStringLiteral("TK_IslemF");
const QString kIslemVeriSeti = QStringLiteral("Islem_Ds");
const QString kIslemAnahtari = QStringLiteral("BLKODU");
const char* const kYerlestirOzelligi = "zvChildFormYerlestir";

constexpr int kButonSayisi = zv::navigateButtonCount;
constexpr int kUstResimSinirYukseklik = 31; // taller navigators take the large pictures
constexpr int kUstResimYukseklik = 58;      // a navigator with captions under its pictures
constexpr int kYanResimGenislik = 100;      // width per button from which the caption goes beside the picture
constexpr int kUstResimGenislik = 45;       // width per button from which captions show at all

const std::array<const char*, kButonSayisi> kIpuclari{
    "İlk kayıt",
    "Önceki kayıt",
    "Sonraki kayıt",
    "Son kayıt",
    "Yeni kayıt ekle",
    "Kaydı sil",
    "Kayıtta düzeltme yap",
    "Kaydet",
    "Değişiklikleri iptal et",
    "Kaydı yenile",
};
const std::array<const char*, kButonSayisi> kBasliklar{
    "İlk", "Önceki", "Sonraki", "Son", "Yeni", "Sil", "Düzenle", "Kaydet", "Vazgeç", "Yenile",
};

// The class name without its namespace.
QString sinifAdi(const QMetaObject& sinif)
{
    const QString ad = QString::fromLatin1(sinif.className());
    return ad.mid(ad.lastIndexOf(u':') + 1);
}

bool ayniAd(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// "Sistem Tarihiniz Server Sistem Tarihi ile uyuşmuyor." for a user other than
// SYSDBA whose computer shows another day than the server.
void tarihUyarisi()
{
    if (session::oturum().SysdbaMi)
        return;
    if (QDate::currentDate() == session::oturum().SunucuTarihSaati.date())
        return;
    BilgiVer(QStringLiteral("Sistem Tarihiniz Server Sistem Tarihi ile uyuşmuyor.\nLütfen kontrol ediniz."), 1);
}

// The window of a form: its sub-window in the area, or the form itself.
QWidget* pencereOf(QWidget* form)
{
    if (auto* pencere = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return pencere;
    return form->window();
}

// Maximises or restores the child window on a double click of its header.
class BaslikCiftTiklama : public QObject
{
public:
    explicit BaslikCiftTiklama(zv::TKVFormHeader* header)
        : QObject(header)
        , m_header(header)
    {
        header->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_header && event->type() == QEvent::MouseButtonDblClick && anaPencere) {
            anaPencere->FormMinimize(m_header);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    zv::TKVFormHeader* m_header;
};

// The layout of the parent that places the widget (at any depth), or nullptr.
QLayout* yerlesimIcinde(QLayout* yerlesim, const QWidget* widget)
{
    if (!yerlesim)
        return nullptr;
    if (yerlesim->indexOf(const_cast<QWidget*>(widget)) >= 0)
        return yerlesim;
    for (int i = 0; i < yerlesim->count(); ++i)
        if (QLayout* bulunan = yerlesimIcinde(yerlesim->itemAt(i)->layout(), widget))
            return bulunan;
    return nullptr;
}

QLayout* yerlesimi(const QWidget* widget)
{
    const QWidget* ust = widget->parentWidget();
    return ust ? yerlesimIcinde(ust->layout(), widget) : nullptr;
}

// Fills its parent: the only item of the parent's own layout.
bool ustunuDolduruyor(const QWidget* widget)
{
    const QWidget* ust = widget->parentWidget();
    return ust && ust->layout() && ust->layout()->count() == 1 && ust->layout()->indexOf(widget) == 0;
}

// The height that decides which navigator is laid out.
int navigatorKonumu(const zv::TBiDiDBNavigator& navigator)
{
    return ustunuDolduruyor(&navigator) ? navigator.parentWidget()->y() : navigator.y();
}

// Makes a control, or a form's window, d pixels higher; a maximised window
// keeps its size.
void yukseklikArtir(QWidget* widget, int d)
{
    if (!widget || d <= 0)
        return;
    QWidget* hedef = isForm(widget) ? pencereOf(widget) : widget;
    if (hedef->isMaximized())
        return;
    hedef->resize(hedef->width(), hedef->height() + d);
}

QAction* formEylemi(const QWidget* form, const char* ad)
{
    const auto eylemler = form->findChildren<QAction*>(QLatin1String(ad));
    return eylemler.isEmpty() ? nullptr : eylemler.first();
}

// The hints of the template navigator AnaBiDi (as translated with the main
// window); the built-in ones without a main window.
QStringList sablonIpuclari()
{
    const zv::TBiDiDBNavigator* sablon = anaPencere ? anaPencere->AnaBiDi() : nullptr;
    return sablon ? sablon->hints() : anaBiDiIpuclari();
}

bool filtreRadyoGrubuMu(const QObject* nesne)
{
    return sinifAdi(*nesne->metaObject()) == QLatin1String("TKvFiltreRadioGroup");
}

// Lays out the form and its controls now, outer ones first, so that the
// navigators' places and widths are known before the form is first shown.
void yerlesimleriEtkinlestir(QWidget& form)
{
    form.ensurePolished();
    if (form.layout())
        form.layout()->activate();
    const auto denetimler = form.findChildren<QWidget*>();
    for (QWidget* denetim : denetimler)
        if (denetim->layout())
            denetim->layout()->activate();
}

// A dialog's caption: the main window's, followed by " - " and the header's
// title when there is a header with a title.
QString diyalogBasligi(const zv::TKVFormHeader* baslik)
{
    QString metin = anaPencere ? anaPencere->anaPencereFormu()->windowTitle() : QString();
    if (baslik && !baslik->title().isEmpty())
        metin += QStringLiteral(" - ") + baslik->title();
    return metin;
}

// Creates a form of the class and hands it to the main window; the caller
// keeps it in `form`.
QWidget* formOlustur(const FormSinifi& sinif, QPointer<QWidget>& form)
{
    QWidget* yeni = sinif.olustur();
    form = yeni;
    if (anaPencere)
        anaPencere->formOlusturuldu(*yeni);
    return yeni;
}

// Styles a new child window and registers it.
void childFormHazirla(QWidget& form, bool sekmeMenusu)
{
    zv::TKVFormHeader* baslik = shell::formHeader(&form);
    if (baslik) {
        anaPencere->AssignFormHeader(*baslik);
        new BaslikCiftTiklama(baslik);
    }
    if (sekmeMenusu)
        if (shell::TKvJvTabMenu* sekmeler = anaPencere->KvJVTabMENU())
            sekmeler->FormEkle(&form);
    // The caption is the header's title and follows it (the transaction window's
    // title names the customer once saved); a form without a header keeps its
    // own caption, and only one without any takes the main window's.
    if (baslik) {
        form.setWindowTitle(baslik->title());
        QObject::connect(baslik, &zv::TKVFormHeader::titleChanged, &form,
                         [formu = &form, baslik] { formu->setWindowTitle(baslik->title()); });
    } else if (form.windowTitle().isEmpty()) {
        form.setWindowTitle(anaPencere->anaPencereFormu()->windowTitle());
    }

    zv::TBiDiDBNavigator* secilen = nullptr;
    const auto nesneler = form.findChildren<QObject*>();
    for (QObject* nesne : nesneler) {
        if (auto* dugme = qobject_cast<zv::TKvWinButton*>(nesne)) {
            anaPencere->AssignKvWinButton(*dugme);
        } else if (auto* liste = qobject_cast<zv::ActionList*>(nesne)) {
            if (ayniAd(liste->objectName(), "actionks"))
                forms::ActionKisayolYukle(*liste);
            else if (ayniAd(liste->objectName(), "actionds"))
                forms::VeritabaniKisayolYukle(*liste);
        } else if (auto* navigator = qobject_cast<zv::TBiDiDBNavigator*>(nesne)) {
            navigator->setHints(sablonIpuclari());
            NavigatorResimleriAta(*navigator);
            if (!secilen || navigatorKonumu(*navigator) > navigatorKonumu(*secilen))
                secilen = navigator;
        } else if (filtreRadyoGrubuMu(nesne)) {
            ArkaPlanYenile({static_cast<QWidget*>(nesne)});
        }
    }
    NavigatorDuzenle(secilen);
}

// Ends a modal loop when the window is hidden or closed.
class GizlenincBitir : public QObject
{
public:
    GizlenincBitir(QWidget* pencere, QEventLoop& dongu)
        : m_dongu(dongu)
    {
        pencere->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_dongu.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_dongu;
};

void navigatorDuzenle(zv::TBiDiDBNavigator& navigator, int& n);

void panelYerlestir(QWidget* panel, QWidget* ust, QLayout* yerlesim, int sira)
{
    panel->setParent(ust);
    if (auto* kutu = qobject_cast<QBoxLayout*>(yerlesim))
        kutu->insertWidget(sira, panel);
    else if (yerlesim)
        yerlesim->addWidget(panel);
}

} // namespace

QStringList anaBiDiIpuclari()
{
    QStringList ipuclari;
    for (const char* ipucu : kIpuclari)
        ipuclari << QString::fromUtf8(ipucu);
    return ipuclari;
}

void SablonNavigatorHazirla(zv::TBiDiDBNavigator& navigator, int resimBoyu)
{
    navigator.setHints(anaBiDiIpuclari());
    for (int i = 0; i < kButonSayisi; ++i) {
        const auto dugme = zv::NavigateBtn(i);
        const QPixmap resim = navigator.glyph(dugme);
        if (!resim.isNull() && resim.width() != resimBoyu)
            navigator.setGlyph(dugme,
                               resim.scaled(resimBoyu, resimBoyu, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void NavigatorResimleriAta(zv::TBiDiDBNavigator& navigator)
{
    if (!anaPencere)
        return;
    const zv::TBiDiDBNavigator* sablon =
        navigator.height() > kUstResimSinirYukseklik ? anaPencere->AnaBiDi() : anaPencere->AnaBidi16();
    if (!sablon)
        return;
    for (int i = 0; i < kButonSayisi; ++i)
        navigator.setGlyph(zv::NavigateBtn(i), sablon->glyph(zv::NavigateBtn(i)));
}

int NavigatorDuzenle(zv::TBiDiDBNavigator* navigator)
{
    if (!navigator || !yerlesimi(navigator))
        return 0;
    int n = 0;
    try {
        navigatorDuzenle(*navigator, n);
    } catch (const std::exception& hata) {
        // The form opens with the layout done so far.
        qWarning("Navigator layout stopped: %s", hata.what());
    }
    return n;
}

namespace {

void navigatorDuzenle(zv::TBiDiDBNavigator& nav, int& n)
{
    zv::TBiDiDBNavigator* navigator = &nav;
    navigator->setButtonVisible(zv::NavigateBtn::Edit, false);
    navigator->setHints(sablonIpuclari());
    n = 0;
    for (int i = 0; i < kButonSayisi; ++i)
        if (navigator->isButtonVisible(zv::NavigateBtn(i)))
            ++n;
    if (n == 0)
        return;

    const int genislik = navigator->width() / n;
    Qt::ToolButtonStyle bicim = Qt::ToolButtonIconOnly;
    bool basliklar = true;
    if (genislik >= kYanResimGenislik) {
        bicim = Qt::ToolButtonTextBesideIcon;
    } else if (genislik >= kUstResimGenislik) {
        bicim = Qt::ToolButtonTextUnderIcon;
    } else {
        basliklar = false;
    }

    if (bicim == Qt::ToolButtonTextUnderIcon) {
        const int d = std::max(0, kUstResimYukseklik - navigator->height());
        navigator->setFixedHeight(kUstResimYukseklik);
        QWidget* ust = navigator->parentWidget();
        QWidget* ustUst = ust ? ust->parentWidget() : nullptr;
        yukseklikArtir(ust, d);
        if (ustUst)
            yukseklikArtir(ustUst, d);
        if (!isForm(ust) && !isForm(ustUst))
            yukseklikArtir(formOf(navigator), d);
    }

    // Black captions on the buttons that work; a disabled button's caption is
    // the grey of disabled text, so that it does not look as if it could be
    // pressed.
    QPalette siyah = navigator->palette();
    siyah.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    siyah.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    siyah.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    for (int i = 0; i < kButonSayisi; ++i) {
        QToolButton* dugme = navigator->button(zv::NavigateBtn(i));
        if (basliklar) {
            dugme->setText(QString::fromUtf8(kBasliklar[std::size_t(i)]));
            dugme->setToolButtonStyle(bicim);
        } else {
            // Pictures only: a caption set earlier stays under its picture.
            dugme->setToolButtonStyle(dugme->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        }
        dugme->setToolTip(dugme->toolTip() + forms::NavigatorKisayolMetni(i, true));
        QFont yazi = dugme->font();
        yazi.setBold(true);
        dugme->setFont(yazi);
        dugme->setPalette(siyah);
    }

    QWidget* form = formOf(navigator);
    if (!form)
        return;
    for (const auto& [ad, ipucu] : {std::pair{"DsPrior", "Önceki"}, std::pair{"DsNext", "Sonraki"}}) {
        if (QAction* eylem = formEylemi(form, ad)) {
            eylem->setToolTip(QString::fromUtf8(ipucu));
            if (basliklar)
                eylem->setText(QString::fromUtf8(ipucu));
        }
    }

    // The form's own prior and next buttons look like the navigator's.
    QToolButton* onceki = nullptr;
    QToolButton* sonraki = nullptr;
    const auto dugmeler = form->findChildren<QToolButton*>();
    for (QToolButton* dugme : dugmeler) {
        const QAction* eylem = dugme->defaultAction();
        if (!eylem || dugme->parentWidget() == navigator)
            continue;
        if (!onceki && eylem->objectName().contains(QLatin1String("DsPr")))
            onceki = dugme;
        else if (!sonraki && eylem->objectName().contains(QLatin1String("DsNext")))
            sonraki = dugme;
        if (onceki && sonraki)
            break;
    }
    const int dugmeGenisligi = form->width() / (n + 2);
    const QFont yazi = navigator->button(zv::NavigateBtn::First)->font();
    for (const auto& [dugme, resim] :
         {std::pair{onceki, zv::NavigateBtn::Prior}, std::pair{sonraki, zv::NavigateBtn::Next}}) {
        if (!dugme)
            continue;
        dugme->setToolButtonStyle(basliklar ? bicim : Qt::ToolButtonIconOnly);
        dugme->setFixedWidth(dugmeGenisligi);
        dugme->setIcon(QIcon(navigator->glyph(resim)));
        dugme->setFont(yazi);
    }
    if (sonraki && sonraki->parentWidget() && sonraki->parentWidget() != form)
        sonraki->parentWidget()->setFixedWidth(2 * dugmeGenisligi);
}

} // namespace

bool OndeMi(const QWidget& form)
{
    if (const auto* pencere = qobject_cast<const QMdiSubWindow*>(form.parentWidget()))
        return pencere->mdiArea() && pencere->mdiArea()->activeSubWindow() == pencere;
    return form.isActiveWindow();
}

QWidget* ChildFormBul(const QMetaObject& sinif, bool sadeceEtkin, const QString& veriSeti, double anahtar,
                      const QString& alan)
{
    if (!anaPencere || !anaPencere->mdiArea())
        return nullptr;
    QMdiArea* mdi = anaPencere->mdiArea();
    QWidget* bulunan = nullptr;
    const auto pencereler = mdi->subWindowList();
    for (QMdiSubWindow* pencere : pencereler) {
        QWidget* form = pencere->widget();
        if (!form || !form->metaObject()->inherits(&sinif))
            continue;
        if (sadeceEtkin && pencere == mdi->activeSubWindow())
            bulunan = form;
        if (veriSeti.isEmpty() || alan.isEmpty())
            continue;
        const auto* veri = form->findChild<zv::data::DataSet*>(veriSeti);
        if (!veri)
            continue;
        double deger = 0;
        if (veri->active() && !veri->isEmpty()) {
            const zv::data::Field* alanNesnesi = veri->findField(alan);
            if (!alanNesnesi)
                continue;
            try {
                deger = alanNesnesi->asFloat();
            } catch (const std::exception&) {
                continue; // a value that is no number holds no key
            }
        }
        if (deger == anahtar)
            return form;
    }
    return bulunan;
}

QWidget* MDIFormAc(const FormSinifi& sinif, QPointer<QWidget>& form, bool herZamanYeni, bool sekmeMenusu,
                   double kayitKodu)
{
    tarihUyarisi();
    if (!anaPencere || !anaPencere->FormAcilabilir(*sinif.sinif))
        return nullptr;

    bool olustur = false;
    if (sinifAdi(*sinif.sinif) == kIslemFormSinifi) {
        form = ChildFormBul(*sinif.sinif, false, kIslemVeriSeti, kayitKodu, kIslemAnahtari);
        olustur = form.isNull();
    } else {
        olustur = herZamanYeni || form.isNull();
    }

    QWidget* acilan = nullptr;
    if (olustur) {
        // A new window follows the area: maximised when the window in front is.
        const QMdiSubWindow* onceki = anaPencere->mdiArea()->activeSubWindow();
        const bool buyutulmus = onceki && onceki->isMaximized();
        acilan = formOlustur(sinif, form);
        if (formCevir)
            formCevir(*acilan);
        acilan->setAttribute(Qt::WA_DeleteOnClose);
        // A child window opens at the size its form was laid out with (its
        // .ui geometry), not at its layout's smallest size.
        const bool boyutluTasarim = acilan->testAttribute(Qt::WA_Resized);
        const QSize tasarimBoyutu = acilan->size();
        QMdiSubWindow* pencere = anaPencere->mdiArea()->addSubWindow(acilan);
        pencere->setAttribute(Qt::WA_DeleteOnClose);
        shell::OdakTakibiniSadelestir(*pencere);
        // A form that closes itself takes its window along.
        QObject::connect(acilan, &QObject::destroyed, pencere, &QObject::deleteLater);
        const bool kendiniYerlestirir = acilan->property(kYerlestirOzelligi).toBool();
        if (kendiniYerlestirir)
            ChildFormYerlestir(acilan);
        pencere->show();
        if (boyutluTasarim && !kendiniYerlestirir) {
            const QMargins cerceve = pencere->contentsMargins();
            pencere->resize(tasarimBoyutu.expandedTo(acilan->minimumSizeHint())
                            + QSize(cerceve.left() + cerceve.right(), cerceve.top() + cerceve.bottom()));
        }
        if (buyutulmus) {
            pencere->showMaximized();
        } else {
            shell::AlanaSigdir(*pencere);
            // The form may still place or size itself on its first message
            // (a saved placement): it is kept inside the area after that too.
            QTimer::singleShot(0, pencere, [pencere] {
                if (!pencere->isMaximized())
                    shell::AlanaSigdir(*pencere);
            });
        }
        yerlesimleriEtkinlestir(*acilan);
        childFormHazirla(*acilan, sekmeMenusu);
        // The transaction window takes its record and defaults from the
        // messages posted to it (this one, and the tile's): keys typed before
        // they ran wait for them, so none is lost at a busy counter.
        if (sinifAdi(*sinif.sinif) == kIslemFormSinifi)
            widgets::holdKeysUntilSettled();
        MesajGonder(acilan, WM_DEFAULTAYARYUKLE);
    } else {
        acilan = form;
        QMdiSubWindow* pencere = shell::subWindowOf(anaPencere->mdiArea(), acilan);
        if (pencere) {
            if (pencere->isMinimized())
                pencere->showNormal();
            pencere->show();
            anaPencere->mdiArea()->setActiveSubWindow(pencere);
        }
        acilan->raise();
        MesajGonder(acilan, WM_DATASETLOCATE);
    }
    if (QToolButton* dugme = anaPencere->JvCaptionButton1())
        dugme->update();
    return acilan;
}

void DialogFormAc(const FormSinifi& sinif, QPointer<QWidget>& form, bool modal)
{
    QWidget* dialog = formOlustur(sinif, form);
    if (anaPencere)
        dialog->setParent(anaPencere->anaPencereFormu(), Qt::Dialog);
    if (formCevir)
        formCevir(*dialog);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    zv::TKVFormHeader* baslik = shell::formHeader(dialog);
    if (baslik && anaPencere)
        anaPencere->AssignFormHeader(*baslik);
    dialog->setWindowTitle(diyalogBasligi(baslik));

    zv::ActionList* sonListe = nullptr;
    const auto nesneler = dialog->findChildren<QObject*>();
    for (QObject* nesne : nesneler) {
        if (auto* dugme = qobject_cast<zv::TKvWinButton*>(nesne)) {
            if (anaPencere)
                anaPencere->AssignKvWinButton(*dugme);
        } else if (auto* liste = qobject_cast<zv::ActionList*>(nesne)) {
            if (liste->tag() == 10)
                forms::ActionKisayolYukle(*liste);
            sonListe = liste;
        }
    }

    yerlesimleriEtkinlestir(*dialog);
    if (auto* navigator = dialog->findChild<zv::TBiDiDBNavigator*>(QStringLiteral("BiDiDBNavigator1"))) {
        navigator->setHints(sablonIpuclari());
        NavigatorDuzenle(navigator);
        if (const zv::TBiDiDBNavigator* sablon = anaPencere ? anaPencere->AnaBiDi() : nullptr)
            for (int i = 0; i < kButonSayisi; ++i)
                navigator->setGlyph(zv::NavigateBtn(i), sablon->glyph(zv::NavigateBtn(i)));
    }

    if (sonListe) {
        auto* yardim = new QAction(dialog);
        yardim->setObjectName(QStringLiteral("Yardim1"));
        yardim->setShortcut(QKeySequence(Qt::Key_F1));
        yardim->setToolTip(QStringLiteral("Yardım"));
        yardim->setText(QString());
        QObject::connect(yardim, &QAction::triggered, dialog, [] {
            if (anaPencere)
                anaPencere->Yardim1Click();
        });
        sonListe->addAction(yardim);
    }

    if (!modal)
        return;
    const QPointer<QWidget> tutulan(dialog);
    if (auto* d = qobject_cast<QDialog*>(dialog)) {
        d->exec();
        widgets::restoreActivation(anaPencere ? anaPencere->anaPencereFormu() : nullptr);
    } else {
        dialog->setWindowModality(Qt::ApplicationModal);
        QEventLoop dongu;
        GizlenincBitir bitir(dialog, dongu);
        dialog->show();
        dongu.exec();
    }
    delete tutulan.data();
    form = nullptr;
}

void ChildFormYerlestir(QWidget* form)
{
    if (!form || !anaPencere)
        return;
    QMdiSubWindow* pencere = shell::subWindowOf(anaPencere->mdiArea(), form);
    if (!pencere) {
        // Called while the form is being made: the opener places it in its window.
        form->setProperty(kYerlestirOzelligi, true);
        return;
    }
    const QMainWindow* ana = anaPencere->anaPencereFormu();
    const QWidget* istemci = ana->centralWidget() ? ana->centralWidget() : ana;
    const shell::TKvJvTabMenu* sekmeler = anaPencere->KvJVTabMENU();
    const int sekmeYuksekligi = sekmeler ? sekmeler->height() : 0;
    const int pay = form->findChild<QWidget*>(QStringLiteral("StatusBar1")) ? 10 : 5;
    pencere->setMinimumSize(790, 630 - sekmeYuksekligi);
    pencere->move(0, 0);
    pencere->resize(istemci->width() - pay, istemci->height() - sekmeYuksekligi - pay);
}

int PanelFormdaGoster(QWidget* panel, const QString& baslik, zv::ActionList* actions, QWidget* olcuDenetimi)
{
    QPointer<shell::TK_PanelFormF> cerceve;
    DialogFormAc(cerceve, false);
    const std::unique_ptr<shell::TK_PanelFormF> sahip(cerceve.data());

    QList<QAction*> tasinan;
    if (actions) {
        const QList<QAction*> eylemler = actions->actions();
        for (auto it = eylemler.crbegin(); it != eylemler.crend(); ++it) {
            actions->removeAction(*it);
            sahip->actionList2().addAction(*it);
            tasinan.append(*it);
        }
    }

    // Where the panel came from, to put it back afterwards.
    QWidget* eskiUst = panel->parentWidget();
    QLayout* eskiYerlesim = eskiUst ? yerlesimIcinde(eskiUst->layout(), panel) : nullptr;
    const int eskiSira = eskiYerlesim ? eskiYerlesim->indexOf(panel) : -1;
    const QRect eskiKonum = panel->geometry();
    const QSize eskiEnAz = panel->minimumSize();
    const QSize eskiEnCok = panel->maximumSize();
    const bool eskiGorunur = !panel->isHidden();
    if (eskiYerlesim)
        eskiYerlesim->removeWidget(panel);

    QWidget* yer = sahip->panelArea();
    panel->setParent(yer);
    if (olcuDenetimi)
        panel->setFixedSize(olcuDenetimi->width() - 100, olcuDenetimi->height() - 100);
    if (yer->layout())
        yer->layout()->addWidget(panel);
    panel->show();
    if (zv::TKVFormHeader* ust = sahip->header()) {
        ust->setTitle(baslik);
        sahip->setWindowTitle(diyalogBasligi(ust));
    }
    sahip->adjustSize();

    const int sonuc = sahip->exec();

    panel->hide();
    if (yer->layout())
        yer->layout()->removeWidget(panel);
    panel->setMinimumSize(eskiEnAz);
    panel->setMaximumSize(eskiEnCok);
    panelYerlestir(panel, eskiUst, eskiYerlesim, eskiSira);
    if (!eskiYerlesim)
        panel->setGeometry(eskiKonum);
    panel->setVisible(eskiGorunur);
    for (auto it = tasinan.crbegin(); it != tasinan.crend(); ++it) {
        sahip->actionList2().removeAction(*it);
        actions->addAction(*it);
    }
    return sonuc;
}

} // namespace zv::forms
