#include "app/records/k_islemmenuf.h"

#include "app/data/d_genel.h"
#include "app/forms/formmessages.h"
#include "app/forms/formopen.h"
#include "app/forms/messages.h"
#include "app/forms/windowmessage.h"
#include "app/program/folders.h"
#include "app/records/islemmenuresimleri.h"
#include "app/records/recordcard.h"
#include "app/session/loginstate.h"
#include "app/settings/ayar.h"
#include "app/shell/childwindow.h"

#include "library/controls/datasetaction.h"
#include "library/controls/kvformheader.h"

#include "platform/core/guard.h"
#include "platform/widgets/formplacement.h"

#include "ui_k_islemmenuf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace zv::records {

namespace {

// The empty working date: the box's lowest date, shown blank.
const QDate kBosTarih(100, 1, 1);

constexpr qint64 kTusAraligi = 100;     // ms between accepted key moves
constexpr qint64 kTekerlekAraligi = 50; // ms between accepted wheel moves

const QColor kEtiketRengi(0x77, 0x77, 0x77);
const QColor kSeciliEtiketRengi(0x00, 0x73, 0xE6);

const char* const kTag = "tag";

bool ozelTus(int tus)
{
    switch (tus) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

void etiketRengi(QLabel& etiket, const QColor& renk)
{
    QPalette palet = etiket.palette();
    palet.setColor(QPalette::WindowText, renk);
    etiket.setPalette(palet);
}

} // namespace

// ------------------------------------------------------------------ TItemPanel

TItemPanel::TItemPanel(TK_IslemMenuF* menu, QWidget* parent)
    : QFrame(parent)
    , m_menu(menu)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette palet = palette();
    palet.setColor(QPalette::Window, Qt::white);
    setPalette(palet);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

qint64 TItemPanel::islemTuruKodu() const
{
    const QString ad = objectName();
    const QString onEk = QLatin1String(kAdOnEki);
    if (!ad.startsWith(onEk))
        return 0;
    bool sayi = false;
    const qint64 kod = ad.mid(onEk.size()).toLongLong(&sayi);
    return sayi ? kod : 0;
}

void TItemPanel::secimGoster(bool secili)
{
    m_secili = secili;
    if (m_arkaplan)
        m_arkaplan->setPixmap(secili ? m_menu->m_secili : m_menu->m_secilmemis);
    if (m_etiket) {
        QFont yazi = m_etiket->font();
        yazi.setUnderline(secili);
        m_etiket->setFont(yazi);
        etiketRengi(*m_etiket, secili ? kSeciliEtiketRengi : kEtiketRengi);
    }
}

bool TItemPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Within the pause after a move even Esc belongs to the tile, which
        // swallows it, rather than to the window's "Kapat".
        auto* tus = static_cast<QKeyEvent*>(event);
        if (ozelTus(tus->key()) && m_menu->beklemede(kTusAraligi)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* tus = static_cast<QKeyEvent*>(event);
        bool yutuldu = false;
        zv::guarded([&] { yutuldu = m_menu->KutuOzelTus(this, tus); });
        if (yutuldu)
            return true;
        if (tus->key() == Qt::Key_Left || tus->key() == Qt::Key_Right) {
            focusNextPrevChild(tus->key() == Qt::Key_Right);
            return true;
        }
    }
    return QFrame::event(event);
}

void TItemPanel::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    secimGoster(true);
}

void TItemPanel::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    secimGoster(false);
}

// ------------------------------------------------------------------ TK_IslemMenuF

