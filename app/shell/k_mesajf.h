#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TK_MesajF;
}

class QPlainTextEdit;

namespace zv::shell {

// The system message window: a long text in a read-only memo under the header
// "Sistem Mesajlari", staying on top. The main window creates it hidden and keeps
// it; a caller fills it with MesajYaz and shows it modally. "Tamam", Esc and Enter
// empty the memo and close it.
class TK_MesajF : public QDialog
{
    Q_OBJECT

public:
    explicit TK_MesajF(QWidget* parent = nullptr);
    ~TK_MesajF() override;

    void MesajYaz(const QString& text);
    QString text() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TK_MesajF> ui;
};

} // namespace zv::shell
