#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Ui {
class TK_OzelAyarlarF;
}

namespace zv {
class TKvWinButton;
}

namespace zv::settings {

class TKvStorage;
template <typename T>
class StoredOption;

// The user settings ("Özel Tanımlar") of this computer: the message type, the
// colours of the form headers and buttons, what happens at start, the tab bar,
// what the transaction form does after a save, and the transaction-type menu's
// order and size. Changes stay in the main window's settings store until
// "Değişiklikleri Kaydet" writes its file; "Kaydetmeden kapat" puts every value
// back as it was when the form opened.
class TK_OzelAyarlarF : public QDialog
{
    Q_OBJECT

public:
    explicit TK_OzelAyarlarF(QWidget* parent = nullptr);
    ~TK_OzelAyarlarF() override;

    // The colour picker: the chosen colour, nothing when cancelled.
    static inline std::function<std::optional<QColor>(const QColor& baslangic, QWidget* parent)> renkSec;

    void Kaydet();
    void KaydetmedenKapat();
    void VarsayilanlariYukle();
    void OrnekMesaj();
    void BaslangicaEkle();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TKvStorage& depo() const;
    void denetimleriYukle();
    void makbuzKutusunuAyarla();
    using RenkAyari = StoredOption<QColor>;
    void baslikRengi(const RenkAyari& anahtar, QColor (*mevcut)(const TK_OzelAyarlarF&));
    void butonRengi(const RenkAyari& anahtar, TKvWinButton* dugme);
    void butonlariBoya();

    std::unique_ptr<Ui::TK_OzelAyarlarF> ui;
    // Every setting as it was when the form opened.
    std::vector<std::pair<QString, QString>> m_acilis;
    // The language of the defaults, set in the store only when saving.
    std::optional<QString> m_dil;
    bool m_kaydedildi = false;
};

inline QPointer<TK_OzelAyarlarF> K_OzelAyarlarF;

} // namespace zv::settings
