#include "app/settings/k_kisayolcubuguf.h"

#include "ui_k_kisayolcubuguf.h"

#include "app/forms/entertab.h"
#include "app/forms/formopen.h"
#include "app/forms/helpers.h"
#include "app/forms/programpictures.h"
#include "app/program/commandline.h"
#include "app/program/folders.h"
#include "app/session/loginstate.h"
#include "app/settings/speedbar.h"
#include "app/settings/speedbarsetupf.h"
#include "library/menu/kvanamenu2007.h"
#include "platform/core/guard.h"
#include "platform/ini/inifile.h"

#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace zv::settings {
namespace {

const QString kFormSinifi = QStringLiteral("TK_KisayolCubuguF");
const QString kFormAdi = QStringLiteral("K_KisayolCubuguF");
constexpr int kRaporEtiketi = 65;

// The buttons of the default layout: menu item and column.
struct VarsayilanButon
{
    const char* menuItem;
    int column;
};
constexpr VarsayilanButon kVarsayilanYerlesim[] = {
    {"IslemMenusu", 0},  {"YeniIslem", 1}, {"IslemListesi", 3}, {"IslemAnalizi", 4}, {"OdmTahAnalizi", 5},
    {"IslemTurleri", 7}, {"Hesaplar1", 8}, {"Hakknda1", 14},    {"Gizle", 15},       {"Kapat1", 16},
};

// The name of a menu entry: a submenu's entry carries its menu's name.
QString adi(const QAction& action)
{
    return action.menu() ? action.menu()->objectName() : action.objectName();
}

// A menu entry that may become a button.
bool uygun(const QAction& action)
{
    return action.isVisible() && !action.isSeparator() && action.text() != QLatin1String("-")
        && action.property("Tag").toInt() != -1 && !adi(action).isEmpty();
}

// Keys typed in the tree: a quote is swallowed, Enter moves on.
class AgacTuslari : public QObject
{
public:
    AgacTuslari(QWidget& form, QObject* parent)
        : QObject(parent)
        , m_form(form)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.isEmpty())
            return false;
        QChar key = text.at(0);
        forms::KisayolCubuguTusu(&m_form, key);
        return key.isNull();
    }

private:
    QWidget& m_form;
};

} // namespace

TK_KisayolCubuguF::TK_KisayolCubuguF(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TK_KisayolCubuguF>())
{
    ui->setupUi(this);
    setObjectName(kFormAdi);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_popup->addAction(ui->Duzenle1);
    m_popup->addSeparator();
    m_popup->addAction(ui->Kilitle1);
    connect(ui->Duzenle1, &QAction::triggered, this, [this] { zv::guarded([this] { DuzenleClick(); }); });
    connect(ui->Kilitle1, &QAction::triggered, this, [this] { zv::guarded([this] { KilitleClick(); }); });
    connect(ui->SpeedBar1, &TSpeedBar::doubleClicked, this, [this] { zv::guarded([this] { DuzenleClick(); }); });
    connect(ui->SpeedBar1, &TSpeedBar::contextMenuRequested, this, [this](QPoint at) { m_popup->popup(at); });

    TKVAnaMenu2007& sayfa = *ui->KVAnaMenu20071;
    sayfa.LabelTop = 10;
    sayfa.MenuLeft = 10;
    sayfa.RaporLeft = 330;
    sayfa.RaporTag = kRaporEtiketi;
    QFont yazi(QStringLiteral("Times New Roman"));
    yazi.setPixelSize(16);
    yazi.setBold(true);
    sayfa.MenuFont = yazi;
    sayfa.MenuFontColor = QColor(0x00, 0x00, 0x4F); // 5177344 as a BGR colour
    sayfa.RaporFont = yazi;
    sayfa.RaporFontColor = QColor(0x80, 0x00, 0x00);
    sayfa.SelectedFont = yazi;
    sayfa.SelectedFontColor = Qt::white;
    sayfa.SelectedColor = Qt::blue;
    // A first parameter "-sp" (in any case) leaves the page without its background picture.
    const bool resimsiz = forms::anaPencere && program::resimsizAcilis(forms::anaPencere->komutSatiri());
    sayfa.setMenuImage(resimsiz ? QPixmap() : QPixmap::fromImage(forms::AnaMenuArkaPlanResmi()));
    ui->TreeView1->installEventFilter(new AgacTuslari(*this, this));
    connect(ui->TreeView1, &QTreeWidget::currentItemChanged, this, [this] { zv::guarded([this] { agacSecildi(); }); });

    // It fills the main window's client area. It is not put in the maximised
    // state: in a Qt MDI area that would open every later child window
    // maximised and append the child's title to the main window's caption.
    forms::ChildFormYerlestir(this);
    if (forms::anaPencere)
        m_images = &forms::anaPencere->ImageLIST32();
    ui->SpeedBar1->setImages(m_images);

    if (const QMenuBar* menu = anaMenu())
        SpeedBarOlustur(*menu);
    const zv::ini::IniFile yerlesim(yerlesimDosyasi());
    ui->Kilitle1->setChecked(yerlesim.readBool(kFormAdi, u"Kilitle", false));
    kilitUygula();
    if (const QMenuBar* menu = anaMenu())
        forms::AnaMenuAgaciDoldur(*menu, *ui->TreeView1, m_images);
}

