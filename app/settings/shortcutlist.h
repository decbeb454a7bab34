#pragma once

#include <QComboBox>
#include <QList>
#include <QString>
#include <QTableWidget>

// The key list of the shortcut editors and the record-key boxes they share.
namespace zv::settings {

// One row of a key list: the menu item's or action's name, its caption and key text.
struct KisayolSatiri
{
    QString name;    // NAME
    QString caption; // CAPTION, shown as "Menü"
    QString kisayol; // KISAYOL, shown as "Kısayol"
};

// A key list: "Menü" (read only) and "Kısayol", whose cells offer the key texts
// in a drop-down list of 12 rows. Typed keys do not edit a cell and no row is
// ever added but by the editor's load.
class KisayolListesi : public QTableWidget
{
    Q_OBJECT

public:
    explicit KisayolListesi(QWidget* parent = nullptr);

    // Empties the list and makes it active with the rows; the first row current.
    void yukle(const QList<KisayolSatiri>& rows);
    QList<KisayolSatiri> satirlar() const;

    // A closed list is empty and is not written.
    bool aktif() const { return m_aktif; }
    void kapat();

    // Writes the rows as "name=key" lines ("Yok" as it stands), replacing the file.
    void yaz(const QString& path) const;

private:
    bool m_aktif = false;
};

// Gives each box the offered key texts.
void KisayolKutulariniDoldur(const QList<QComboBox*>& boxes);

} // namespace zv::settings
