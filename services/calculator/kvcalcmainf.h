#pragma once

#include "library/general/kvcomponentgenel.h"
#include "services/calculator/hesaplayici.h"

#include <QDialog>
#include <QPoint>

#include <memory>

class QEventLoop;

namespace Ui {
class TKvCalcMainF;
}

namespace zv::calculator {

// The calculator window: a frameless window moved by dragging its background or
// its title, with a display of 15 characters, a tape of the operations, a
// memory, and keys that send the characters of the keyboard. It sees every key
// first; Esc resets a shown value and closes on "0".
class TKvCalcMainF : public QDialog
{
    Q_OBJECT

public:
    static const QString kKapatmaSorusu;

    explicit TKvCalcMainF(QWidget* parent = nullptr);
    ~TKvCalcMainF() override;

    // Each operator key copies the value to the clipboard.
    bool ClipBoardCopy = true;
    // Ask before closing.
    bool CloseDialog = false;
    general::FormCevirHook OnFormCevir;
    general::MesajCevirHook OnMesajCevir;

    void setCaption(const QString& caption);
    const Hesaplayici& hesap() const { return m_hesap; }
    // The display's text as shown.
    QString ekranYazisi() const;
    // Whether the closing question is showing.
    bool soruAcik() const;

    // Closes the window, asking first when CloseDialog is set.
    void kapatmayiDene();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Runs one key of the keyboard's table; true when the key was one.
    bool tus(QKeyEvent& key);
    void esc();
    void pictureKey(QObject* button);
    void guncelle();
    bool soruSor();

    std::unique_ptr<Ui::TKvCalcMainF> ui;
    Hesaplayici m_hesap;
    bool m_digital = false;
    QPoint m_dragOffset;
    QEventLoop* m_soru = nullptr;
    bool m_soruCevabi = false;
};

} // namespace zv::calculator
