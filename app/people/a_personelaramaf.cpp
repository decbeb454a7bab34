/*
 * Lets the user look up one person of PERSONEL and hands the key back through the session's
 * AramaSonucKodu. Showing the dialog clears the text and runs a first search; after that the
 * buttons, the keys and the event filter lead to Ara, which rebuilds the query, or to Tamam, which
 * stores the key and accepts. Accepting and rejecting both end in done, where the answer of a
 * cancelled search is set to 0 and the layout is written. The changed-text flag is shared by Ara
 * and enter and decides whether Enter searches or chooses.
 */
#include "app/people/a_personelaramaf.h"

#include "app/data/d_genel.h"
#include "app/data/recordhelpers.h"
#include "app/forms/formopen.h"
#include "app/forms/gridmenus.h"
#include "app/forms/messages.h"
#include "app/program/folders.h"
#include "app/records/recordgrid.h"
#include "app/session/loginstate.h"

#include "library/general/kvgenel.h"
#include "library/grid/kvrxdbgrid.h"
#include "platform/core/guard.h"
#include "platform/ini/inifile.h"

#include "ui_a_personelaramaf.h"

#include <QFile>
#include <QMainWindow>
#include <QKeyEvent>
#include <QLabel>

namespace zv::people {

namespace {

const QString kBolum = QStringLiteral("A_PersonelAramaF");

// Kept off for the rest of the run once the user asked for the defaults.
bool yerlesimKapali = false;

// One criterion: its radio button, the prefix of its condition, its order.
struct Kriter
{
    QRadioButton* dugme;
    const char* onek;
    const char* sira;
};

} // namespace

QString TA_PersonelAramaF::yerlesimDosyasi()
{
    return program::IniDizini() + kBolum + QStringLiteral("_Ayar.ini");
}

// The pointer holds the dialog while it is open. A caller reads AramaSonucKodu after the return,
// and 0 means that nobody was chosen.
void PersonelAra()
{
    forms::DialogFormAc(A_PersonelAramaF, true);
}

TA_PersonelAramaF::TA_PersonelAramaF(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TA_PersonelAramaF>())
    , m_q(app::D_Genel->Ana_Tr)
    , m_s(&m_q)
{
    ui->setupUi(this);
    m_q.setObjectName(QStringLiteral("Personel_Q"));
    // The query and the data source are members as well as children of the dialog. Members are
    // destroyed before the QObject base deletes its children, so each leaves the child list first
    // and is not deleted twice.
    m_q.setParent(this);
    m_s.setParent(this);

    records::KayitGridiHazirla(*ui->Grid1,
                               {records::gridKolonu(QStringLiteral("ADI"), QStringLiteral("Adı"), 120),
                                records::gridKolonu(QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 120),
                                records::gridKolonu(QStringLiteral("USERNAME"), QStringLiteral("Kullanıcı Adı"), 120),
                                records::gridKolonu(QStringLiteral("DAHILINO"), QStringLiteral("Dahili No"), 80)},
                               {});
    ui->Grid1->setDataSource(&m_s);
    ui->StatusBar1->addWidget(new QLabel(QStringLiteral("Kayıt Sayısı"), this));
    m_sayi = new QLabel(this);
    m_sayi->setObjectName(QStringLiteral("LabelKAYITSAYISI"));
    ui->StatusBar1->addWidget(m_sayi, 1);

    connect(ui->EditARAMA, &QLineEdit::textEdited, this, [this] { m_metinDegisti = true; });
    connect(ui->ButtonFILTRELE, &QPushButton::clicked, this, [this] { zv::guarded([this] { Ara(); }); });
    connect(ui->ButtonTAMAM, &QPushButton::clicked, this, [this] { zv::guarded([this] { Tamam(); }); });
    connect(ui->ButtonVAZGEC, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->ButtonVARSAYILAN, &QPushButton::clicked, this, [this] { VarsayilanaDon(); });
    connect(ui->Grid1, &QAbstractItemView::doubleClicked, this, [this] { zv::guarded([this] { Tamam(); }); });
    // The filter sees the keys before the text box and the grid do, so Enter and the arrows can be
    // taken from them. Keys the other controls don't use arrive in keyPressEvent.
    ui->EditARAMA->installEventFilter(this);
    ui->Grid1->installEventFilter(this);
    yerlesimYukle();
}

TA_PersonelAramaF::~TA_PersonelAramaF()
{
    // The grid is a child widget and outlives the members m_s and m_q, so it has to let go of the
    // data source here, before they are destroyed.
    ui->Grid1->setDataSource(nullptr);
}

// A button without an entry in the file keeps the state it has from the form, so a file that lacks
// some keys is accepted.
void TA_PersonelAramaF::yerlesimYukle()
{
    if (yerlesimKapali || !QFile::exists(yerlesimDosyasi()))
        return;
    const ini::IniFile dosya(yerlesimDosyasi());
    for (QAbstractButton* kutu : std::initializer_list<QAbstractButton*>{ui->RadioSOYADI, ui->RadioKULLANICIADI,
                                                                         ui->RadioADI, ui->CheckAKTIF, ui->CheckARAC})
        if (dosya.valueExists(kBolum, kutu->objectName()))
            kutu->setChecked(dosya.readBool(kBolum, kutu->objectName(), kutu->isChecked()));
}

void TA_PersonelAramaF::yerlesimKaydet() const
{
    if (yerlesimKapali)
        return;
    ini::IniFile dosya(yerlesimDosyasi());
    for (const QAbstractButton* kutu : std::initializer_list<const QAbstractButton*>{
             ui->RadioSOYADI, ui->RadioKULLANICIADI, ui->RadioADI, ui->CheckAKTIF, ui->CheckARAC})
        dosya.writeBool(kBolum, kutu->objectName(), kutu->isChecked());
    dosya.save();
}

void TA_PersonelAramaF::VarsayilanaDon()
{
    // The flag must be set as well as the file removed: done saves the layout at closing and would
    // write the file again. The flag belongs to the program and not to the dialog, so a search
    // opened later neither reads nor writes the file.
    yerlesimKapali = true;
    QFile::remove(yerlesimDosyasi());
}

void TA_PersonelAramaF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    forms::RaporGridSakla(*ui->Grid1);
    if (forms::anaPencere)
        setWindowTitle(forms::anaPencere->anaPencereFormu()->windowTitle());
    ui->EditARAMA->clear();
    ui->EditARAMA->setFocus(Qt::OtherFocusReason);
    zv::guarded([this] { Ara(); });
    // Clears the answer of an earlier search, so an old key is not left standing while this one is
    // open.
    session::oturum().AramaSonucKodu = 0;
    m_metinDegisti = false;
}

