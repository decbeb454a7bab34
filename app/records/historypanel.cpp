/*
 * Turns the record's customer history and recent transactions into labels, rows and totals, and
 * the user's clicks on them into changes of the record. A history lookup, direct or in the
 * background, ends in oncekiIslemleriYerlestir, which rebuilds the labels or fills the
 * installation number; m_gosterilenGecmis keeps the statement behind them, so that the same one is
 * not looked up twice in a row. A label clicked passes through eventFilter to TesisatNoSec, whose
 * highlight tesisatGorunumunuGeriAl takes back. The recent rows lie in the record's Sepet_Q and
 * their totals in its SonIslemler; SonIslemleriGoster brings the total labels in line after either
 * changes.
 */
#include "app/records/historypanel.h"
#include "app/records/islemkaydi.h"
#include "app/records/recordgrid.h"

#include "ui_k_islemf.h"

#include "app/data/recordhelpers.h"
#include "app/forms/formats.h"
#include "app/forms/messages.h"
#include "app/forms/savequestion.h"
#include "app/session/loginstate.h"

#include "library/grid/kvrxdbgrid.h"

#include "platform/core/guard.h"
#include "platform/data/dataaware.h"
#include "platform/data/dbcombobox.h"
#include "platform/data/dblineedit.h"
#include "platform/data/editabledataset.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTextOption>

#include <array>
#include <utility>