TK_IslemMenuF::TK_IslemMenuF(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TK_IslemMenuF>())
    , m_actionKS(new zv::ActionList(this))
    , m_secilmemis(secilmemisKutuResmi())
    , m_secili(seciliKutuResmi())
    , m_cerceve(logoCerceveResmi())
    , m_logosuz(logosuzResim())
    , m_baglanti(app::D_Genel->Ana_DB, nullptr, {&IslemTur_Q, &IslemTur_Ds})
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    IslemTur_Q.setObjectName(QStringLiteral("IslemTur_Q"));
    IslemTur_Ds.setObjectName(QStringLiteral("IslemTur_Ds"));
    IslemTur_Ds.setSql(QStringList{QStringLiteral("SELECT * FROM ISLEMTUR"), QStringLiteral("WHERE BLKODU=:BLKODU")});

    m_actionKS->setObjectName(QStringLiteral("ActionKS"));
    m_actionKS->addAction(ui->Yenile);
    m_actionKS->addAction(ui->Kapat);
    connect(ui->Yenile, &QAction::triggered, this, [this] { zv::guarded([this] { YenileExecute(); }); });
    connect(ui->Kapat, &QAction::triggered, this, [this] { KapatExecute(); });

    // The working date may be emptied: the lowest date stands for "no date".
    ui->DateEditCALISMATARIHI->setBlankDate(kBosTarih);
    ui->DateEditCALISMATARIHI->installEventFilter(this);

    ui->PageControl1->setCurrentIndex(0);
    ui->ScrollBox1->installEventFilter(this);
    ui->ScrollBox1->viewport()->installEventFilter(this);
    ui->ScrollBoxIcerik->hide();

    QElapsedTimer saat;
    saat.start();
    m_saat = [saat] { return saat.elapsed(); };

    K_IslemMenuF = this;
}

TK_IslemMenuF::~TK_IslemMenuF()
{
    if (K_IslemMenuF == this)
        K_IslemMenuF = nullptr;
}

void TK_IslemMenuF::setSaat(std::function<qint64()> saat)
{
    m_saat = std::move(saat);
    m_hareketVar = false;
}

QDate TK_IslemMenuF::calismaTarihi() const
{
    const QDate tarih = ui->DateEditCALISMATARIHI->date();
    return tarih.isValid() && tarih != kBosTarih ? tarih : QDate();
}

void TK_IslemMenuF::setCalismaTarihi(const QDate& tarih)
{
    ui->DateEditCALISMATARIHI->setDate(tarih.isValid() && tarih > kBosTarih ? tarih : kBosTarih);
}

QDateEdit* TK_IslemMenuF::DateEditCALISMATARIHI() const
{
    return ui->DateEditCALISMATARIHI;
}

QScrollArea* TK_IslemMenuF::ScrollBox1() const
{
    return ui->ScrollBox1;
}

zv::TKVFormHeader* TK_IslemMenuF::KVFormHeader1() const
{
    return ui->KVFormHeader1;
}

QAction* TK_IslemMenuF::YenileAction() const
{
    return ui->Yenile;
}

QAction* TK_IslemMenuF::KapatAction() const
{
    return ui->Kapat;
}

TItemPanel* TK_IslemMenuF::kutu(qint64 islemTuruKodu) const
{
    for (TItemPanel* k : m_kutular)
        if (k->islemTuruKodu() == islemTuruKodu)
            return k;
    return nullptr;
}

// ---- building

void TK_IslemMenuF::WMDefaultAyarYukle()
{
    const settings::TKvStorage* depo = m_ayarDeposu;
    if (!depo)
        depo = settings::ProgramAyarlari;
    namespace ayarlar = settings::ayarlar;
    m_boyut = depo ? ayarlar::ISLEMMENUBOYUT.get(*depo) : ayarlar::ISLEMMENUBOYUT.defaultValue();
    m_siralama = depo ? ayarlar::ISLEMMENUSIRALAMA.get(*depo) : ayarlar::ISLEMMENUSIRALAMA.defaultValue();
    // Only three sizes exist; anything else is drawn small.
    if (m_boyut < 0 || m_boyut > 2)
        m_boyut = 0;
    KutulariOlustur();
    if (!m_kutular.isEmpty() && forms::OndeMi(*this))
        m_kutular.first()->setFocus();
}

void TK_IslemMenuF::YenileExecute()
{
    KutulariOlustur();
}

void TK_IslemMenuF::KapatExecute()
{
    shell::ChildFormKapat(*this);
}

int TK_IslemMenuF::kutuAlaniGenisligi(int adet, const KutuOlculeri& olcu) const
{
    const QRect alan = ui->ScrollBox1->contentsRect();
    int genislik = alan.width();
    const KutuIzgarasi izgara = kutuIzgarasi(genislik, adet, olcu);
    // A grid taller than the box brings the vertical scroll bar, which takes its
    // width from the box: lay out within what is left so no tile is cut off.
    if (izgara.sutun > 0 && olcu.bosluk + izgara.satir * (olcu.kenar + olcu.bosluk) > alan.height())
        genislik -= ui->ScrollBox1->verticalScrollBar()->sizeHint().width();
    return genislik;
}

