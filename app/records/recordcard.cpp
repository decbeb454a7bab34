#include "app/records/recordcard.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/entertab.h"
#include "app/forms/formmessages.h"
#include "app/forms/messages.h"
#include "app/forms/recordchecks.h"
#include "app/forms/savequestion.h"
#include "app/session/loginstate.h"

#include "library/controls/bididbnavigator.h"
#include "library/controls/datasetaction.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/abort.h"
#include "platform/core/guard.h"
#include "platform/data/dataerror.h"

#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace zv::records {

bool AyarYuklemeMesaji(QEvent* event, const std::function<void()>& adim)
{
    if (event->type() != forms::WM_DEFAULTAYARYUKLE)
        return false;
    zv::guarded(adim);
    return true;
}

bool KaydetSorupKapat(data::DataSet& dataSet, QCloseEvent* event)
{
    bool kapansin = false;
    zv::guarded([&] { kapansin = forms::KaydetSor(dataSet); });
    if (!kapansin) {
        event->ignore();
        return false;
    }
    forms::hideBalloonHint();
    event->accept();
    return true;
}

TKayitKarti::TKayitKarti(const QString& tablo, QWidget* parent)
    : QWidget(parent)
    , m_tr(std::make_unique<fb::Transaction>(app::D_Genel->Ana_DB.attachment()))
    , m_tablo(tablo)
    , m_baglanti(app::D_Genel->Ana_DB, m_tr.get(), {&m_ds})
{
    setAttribute(Qt::WA_DeleteOnClose);
}

TKayitKarti::~TKayitKarti()
{
    // The widgets go before the data source and data set they show. The form
    // built on the card is gone by now: nothing said on the way may reach it.
    for (QObject* nesne : findChildren<QObject*>())
        nesne->blockSignals(true);
    m_source.blockSignals(true);
    m_ds.blockSignals(true);
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    if (m_referansiBirak)
        m_referansiBirak();
}

namespace {

QHash<QString, quint64>& kayitSurumleri()
{
    static QHash<QString, quint64> surumler;
    return surumler;
}

} // namespace

quint64 KayitSurumu(const QString& tablo)
{
    return kayitSurumleri().value(tablo);
}

void TKayitKarti::kartiKur(std::span<const KartAlani> alanlar, const QList<QAction*>& eylemler)
{
    m_actions = new ActionList(this);
    m_actions->setObjectName(QStringLiteral("ActionKS"));
    for (QAction* eylem : eylemler)
        m_actions->addAction(eylem);
    m_actionDS = new ActionList(this);
    m_actionDS->setObjectName(QStringLiteral("ActionDS"));

    const QString uretec = m_tablo + QStringLiteral("_GEN");
    data::RecordTable(m_tablo, alanlar, QStringLiteral("BLKODU"), uretec).setUp(m_ds);
    m_ds.setTransaction(m_tr.get());
    // The data set stores every save and delete committed (retaining) and
    // rolls back a cancel: a record counts as saved only once it is committed.
    m_ds.setAutoCommit(true);
    connect(&m_ds, &data::EditableDataSet::stored, this, [this] { ++kayitSurumleri()[m_tablo]; });

    m_ds.afterCancel = [this](data::DataSet&) { kayitAdimi(); };
    m_ds.onStoreError = [this](data::EditableDataSet&, const std::exception& hata, bool onayHatasi) {
        kayitHatasi(hata, onayHatasi);
    };
    // The key comes from the generator as soon as a new record starts.
    m_anahtarlar = std::make_unique<data::NewKeys>(*m_tr, uretec);
    m_ds.onNewRecord = [this](data::DataSet& ds) {
        ds.fieldByName(QStringLiteral("BLKODU")).setValue(m_anahtarlar->next());
    };
}

void TKayitKarti::kayitHatasi(const std::exception&, bool onayHatasi)
{
    // A commit that failed was rolled back: the record was not stored, and one
    // being saved stays in edit with its values.
    if (!onayHatasi)
        return;
    forms::BilgiVerDur(true,
                       m_ds.editing() ? QStringLiteral("Kayıt kaydedilemedi: veritabanı kaydı onaylamadı. "
                                                       "Bilgiler formda duruyor; yeniden kaydedebilirsiniz.")
                                      : QStringLiteral("Kayıt silinemedi: veritabanı silmeyi onaylamadı."),
                       session::oturum().MesajTipi, m_denetimler.navigator);
}