namespace zv::records {

namespace {

using data::Field;

const QColor kOncekiRenk(0x55, 0x55, 0x55);
const QColor kOncekiUzerinde(0x00, 0x6C, 0xD9);

// One earlier installation number of the customer history panel.
class GecmisEtiketi : public QLabel
{
public:
    // The number is kept as a property besides the text, because the text also holds the name;
    // TesisatNoSec reads the property and need not take the text apart.
    GecmisEtiketi(const QString& metin, const QString& tesisatNo, QWidget* parent)
        : QLabel(metin, parent)
    {
        setProperty("tesisatNo", tesisatNo);
        renklendir(false);
        setCursor(Qt::PointingHandCursor);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The text is the name, five tabs and the installation number: the tabs
    // stop every four blanks, so that the number stays inside the panel.
    void paintEvent(QPaintEvent*) override
    {
        QPainter boyaci(this);
        boyaci.setFont(font());
        boyaci.setPen(palette().color(QPalette::WindowText));
        QTextOption secenek(alignment());
        secenek.setWrapMode(QTextOption::NoWrap);
        // The text is drawn by hand because the tab distance is set through QTextOption. With a
        // blank 4 pixels wide the stops lie 16 apart: after a name 50 pixels wide the five tabs
        // lead to 64, 80, 96, 112 and 128, where the number starts.
        secenek.setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
        boyaci.drawText(QRectF(contentsRect()), text(), secenek);
    }

    // Sets the bold font, the underline and the text colour for the mouse over the label or away
    // from it. paintEvent takes its font and pen from these same properties, so nothing else has
    // to be kept for the state.
    void renklendir(bool uzerinde)
    {
        QFont yazi = font();
        yazi.setBold(true);
        yazi.setUnderline(uzerinde);
        setFont(yazi);
        QPalette renkler = palette();
        renkler.setColor(QPalette::WindowText, uzerinde ? kOncekiUzerinde : kOncekiRenk);
        setPalette(renkler);
    }
};

// A field of blanks only counts as empty, so a history number may still fill it.
bool bosMu(const Field& alan)
{
    return alan.asString().trimmed().isEmpty();
}

} // namespace

TGecmisPaneli::TGecmisPaneli(TIslemKaydi& kayit, QWidget* pencere)
    : QObject(pencere)
    , m_kayit(kayit)
    , m_pencere(pencere)
    , Sepet_Q_S(&kayit.Sepet_Q, this)
{}

// Keeps the address of ui, not a copy, so ui must live as long as the panel is used. It is to be
// called once: a second call would connect the buttons again and run each handler twice per click.
// The box is asked for through tesisatKutusu at each use, because the one showing can change.
void TGecmisPaneli::bagla(const Ui::TK_IslemF& ui, std::function<QWidget*()> tesisatKutusu)
{
    m_ui = &ui;
    m_tesisatKutusu = std::move(tesisatKutusu);

    connect(ui.SpeedSONISLEMAC, &QToolButton::clicked, this,
            [this] { zv::guarded([this] { SpeedSONISLEMACClick(); }); });
    connect(ui.SpeedSONISLESIL, &QToolButton::clicked, this,
            [this] { zv::guarded([this] { SpeedSONISLESILClick(); }); });
    connect(ui.SpeedSONISLETEMIZLE, &QToolButton::clicked, this,
            [this] { zv::guarded([this] { SpeedSONISLETEMIZLEClick(); }); });
    connect(ui.ASRXDBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { zv::guarded([this] { SpeedSONISLEMACClick(); }); });

    ui.ASRXDBGrid1->setDataSource(&Sepet_Q_S);
    ui.ASRXDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Odd rows light blue, even ones light yellow; date, time, installation
    // number and key centred.
    SatirRenkleri(*ui.ASRXDBGrid1, QColor(0xD2, 0xE3, 0xFF), QColor(0xFF, 0xFF, 0xCA));
    // The date and time columns are as wide as their texts in this platform's
    // font ("13.12.2026", "00:09:55"), so that neither is cut short. The total
    // follows the time, so that the list shows it without scrolling sideways.
    grid::GridColumns kolonlar = {
        gridKolonu(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 85),
        gridKolonu(QStringLiteral("SAAT"), QStringLiteral("Saat"), 65),
        gridKolonu(QStringLiteral("TUTAR_TOPLAM"), QStringLiteral("Genel Toplam"), 90),
        gridKolonu(QStringLiteral("ADI_SOYADI"), QStringLiteral("Müşteri Adı Soyadı"), 200),
        gridKolonu(QStringLiteral("TESISAT_NO"), QStringLiteral("Tesisat no"), 150),
        gridKolonu(QStringLiteral("BLKODU"), QStringLiteral("Bil.Kodu"), 64),
    };
    for (grid::GridColumn& kolon : kolonlar)
        kolon.readOnly = true;
    KolonlariOrtala(
        kolonlar,
        {QStringLiteral("TARIH"), QStringLiteral("SAAT"), QStringLiteral("TESISAT_NO"), QStringLiteral("BLKODU")});
    ui.ASRXDBGrid1->setColumns(kolonlar);
}

// ---------------------------------------------------------------- customer history

QList<QLabel*> TGecmisPaneli::oncekiIslemEtiketleri() const
{
    // Only direct children are taken, in the order in which they were added to the panel, which is
    // the order of the rows.
    return m_ui->ScrollONCEKIIcerik->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

QString TGecmisPaneli::oncekiIslemlerSql() const
{
    // Without a chosen type an invalid QVariant goes on, for which the record answers an empty
    // statement.
    const QVariant tur =
        m_ui->ComboISLEMTURU->currentIndex() < 0 ? QVariant() : QVariant(m_ui->ComboISLEMTURU->selectedValue());
    return m_kayit.oncekiIslemlerSql(tur, m_ui->EditADISOYADI->text(), session::oturum().VeritabaniCollate);
}

// Looks the history up at once and waits for the answer. Without a name the labels go; without a
// type the panel stays as it is.
void TGecmisPaneli::OncekiIslemleriGoster()
{
    const QString ad = m_ui->EditADISOYADI->text().trimmed();
    if (ad.isEmpty()) {
        qDeleteAll(oncekiIslemEtiketleri());
        // Forgetting the statement matters: otherwise the same name entered again would count as
        // already shown and the panel would stay empty.
        m_gosterilenGecmis.clear();
        return;
    }
    if (m_ui->ComboISLEMTURU->currentIndex() < 0)
        return;

    const QString sql = oncekiIslemlerSql();
    oncekiIslemleriYerlestir(sql, m_kayit.oncekiIslemleriOku(sql), false);
}

void TGecmisPaneli::oncekiIslemleriAra()
{
    // The panel shows the history of this name, type and record already: no
    // lookup. Otherwise it is looked up while the user goes on typing.
    const QString sql = oncekiIslemlerSql();
    // An empty statement means no name or no type, and OncekiIslemleriGoster deals with both
    // without reading anything.
    if (sql.isEmpty()) {
        OncekiIslemleriGoster();
        return;
    }
    if (sql == m_gosterilenGecmis)
        return;
    // The answer carries the statement it was asked with. Building the statement anew on arrival
    // and comparing the two covers name, type and record in one test.
    m_kayit.oncekiIslemleriAra(sql, [this](const QString& aranan, const QList<OncekiIslem>& satirlar) {
        // An answer for another name, type or record than the one shown now, or
        // for a record saved or given up meanwhile, comes too late: the user has
        // moved on.
        if (m_kayit.Islem_Ds.editing() && aranan == oncekiIslemlerSql())
            oncekiIslemleriYerlestir(aranan, satirlar, true);
    });
}

// Replaces the labels by the rows found. Two or more rows give one label each for the user to
// choose from; a single row goes straight into an empty installation number if it is surely the
// same customer, and otherwise becomes a label, provided it has a number; no row leaves the panel
// empty.
void TGecmisPaneli::oncekiIslemleriYerlestir(const QString& sql, const QList<OncekiIslem>& satirlar, bool sonradanGeldi)
{
    data::EditableDataSet& Islem_Ds = m_kayit.Islem_Ds;
    const QString ad = m_ui->EditADISOYADI->text().trimmed();
    qDeleteAll(oncekiIslemEtiketleri());
    m_gosterilenGecmis = sql;

    QWidget* panel = m_ui->ScrollONCEKIIcerik;
    const auto etiketEkle = [&](int sira, const OncekiIslem& satir) {
        auto* etiket = new GecmisEtiketi(OncekiIslemEtiketi(satir.adSoyad, satir.tesisatNo), satir.tesisatNo, panel);
        // Rows are 15 pixels apart and 13 high: the third (sira 2) starts at 5 + 30 = 35 and ends
        // at 48, inside the panel height of 10 + 45 = 55 for three rows. The lower bound of 50
        // keeps the width positive while the scroll area is still narrow.
        etiket->setGeometry(5, 5 + 15 * sira, std::max(m_ui->ScrollONCEKI->width() - 25, 50), 13);
        etiket->installEventFilter(this);
        etiket->show();
    };
    if (satirlar.size() >= 2) {
        int sira = 0;
        for (const OncekiIslem& satir : satirlar)
            etiketEkle(sira++, satir);
        panel->resize(std::max(m_ui->ScrollONCEKI->width() - 5, 50), 10 + 15 * sira);
        if (Islem_Ds.editing())
            forms::BilgiVer(QStringLiteral("Tesisat numarasını kullanmak için tıklayın."), session::oturum().MesajTipi,
                            m_ui->ScrollONCEKI);
    } else if (satirlar.size() == 1) {
        const OncekiIslem& satir = satirlar.first();
        Field* tesisatAlani = Islem_Ds.active() ? Islem_Ds.findField(QStringLiteral("TESISAT_NO")) : nullptr;
        // An answer that comes later never takes the place of a number the user
        // has begun to type meanwhile.
        const auto* kutu = dynamic_cast<const data::DataAware*>(m_tesisatKutusu());
        // The test of the field alone is not enough, since typed text may still be only in the
        // box; the box's data link tells of it. A direct lookup (sonradanGeldi false) is never
        // held back by this, nor is a box that is not data aware.
        const bool yaziliyor = sonradanGeldi && kutu && kutu->dataLink().isModified();
        // The number is filled in only while the record is in edit, the field is blank, nobody is
        // typing in it, the row has a number and AyniMusteri accepts both names.
        if (Islem_Ds.editing() && tesisatAlani && bosMu(*tesisatAlani) && !yaziliyor
            && !satir.tesisatNo.trimmed().isEmpty() && AyniMusteri(ad, satir.adSoyad)) {
            tesisatAlani->setAsString(satir.tesisatNo);
            forms::BilgiVer(QStringLiteral("Kişinin önceki işlemlerinin tesisat numarası kullanıldı."),
                            session::oturum().MesajTipi, m_tesisatKutusu());
        } else if (!satir.tesisatNo.trimmed().isEmpty()) {
            etiketEkle(0, satir);
        }
    }
}

// An inactive data set has no record to take the number, so the click then does nothing; a record
// merely being viewed is put in edit before the field is written.
void TGecmisPaneli::TesisatNoSec(QLabel* etiket)
{
    data::EditableDataSet& Islem_Ds = m_kayit.Islem_Ds;
    if (!Islem_Ds.active())
        return;
    if (!Islem_Ds.editing())
        Islem_Ds.edit();
    Islem_Ds.fieldByName(QStringLiteral("TESISAT_NO")).setAsString(etiket->property("tesisatNo").toString());
    QWidget* kutu = m_tesisatKutusu();
    // Set before the box is restyled, so that tesisatGorunumunuGeriAl knows there is something to
    // take back.
    m_tesisatVurgulu = true;
    QFont yazi = kutu->font();
    yazi.setBold(true);
    yazi.setPointSize(11);
    kutu->setFont(yazi);
    QPalette renkler = kutu->palette();
    renkler.setColor(QPalette::Base, m_pencere->palette().color(QPalette::Window));
    renkler.setColor(QPalette::Text, Qt::red);
    kutu->setPalette(renkler);
    kutu->setFocus();
    // Selecting the whole text needs a line edit; another kind of box just gets the focus.
    if (auto* satir = qobject_cast<QLineEdit*>(kutu))
        satir->selectAll();
}

bool TGecmisPaneli::eventFilter(QObject* watched, QEvent* event)
{
    // GecmisEtiketi declares no Q_OBJECT, so qobject_cast could not tell it from another QLabel;
    // dynamic_cast can.
    if (auto* etiket = dynamic_cast<GecmisEtiketi*>(watched)) {
        switch (event->type()) {
        case QEvent::Enter:
            etiket->renklendir(true);
            break;
        case QEvent::Leave:
            etiket->renklendir(false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                zv::guarded([&] { TesisatNoSec(etiket); });
                // The click has been used up here, so the label does not get the release as well.
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TGecmisPaneli::JvDBMaskEdit1Exit()
{
    // Both boxes are put back, not just the one showing: the user may have switched between the
    // plain and the masked box since the highlight was set.
    for (QWidget* kutu : std::initializer_list<QWidget*>{m_ui->DBEditTESISATNO, m_ui->JvDBMaskEdit1}) {
        kutu->setFont(m_pencere->font());
        QPalette renkler = kutu->palette();
        renkler.setColor(QPalette::Base, kKartAnaAlanRengi);
        renkler.setColor(QPalette::Text, m_pencere->palette().color(QPalette::Text));
        kutu->setPalette(renkler);
    }
}

void TGecmisPaneli::tesisatGorunumunuGeriAl()
{
    // Only a box a history label highlighted has anything to undo: the boxes
    // are not restyled and repainted after every save.
    if (std::exchange(m_tesisatVurgulu, false))
        JvDBMaskEdit1Exit();
}

// ---------------------------------------------------------------- recent transactions

void TGecmisPaneli::SonIslemCikar(const QString& kod)
{
    // Text that is not a whole number becomes key 0. The totals are worked out anew only if the
    // key was in the list.
    if (m_kayit.sonIslemCikar(kod.toLongLong()))
        SonIslemleriGoster();
}

void TGecmisPaneli::SonIslemleriGoster()
{
    // The order of the labels must match that of degerler below: amount, fee, commission, total.
    // The loop pairs them by index alone.
    const std::array<QLabel*, 4> etiketler{m_ui->LabelTOPLAMANA, m_ui->LabelTOPLAMUCRET, m_ui->LabelTOPLAMKOMISYON,
                                           m_ui->LabelTOPLAMGENEL};
    if (m_kayit.SonIslemler.bos()) {
        // An empty list shows neither rows nor totals.
        m_kayit.Sepet_Q.close();
        for (QLabel* etiket : etiketler)
            etiket->clear();
        return;
    }
    const SonIslemTutarlari& toplam = m_kayit.SonIslemler.toplamlar();
    const double degerler[] = {toplam.ana, toplam.ucret, toplam.komisyon, toplam.toplam};
    for (std::size_t i = 0; i < etiketler.size(); ++i)
        etiketler[i]->setText(forms::formatFloat(forms::ParaFormati, degerler[i]));
}

void TGecmisPaneli::SpeedSONISLEMACClick()
{
    // Without a current row there is no key to read, so a double click on an empty list ends here.
    if (!m_kayit.Sepet_Q.active() || m_kayit.Sepet_Q.isEmpty())
        return;
    // The record shown may hold unsaved work: ask before replacing it.
    if (!forms::KaydetSor(m_kayit.Islem_Ds))
        return;
    m_kayit.kayitAc(m_kayit.Sepet_Q.fieldByName(QStringLiteral("BLKODU")).asLargeInt());
}

void TGecmisPaneli::SpeedSONISLESILClick()
{
    if (!m_kayit.Sepet_Q.active() || m_kayit.Sepet_Q.isEmpty())
        return;
    // The key of the selected row is passed as decimal text, the form in which SonIslemCikar takes
    // it.
    SonIslemCikar(app::anahtarMetni(m_kayit.Sepet_Q.fieldByName(QStringLiteral("BLKODU")).asLargeInt()));
    SonIslemleriGoster();
}

void TGecmisPaneli::SpeedSONISLETEMIZLEClick()
{
    if (m_kayit.SonIslemler.bos())
        return;
    if (forms::SoruSor(forms::PlainQuestion, QStringLiteral("Son işlem listesi temizlensin mi ?")) != forms::AnswerYes)
        return;
    // This empties only the list behind the totals; SonIslemleriGoster then finds it empty and
    // closes Sepet_Q, which takes the rows off the grid.
    m_kayit.SonIslemler.temizle();
    SonIslemleriGoster();
}

} // namespace zv::records
