#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QTreeWidgetItem;

namespace Ui {
class TRaporSecF;
}

// The report slot dialog: in settings mode ("Rapor Ayarlari") it edits the
// reports a print button offers, the default one among them, the printer and
// the copies; in picker mode ("Rapor Seciniz") it lets the user pick the design
// of one run.
namespace zv::reports {

class TKvRapor;

class TRaporSecF : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Settings, Picker };

    explicit TRaporSecF(QWidget* parent = nullptr);
    ~TRaporSecF() override;

    void setup(const QString& slotFile, const QString& defaultReport, TKvRapor* service, Mode mode);
    // The design the user confirmed in picker mode; empty otherwise.
    const QString& pickedReport() const { return m_picked; }

    // Button actions.
    void ekle(const QString& path);
    void kaldir();
    void aciklama(const QString& text);
    void kaydet();
    void raporSec();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    QTreeWidgetItem* addItem(const QString& description, const QString& path);
    void onItemChanged(QTreeWidgetItem* item, int column);
    void checkOnly(QTreeWidgetItem* item);
    QString translate(const QString& text) const;

    std::unique_ptr<Ui::TRaporSecF> ui;
    QString m_slotFile;
    QString m_defaultReport;
    TKvRapor* m_service = nullptr;
    QString m_picked;
    bool m_loading = false;
};

} // namespace zv::reports
