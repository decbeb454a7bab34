#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPointer>

#include <memory>

namespace Ui {
class TSpeedbarSetupF;
}

namespace zv::settings {

class TSpeedBar;

// The buttons of a section: each can be dragged onto the bar; a button dragged
// back from the bar is dropped here.
class SpeedItemListe : public QListWidget
{
    Q_OBJECT

public:
    explicit SpeedItemListe(QWidget* parent = nullptr);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The setup dialog of the shortcut bar "Kısayol Çubuğu Ayarları": the bar's
// sections and, for the chosen one, its buttons. The bar is in customising mode
// while the dialog is open; buttons are added and removed by dragging.
class TSpeedbarSetupF : public QDialog
{
    Q_OBJECT

public:
    explicit TSpeedbarSetupF(TSpeedBar& bar, QWidget* parent = nullptr);
    ~TSpeedbarSetupF() override;

    // The names of the buttons of the chosen section, in the list's order.
    QStringList butonlar() const;
    void bolumSec(int row);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void butonlariDoldur();

    std::unique_ptr<Ui::TSpeedbarSetupF> ui;
    QPointer<TSpeedBar> m_bar;
};

} // namespace zv::settings