void TK_IslemMenuF::KutulariOlustur()
{
    QPointer<QWidget> odak = QApplication::focusWidget();
    const bool odakKutudaydi = odak && kutuBul(odak);

    QWidget* icerik = ui->ScrollBoxIcerik;
    icerik->hide();
    const QList<TItemPanel*> eskiler = std::exchange(m_kutular, {});
    qDeleteAll(eskiler);
    m_sonKutuAlani = ui->ScrollBox1->size();
    m_olusturuldu = true;

    IslemTur_Q.close();
    if (!app::D_Genel)
        return;
    IslemTur_Q.setTransaction(&app::D_Genel->Ana_Tr);
    IslemTur_Ds.setTransaction(&app::D_Genel->Ana_Tr);
    QStringList sql{QStringLiteral("SELECT * FROM ISLEMTUR")};
    const QString sira = siralamaSatiri(m_siralama);
    if (!sira.isEmpty())
        sql << sira;
    IslemTur_Q.setSql(sql);
    IslemTur_Q.open();
    IslemTur_Q.fetchAll();

    const int adet = IslemTur_Q.recordCount();
    const KutuOlculeri olcu = kutuOlculeri(m_boyut);
    const int genislik = kutuAlaniGenisligi(adet, olcu);
    const KutuIzgarasi izgara = kutuIzgarasi(genislik, adet, olcu);
    if (izgara.sutun == 0)
        return;

    icerik->resize(genislik, olcu.bosluk + izgara.satir * (olcu.kenar + olcu.bosluk));
    IslemTur_Q.first();
    for (int i = 0; i < adet && !IslemTur_Q.eof(); ++i) {
        m_kutular.append(kutuOlustur(i, izgara, olcu));
        IslemTur_Q.next();
    }
    icerik->show();

    // A menu rebuilt behind another window keeps its place: focusing a tile
    // would bring it forward.
    if (!forms::OndeMi(*this))
        return;
    if (odak && !odakKutudaydi)
        odak->setFocus();
    else if (!m_kutular.isEmpty())
        m_kutular.first()->setFocus();
}

TItemPanel* TK_IslemMenuF::kutuOlustur(int sira, const KutuIzgarasi& izgara, const KutuOlculeri& olcu)
{
    const qint64 kod = qRound64(IslemTur_Q.fieldByName(QStringLiteral("BLKODU")).asFloat());
    const bool logoVar = !IslemTur_Q.fieldByName(QStringLiteral("LOGO")).isNull();
    const int kenar = olcu.kenar;

    auto* kutu = new TItemPanel(this, ui->ScrollBoxIcerik);
    kutu->setObjectName(QLatin1String(TItemPanel::kAdOnEki) + QString::number(kod));
    kutu->setGeometry(QRect(izgara.konum(sira, olcu), QSize(kenar, kenar)));

    kutu->m_arkaplan = new QLabel(kutu);
    kutu->m_arkaplan->setGeometry(0, 0, kenar, kenar);
    kutu->m_arkaplan->setScaledContents(true);
    kutu->m_arkaplan->setAlignment(Qt::AlignCenter);
    kutu->m_arkaplan->setProperty(kTag, 1);

    kutu->m_cerceve = new QLabel(kutu);
    kutu->m_cerceve->setGeometry((kenar - olcu.cerceve) / 2, kenar - olcu.cerceve - (olcu.logoKaydirma / 4) * 3,
                                 olcu.cerceve, olcu.cerceve);
    kutu->m_cerceve->setScaledContents(true);
    kutu->m_cerceve->setPixmap(m_cerceve);

    kutu->m_logo = new QLabel(kutu);
    kutu->m_logo->setGeometry((kenar - olcu.logo) / 2, kenar - olcu.logo - olcu.logoKaydirma, olcu.logo, olcu.logo);
    kutu->m_logo->setAlignment(Qt::AlignCenter);
    kutu->m_logo->setPixmap(logoResmi(kod, logoVar, olcu.logo));

    kutu->m_etiket = new QLabel(IslemTur_Q.fieldByName(QStringLiteral("ISLEM_TANIMI")).asString(), kutu);
    kutu->m_etiket->setGeometry(20, olcu.yaziUst, kenar - 40, 50);
    kutu->m_etiket->setWordWrap(true);
    kutu->m_etiket->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont yazi(QStringLiteral("Tahoma"));
    yazi.setBold(true);
    yazi.setPointSize(olcu.yaziBoyu);
    kutu->m_etiket->setFont(yazi);
    kutu->m_etiket->setProperty(kTag, 1);

    parcaBagla(kutu);
    for (QLabel* parca : {kutu->m_arkaplan, kutu->m_cerceve, kutu->m_logo, kutu->m_etiket})
        parcaBagla(parca);
    kutu->secimGoster(false);
    kutu->show();
    return kutu;
}