// Builds the statement line by line and opens it. With the first name chosen, active persons
// ticked and no text it reads: SELECT * FROM PERSONEL, WHERE BLPERKODU>0, AND DURUMU=1, ORDER BY
// ADI. Typed text adds a condition on the upper-cased column just before the order.
void TA_PersonelAramaF::Ara()
{
    // The text counts as searched from here on, so the next Enter chooses the current row and does
    // not search again.
    m_metinDegisti = false;
    ui->EditARAMA->setFocus(Qt::OtherFocusReason);
    m_q.close();
    QStringList& sql = m_q.sql();
    sql = {QStringLiteral("SELECT * FROM PERSONEL"), QStringLiteral("WHERE BLPERKODU>0")};
    if (ui->CheckAKTIF->isChecked())
        sql << QStringLiteral("AND DURUMU=1");
    if (ui->CheckARAC->isChecked())
        sql << QStringLiteral("AND ARAC_KULLANMA=1");
    const Kriter kriterler[] = {
        {ui->RadioADI, " AND UPPER(ADI) ", "ORDER BY ADI"},
        {ui->RadioSOYADI, " AND UPPER(SOYADI) ", "ORDER BY SOYADI"},
        {ui->RadioKULLANICIADI, " AND UPPER(USERNAME) ", "ORDER BY USERNAME"},
        {ui->RadioDAHILINO, " AND UPPER(DAHILINO) ", "ORDER BY DAHILINO"},
    };
    for (const Kriter& kriter : kriterler) {
        // A button that is off adds neither condition nor order; the chosen one adds its order
        // even when the text is empty.
        if (!kriter.dugme->isChecked())
            continue;
        const QString metin = ui->EditARAMA->text();
        if (!metin.isEmpty()) {
            // The condition doubles the quotes of the typed text.
            QString kosul;
            app::KosulOlustur(metin, app::KosulIcerir, kosul);
            sql << QString::fromLatin1(kriter.onek) + kosul;
        }
        sql << QString::fromLatin1(kriter.sira);
    }
    m_q.open();
    m_sayi->setText(QString::number(
        general::KayitSayisi(m_q, app::D_Genel->NewKodu_Tr, QStringLiteral("PERSONEL"), QStringLiteral("BLPERKODU"))));
    // With the text selected, the next typing replaces it.
    ui->EditARAMA->selectAll();
}

// With a closed query or an empty list the answer is 0, and the dialog is still accepted and
// closed.
void TA_PersonelAramaF::Tamam()
{
    session::oturum().AramaSonucKodu =
        m_q.active() && !m_q.isEmpty() ? m_q.fieldByName(QStringLiteral("BLPERKODU")).asFloat() : 0;
    accept();
}

// Enter after typing searches first. Exactly one match is taken at once; with none or several the
// dialog stays open, and a second Enter takes the current row. With the focus in the grid, or with
// unchanged text, Enter chooses straight away.
void TA_PersonelAramaF::enter()
{
    if (m_metinDegisti && focusWidget() != ui->Grid1) {
        Ara();
        if (m_q.recordCount() != 1)
            return;
    }
    Tamam();
}

void TA_PersonelAramaF::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        zv::guarded([this] { Ara(); });
        return;
    case Qt::Key_Escape:
        reject();
        return;
    // Handled here so that QDialog does not press its default button on Enter.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        zv::guarded([this] { enter(); });
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TA_PersonelAramaF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* tus = static_cast<QKeyEvent*>(event);
    if (tus->key() == Qt::Key_Return || tus->key() == Qt::Key_Enter) {
        zv::guarded([this] { enter(); });
        return true;
    }
    // Up and Down in the text box move in the grid.
    if (watched == ui->EditARAMA && m_q.active()) {
        // The event is swallowed, so the focus stays in the text box and the user can go on typing
        // while the current row moves.
        if (tus->key() == Qt::Key_Down) {
            zv::guarded([this] { m_q.next(); });
            return true;
        }
        if (tus->key() == Qt::Key_Up) {
            zv::guarded([this] { m_q.prior(); });
            return true;
        }
    }
    return false;
}

// QDialog's accept and reject both come through here, so Escape, the cancel button and closing the
// window all reset the answer, while an accepted search keeps the key from Tamam.
void TA_PersonelAramaF::done(int result)
{
    if (result != QDialog::Accepted)
        session::oturum().AramaSonucKodu = 0;
    zv::guarded([this] { yerlesimKaydet(); });
    forms::hideBalloonHint();
    QDialog::done(result);
}

} // namespace zv::people