TK_KisayolCubuguF::~TK_KisayolCubuguF() = default;

TSpeedBar& TK_KisayolCubuguF::SpeedBar1() const
{
    return *ui->SpeedBar1;
}

zv::TKVAnaMenu2007& TK_KisayolCubuguF::KVAnaMenu20071() const
{
    return *ui->KVAnaMenu20071;
}

bool TK_KisayolCubuguF::kilitli() const
{
    return ui->Kilitle1->isChecked();
}

QString TK_KisayolCubuguF::yerlesimDosyasi()
{
    return program::IniDizini() + kFormAdi + QStringLiteral("_Setting_") + session::oturum().KullaniciAdi
        + QStringLiteral(".ini");
}

QMenuBar* TK_KisayolCubuguF::anaMenu() const
{
    QMainWindow* ana = forms::anaPencere ? forms::anaPencere->anaPencereFormu() : nullptr;
    return ana ? ana->menuBar() : nullptr;
}

void TK_KisayolCubuguF::SpeedBarOlustur(const QMenuBar& menu)
{
    TSpeedBar& bar = *ui->SpeedBar1;
    bar.clearSections();
    const auto ekle = [&bar](const QString& bolum, QAction& oge) {
        // A failure on one button leaves the others to add.
        try {
            bar.addItem(bolum, oge, oge.objectName() + QStringLiteral("_SP"));
        } catch (const std::exception&) {
        }
    };
    for (QAction* ust : menu.actions()) {
        if (!ust->isVisible() || ust->isSeparator())
            continue;
        const QString bolum = forms::AmpersandSil(ust->text());
        if (bolum.contains(QLatin1String("Raporlar")))
            continue;
        bar.addSection(bolum);
        if (!ust->menu()) {
            // A command on the menu bar itself is its section's one button.
            if (uygun(*ust))
                ekle(bolum, *ust);
            continue;
        }
        for (QAction* cocuk : ust->menu()->actions()) {
            if (!uygun(*cocuk))
                continue;
            if (!cocuk->menu()) {
                ekle(bolum, *cocuk);
                continue;
            }
            for (QAction* torun : cocuk->menu()->actions())
                if (uygun(*torun) && !torun->menu())
                    ekle(bolum, *torun);
        }
    }

    const QString dosya = session::oturum().KisayolCubuguDosyasi;
    if (!dosya.isEmpty() && QFile::exists(dosya)) {
        bar.restoreLayout(dosya, kFormSinifi);
        return;
    }
    for (const VarsayilanButon& buton : kVarsayilanYerlesim)
        if (SpeedItem* item = bar.item(QString::fromLatin1(buton.menuItem) + QStringLiteral("_SP")))
            bar.showItem(*item, QPoint(buton.column * TSpeedBar::kBtnWidth + TSpeedBar::kOffset, TSpeedBar::kOffset));
    if (!dosya.isEmpty())
        bar.saveLayout(dosya, kFormSinifi);
}

void TK_KisayolCubuguF::KilitleClick()
{
    // The action has toggled its check already.
    kilitUygula();
    zv::ini::IniFile yerlesim(yerlesimDosyasi());
    yerlesim.writeBool(kFormAdi, u"Kilitle", kilitli());
    yerlesim.save();
}

void TK_KisayolCubuguF::kilitUygula()
{
    ui->SpeedBar1->setCursor(kilitli() ? Qt::ArrowCursor : Qt::DragMoveCursor);
    ui->Duzenle1->setEnabled(!kilitli());
}

void TK_KisayolCubuguF::DuzenleClick()
{
    if (kilitli() || findChild<TSpeedbarSetupF*>())
        return;
    TSpeedBar& bar = *ui->SpeedBar1;
    bar.setChanged(false);
    bar.setCustomising(true);
    auto* ayar = new TSpeedbarSetupF(bar, this);
    ayar->setWindowFlag(Qt::Dialog);
    ayar->setAttribute(Qt::WA_DeleteOnClose);
    connect(ayar, &QDialog::finished, this, [this] { zv::guarded([this] { DuzenlemeBitti(); }); });
    // Not modal: buttons are dragged between the dialog and the bar.
    ayar->show();
}

void TK_KisayolCubuguF::DuzenlemeBitti()
{
    TSpeedBar& bar = *ui->SpeedBar1;
    bar.setCustomising(false);
    if (bar.changed() && !session::oturum().KisayolCubuguDosyasi.isEmpty())
        bar.saveLayout(session::oturum().KisayolCubuguDosyasi, kFormSinifi);
    bar.setChanged(false);
}

void TK_KisayolCubuguF::agacSecildi()
{
    const QTreeWidgetItem* dugum = ui->TreeView1->currentItem();
    const QMenuBar* menu = anaMenu();
    if (!dugum || !menu)
        return;
    for (QAction* ust : menu->actions()) {
        if (ust->menu() && forms::AmpersandSil(ust->text()) == dugum->text(0)) {
            ui->KVAnaMenu20071->MenuOlustur(ust->menu(), ui->TreeView1, m_images);
            return;
        }
    }
}

} // namespace zv::settings
