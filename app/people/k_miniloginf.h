#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class TK_MiniLoginF;
}

namespace zv::people {

// The tray's password prompt ("Login"). A space typed in the box confirms it.
// When the previous answer was wrong, it says so as it comes up.
class TK_MiniLoginF : public QDialog
{
    Q_OBJECT

public:
    explicit TK_MiniLoginF(QWidget* parent = nullptr);
    ~TK_MiniLoginF() override;

    QString sifre() const;
    // The last answer was wrong.
    void setYanlisSifre(bool yanlis) { m_yanlisSifre = yanlis; }
    bool yanlisSifre() const { return m_yanlisSifre; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    std::unique_ptr<Ui::TK_MiniLoginF> ui;
    bool m_yanlisSifre = false;
};

inline QPointer<TK_MiniLoginF> K_MiniLoginF;

// One question of the tray prompt: the typed text after "Tamam", nothing after
// "Vazgeç" (or Esc, or closing it).
std::optional<QString> MiniLoginCevap(bool yanlisSifre, QWidget* parent);

} // namespace zv::people