QPixmap TK_IslemMenuF::logoResmi(qint64 kod, bool logoVar, int kenar)
{
    QImage logo;
    if (logoVar) {
        IslemTur_Ds.close();
        IslemTur_Ds.setParam(QStringLiteral("BLKODU"), double(kod));
        IslemTur_Ds.open();
        if (!IslemTur_Ds.isEmpty())
            logo = islemTuruLogosu(IslemTur_Ds.fieldByName(QStringLiteral("LOGO")).value().toByteArray());
        IslemTur_Ds.close();
    }
    // A logo that does not decode shows like a missing one.
    QPixmap resim = logo.isNull() ? m_logosuz : QPixmap::fromImage(logo);
    if (resim.width() > kenar || resim.height() > kenar)
        resim = resim.scaled(kenar, kenar, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return resim;
}

void TK_IslemMenuF::parcaBagla(QWidget* parca)
{
    parca->setCursor(Qt::PointingHandCursor);
    parca->setMouseTracking(true);
    parca->installEventFilter(this);
}

TItemPanel* TK_IslemMenuF::kutuBul(QObject* nesne) const
{
    for (QObject* o = nesne; o; o = o->parent()) {
        if (auto* kutu = qobject_cast<TItemPanel*>(o))
            return m_kutular.contains(kutu) ? kutu : nullptr;
        if (o == this)
            break;
    }
    return nullptr;
}

TItemPanel* TK_IslemMenuF::odaktakiKutu() const
{
    auto* kutu = qobject_cast<TItemPanel*>(QApplication::focusWidget());
    return kutu && m_kutular.contains(kutu) ? kutu : nullptr;
}

// ---- opening and moving

void TK_IslemMenuF::PanelITEMSClick(QWidget* kaynak)
{
    TItemPanel* kutu = qobject_cast<TItemPanel*>(kaynak);
    if (!kutu && kaynak)
        kutu = qobject_cast<TItemPanel*>(kaynak->parentWidget());
    if (!kutu)
        return;
    const qint64 kod = kutu->islemTuruKodu();
    if (!IslemFormuAc)
        return;
    if (QWidget* islemFormu = IslemFormuAc())
        forms::MesajGonder(islemFormu, forms::WM_DEFAULTAYARYUKLE, 1, kod);
}

void TK_IslemMenuF::PanelITEMSMouseMove(QWidget* kaynak)
{
    if (TItemPanel* kutu = kutuBul(kaynak); kutu && !kutu->hasFocus())
        kutu->setFocus(Qt::MouseFocusReason);
}

bool TK_IslemMenuF::FormKeyDown(QKeyEvent* event)
{
    const int tus = event->key();
    if (tus != Qt::Key_Return && tus != Qt::Key_Enter && tus != Qt::Key_Space)
        return false;
    TItemPanel* kutu = odaktakiKutu();
    if (!kutu)
        return false;
    PanelITEMSClick(kutu);
    return true;
}

bool TK_IslemMenuF::beklemede(qint64 aralik) const
{
    return m_hareketVar && m_saat() - m_sonHareket < aralik;
}

bool TK_IslemMenuF::KutuOzelTus(TItemPanel* kutu, QKeyEvent* event)
{
    const int tus = event->key();
    if (!ozelTus(tus))
        return FormKeyDown(event);
    if (beklemede(kTusAraligi))
        return true;
    m_sonHareket = m_saat();
    m_hareketVar = true;
    switch (tus) {
    case Qt::Key_Up:
        yukariAsagi(kutu, false);
        return true;
    case Qt::Key_Down:
        yukariAsagi(kutu, true);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return FormKeyDown(event);
    default:
        return false;
    }
}

void TK_IslemMenuF::yukariAsagi(TItemPanel* kutu, bool asagi)
{
    const QRect yer = kutu->geometry();
    TItemPanel* hedef = nullptr;
    for (TItemPanel* k : m_kutular) {
        if (k->x() != yer.x())
            continue;
        if (asagi && k->y() > yer.y()) {
            hedef = k;
            break;
        }
        if (!asagi && k->y() < yer.y())
            hedef = k;
    }
    if (hedef) {
        hedef->setFocus(Qt::OtherFocusReason);
        ui->ScrollBox1->ensureWidgetVisible(hedef, 0, 0);
    }
}

bool TK_IslemMenuF::tekerlekHareketi(bool asagi)
{
    TItemPanel* kutu = odaktakiKutu();
    if (!kutu)
        return false;
    if (beklemede(kTekerlekAraligi))
        return true;
    m_sonHareket = m_saat();
    m_hareketVar = true;
    yukariAsagi(kutu, asagi);
    return true;
}

bool TK_IslemMenuF::FormMouseWheelDown()
{
    return tekerlekHareketi(true);
}

bool TK_IslemMenuF::FormMouseWheelUp()
{
    return tekerlekHareketi(false);
}

// ---- events

bool TK_IslemMenuF::event(QEvent* event)
{
    if (AyarYuklemeMesaji(event, [this] { WMDefaultAyarYukle(); }))
        return true;
    return QWidget::event(event);
}

bool TK_IslemMenuF::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == ui->ScrollBox1 && m_olusturuldu && ui->ScrollBox1->size() != m_sonKutuAlani)
            zv::guarded([this] { KutulariOlustur(); });
        break;
    case QEvent::Wheel:
        if (watched == ui->ScrollBox1->viewport() || kutuBul(watched)) {
            const auto* tekerlek = static_cast<QWheelEvent*>(event);
            const int yon = tekerlek->angleDelta().y();
            if (yon != 0 && (yon < 0 ? FormMouseWheelDown() : FormMouseWheelUp()))
                return true;
        }
        break;
    case QEvent::MouseMove:
        if (auto* parca = qobject_cast<QWidget*>(watched); parca && kutuBul(parca))
            PanelITEMSMouseMove(parca);
        break;
    case QEvent::MouseButtonRelease: {
        auto* parca = qobject_cast<QWidget*>(watched);
        const auto* fare = static_cast<QMouseEvent*>(event);
        if (parca && fare->button() == Qt::LeftButton && parca->rect().contains(fare->position().toPoint())
            && kutuBul(parca)) {
            zv::guarded([this, parca] { PanelITEMSClick(parca); });
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (watched == ui->DateEditCALISMATARIHI) {
            // Delete empties the working date; so does Backspace over the whole text.
            const auto* tus = static_cast<QKeyEvent*>(event);
            const QLineEdit* satir = ui->DateEditCALISMATARIHI->findChild<QLineEdit*>();
            const bool hepsiSecili = satir && !satir->text().isEmpty() && satir->selectedText() == satir->text();
            if (tus->key() == Qt::Key_Delete || (tus->key() == Qt::Key_Backspace && hepsiSecili)) {
                setCalismaTarihi({});
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TK_IslemMenuF::wheelEvent(QWheelEvent* event)
{
    const int yon = event->angleDelta().y();
    if (yon != 0 && (yon < 0 ? FormMouseWheelDown() : FormMouseWheelUp())) {
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

QWidget* TK_IslemMenuF::yerlesimPenceresi()
{
    if (auto* pencere = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return pencere;
    return this;
}

QString TK_IslemMenuF::yerlesimDosyasi() const
{
    return program::IniDizini() + QStringLiteral("K_IslemMenuF_Setting_") + session::oturum().KullaniciAdi
        + QStringLiteral(".ini");
}

void TK_IslemMenuF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_yerlesimYuklendi)
        return;
    m_yerlesimYuklendi = true;
    zv::guarded(
        [this] { widgets::restorePlacement(*yerlesimPenceresi(), yerlesimDosyasi(), QStringLiteral("K_IslemMenuF")); });
    setCalismaTarihi(session::oturum().SunucuTarihSaati.date());
}

void TK_IslemMenuF::closeEvent(QCloseEvent* event)
{
    if (m_yerlesimYuklendi)
        zv::guarded([this] {
            widgets::savePlacement(*yerlesimPenceresi(), yerlesimDosyasi(), QStringLiteral("K_IslemMenuF"));
        });
    if (K_IslemMenuF == this)
        K_IslemMenuF = nullptr;
    forms::hideBalloonHint();
    event->accept();
}

QDate MenuCalismaTarihi()
{
    return K_IslemMenuF ? K_IslemMenuF->calismaTarihi() : QDate();
}

} // namespace zv::records