void TKayitKarti::denetimleriBagla(const KartDenetimleri& denetimler)
{
    m_denetimler = denetimler;
    m_source.setDataSet(&m_ds);
    for (data::DataAware* denetim : denetimler.bagli)
        denetim->setDataSource(&m_source);

    TBiDiDBNavigator* nav = denetimler.navigator;
    nav->setDataSource(&m_source);
    nav->setConfirmDelete(false);
    for (NavigateBtn dugme : QList<NavigateBtn>{NavigateBtn::First, NavigateBtn::Last} + denetimler.gizliDugmeler)
        nav->setButtonVisible(dugme, false);
    // The form's own commands stand for the buttons it hides: their keys are
    // the form's alone (two owners of PgUp would leave the key doing nothing).
    for (NavigateBtn dugme : denetimler.gizliDugmeler)
        nav->leaveActionToForm(dugme);
    // The navigator's record actions, with their keyboard shortcuts.
    nav->setDataSourceAct(&m_source);
    nav->setActionList(m_actionDS);

    for (QWidget* w : denetimler.enterIleGecenler)
        w->installEventFilter(this);
    if (denetimler.grid) {
        denetimler.grid->setDataSource(&m_source);
        denetimler.grid->installEventFilter(this);
    }
    if (denetimler.memo)
        denetimler.memo->installEventFilter(this);
}

void TKayitKarti::YetkiGerekli(int tur, const QString& yetki) const
{
    if (!app::YetkiKontrol(tur, yetki, m_denetimler.navigator))
        abortSilently();
}

void TKayitKarti::SilmeyiOnayla(const QString& yetki) const
{
    YetkiGerekli(app::YetkiRedSil, yetki);
    if (forms::SoruSor(forms::DeleteQuestion) != forms::AnswerYes)
        abortSilently();
}

void TKayitKarti::TanimDenetle(data::Field& tanim, const QString& bosMesaji, const QString& ayniMesaji,
                               QWidget* denetim)
{
    const int mesajTipi = session::oturum().MesajTipi;
    forms::BilgiVerDur(tanim.asString().trimmed().isEmpty(), bosMesaji, mesajTipi, denetim);
    forms::BilgiVerDur(forms::AyniDegerSay(tanim) > 0, ayniMesaji, mesajTipi, denetim);
}

void TKayitKarti::OranTutarDenetle(data::Field& oran, data::Field& tutar, bool gerekli, const QString& mesaj,
                                   QWidget* denetim)
{
    const double oranDegeri = oran.asFloat();
    const double tutarDegeri = tutar.asFloat();
    forms::BilgiVerDur(gerekli && !(oranDegeri + tutarDegeri > 0), mesaj, session::oturum().MesajTipi, denetim);
    oran.setValue(oranDegeri);
    tutar.setValue(tutarDegeri);
}

void TKayitKarti::kayitAdimi()
{
    if (m_ds.afterScroll)
        m_ds.afterScroll(m_ds);
}

void TKayitKarti::WMDefaultAyarYukle()
{
    app::TabloAc(m_ds, m_tablo, QString(), QStringLiteral("BLKODU"));
    if (session::oturum().AcilacakKayitKodu > 0) {
        m_ds.locate(QStringLiteral("BLKODU"), session::oturum().AcilacakKayitKodu);
        session::oturum().AcilacakKayitKodu = 0;
    }
    kayitAdimi();
}

bool TKayitKarti::event(QEvent* event)
{
    if (AyarYuklemeMesaji(event, [this] { WMDefaultAyarYukle(); }))
        return true;
    return QWidget::event(event);
}

bool TKayitKarti::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && m_denetimler.memo && watched == m_denetimler.memo) {
        m_denetimler.memo->selectAll();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* tus = static_cast<QKeyEvent*>(event);
    if (tus->key() != Qt::Key_Return && tus->key() != Qt::Key_Enter)
        return false;
    if (m_denetimler.grid && watched == m_denetimler.grid) {
        m_denetimler.ilkAlan->setFocus(Qt::OtherFocusReason);
        return true;
    }
    QChar key = QLatin1Char('\r');
    forms::FormEnterTab(static_cast<QWidget*>(watched)->window(), key);
    return key.isNull();
}

void TKayitKarti::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    m_denetimler.ilkAlan->setFocus(Qt::OtherFocusReason);
}

void TKayitKarti::closeEvent(QCloseEvent* event)
{
    if (KaydetSorupKapat(m_ds, event) && m_referansiBirak)
        m_referansiBirak();
}

} // namespace zv::records
