#pragma once

#include "app/data/dbconnection.h"
#include "app/lists/backgroundrun.h"

#include "platform/data/datasource.h"
#include "platform/data/query.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <memory>

namespace Ui {
class TA_IslemAraF;
}

namespace zv {
class TKvFiltreRadioGroup;
class TKVRXDBGrid;
} // namespace zv

class QCheckBox;
class QLineEdit;
class QStatusBar;

namespace zv::lists {

// The transaction search: the operator types part of a customer name,
// installation, receipt or invoice number; the matching transactions are
// listed newest first while typing. Enter, "Tamam" or a double click hands the
// chosen transaction's key back in session::oturum().AramaSonucKodu.
class TA_IslemAraF : public QDialog
{
    Q_OBJECT

public:
    // The rows fetched with the search's statement on its worker: more than a
    // screen shows.
    static constexpr int kIlkSatirlar = 100;

    // The pause after the end of a search within which a typed key waits for
    // the typing to pause instead of searching at once.
    static constexpr int kYazmaAraligiMs = 100;

    explicit TA_IslemAraF(QWidget* parent = nullptr);
    ~TA_IslemAraF() override;

private:
    // Made before the search's query, which runs its opening through it.
    ArkaPlanCalismasi m_calisma;

public:
    ArkaPlanSorgusu Arama_Q;
    data::DataSource Arama_Q_S;

    // The search kinds' SQL templates; "***" marks where the condition goes.
    static const QStringList& aramaSablonlari();
    // The condition and sort lines of a search for the text with the kind's
    // template (the text as a contains-condition, quotes doubled); the sort
    // line's last column reversed when asked. Empty for an empty text.
    static QStringList aramaSatirlari(const QString& sablon, const QString& metin, bool ters);

    // The statement that counts the rows of a search: its condition line (the
    // first of aramaSatirlari()'s lines) without the join and the order.
    static QStringList sayimSatirlari(const QStringList& aramaSatirlari);

    void FiltreleExecute(bool yazarken = false);
    void TemizleExecute();
    void TamamExecute();
    void EditAramaChange();
    void AyarDegisti();
    void KvWinButton1Click();
    void KvWinButton2Click();

    // The text changed since the last search.
    bool degisti() const { return m_degisti; }
    // A search is waiting for the typing pause to end.
    bool aramaBekliyor() const { return m_bekleyen.isActive(); }
    // A search runs on its worker (the list and the count follow when it ends).
    bool aramaSuruyor() const { return m_calisma.suruyor(); }

    QLineEdit* EditARAMA() const;
    zv::TKvFiltreRadioGroup* RadioKRITER() const;
    QCheckBox* CheckYazarkenAra() const;
    QCheckBox* CheckTersSiralama() const;
    zv::TKVRXDBGrid* ASRXDBGrid1() const;
    QStatusBar* StatusBar1() const;

    // Data/Ini/A_IslemAraF_Setting_<user>.ini
    static QString ayarDosyasi();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void alanlariKur();
    void gridiKur();
    void eylemleriKur();
    void FormShow();
    void ayarlariOku();
    void ayarlariYaz() const;
    void Arama_QCalcFields();
    void aramaYap(bool yazarken);
    // The end of a search's run: the list and the count, then what waited
    // for it (a newer search, Enter).
    void aramaBitti(std::exception_ptr hata);

    std::unique_ptr<Ui::TA_IslemAraF> ui;
    bool m_degisti = false;
    bool m_gosterildi = false;
    // The running search was started while typing (the text is not selected
    // after it).
    bool m_yazarken = false;

    // Since the end of the last search.
    QElapsedTimer m_sonAramaBitti;
    // The search that follows the last keystrokes once the pause is over.
    QTimer m_bekleyen;
    app::ConnectionUse m_baglanti;
    // A search was asked for while one ran: it runs when that one has ended.
    bool m_yenidenAra = false;
    // Enter came while a search ran.
    bool m_tamamBekliyor = false;
    // Enter started a search of the changed text: a single match is chosen
    // when it ends.
    bool m_tekseSec = false;
};

inline QPointer<TA_IslemAraF> A_IslemAraF;

} // namespace zv::lists
