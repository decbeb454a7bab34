#pragma once

#include "app/data/formhooks.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <span>

namespace Ui {
class TK_PersonelYetkiF;
}

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv::data {
class FieldDataLink;
}

namespace zv::people {

// One node of the rights tree: its parent's key (empty for the root), its key
// and its caption.
struct YetkiTanimi
{
    const char* ustAnahtar;
    const char* anahtar;
    const char* baslik;
};

// The rights tree in the order it is built (parents before their children).
std::span<const YetkiTanimi> yetkiTanimlari();

// The rights editor ("Kullanıcı Yetkileri"): a modal dialog in which an
// authorised user ticks the rights of another person. A ticked node ticks its
// ancestors, an unticked one unticks its subtree. The ticked keys are stored in
// tree order, each followed by CR LF, in PERSONEL_YETKI.YETKILER of the person
// (one row per person). The editor moves the data module's Personel_Ds to the
// person chosen; the data module then fills the tree with that person's rights.
class TK_PersonelYetkiF
    : public QDialog
    , public app::YetkiFormuKancasi
{
    Q_OBJECT

public:
    explicit TK_PersonelYetkiF(QWidget* parent = nullptr);
    ~TK_PersonelYetkiF() override;

    // ---- YetkiFormuKancasi
    void YetkiTreeAktar(const QString& yetkiler) override;
    QWidget* yetkiTree() override;

    // Adds a node under the node of the parent key (a top-level node for an
    // empty parent key; nothing when there is no such parent).
    void YetkiEkle(const QString& ustAnahtar, const QString& anahtar, const QString& baslik);
    // The first node in tree order whose key is exactly the key.
    QTreeWidgetItem* DugumBul(const QString& anahtar) const;
    // The keys of the ticked nodes in tree order, each followed by CR LF.
    QString YetkileriTopla() const;
    // Ticks or unticks every node, or (with a text) every node whose key ends
    // with the text: "SIL" the deleting rights, "EKLE" the adding ones and so on.
    void YetkileriIsaretle(bool isaretle, const QString& metin);

    // The steps of the buttons, keys and menu items.
    void SpeedButton1Click(); // "Bul"
    void PersonelDegisti();
    void Kaydet();
    void Iptal();
    void Kopyala();
    void Yapistir();
    void ModuleTamYetkiVer();
    void BaskaPersoneldenKopyala();
    void HizliYetkilendirme();
    void AgaciGenislet();
    void AgaciDaralt();

    bool kaydedilmemis() const;
    QMenu* popupMenu() const { return m_popup; }
    QString kopyalananYetkiler() const { return m_kopya; }

    // The key stored with a tree node.
    static QString anahtarOf(const QTreeWidgetItem* item);

public slots:
    void reject() override;

private:
    void agaciKur();
    void personelleriDoldur();
    void baglantilariKur();
    void isaretDegisti(QTreeWidgetItem* item);
    bool yukleniyor() const;
    void dugmeleriGoster(bool goster);
    void popupAc(const QPoint& yer);
    // The person shown in Personel_Ds (0 when none).
    double gecerliKisi() const;

    std::unique_ptr<Ui::TK_PersonelYetkiF> ui;
    QMenu* m_popup = nullptr;
    data::FieldDataLink* m_baslik = nullptr;
    QString m_kopya;
    std::optional<app::FormKaydi<app::YetkiFormuKancasi>> m_kayit;
};

// The rights editor while it exists.
inline QPointer<TK_PersonelYetkiF> K_PersonelYetkiF;

// The main menu's "Kullanıcı Yetkileri": the editor modally, after an edited
// personnel record was offered for saving (the editor moves that data set).
void YetkiFormuAc();

// The editor for one person (the personnel card and list): the person is
// selected without the search, unless it is the logged-in user.
void KisiYetkileriniAc(double personelKodu);

} // namespace zv::people
