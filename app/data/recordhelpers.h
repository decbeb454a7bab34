#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
class QObject;
class QTableView;
class QWidget;

namespace zv::fb {
class Transaction;
}
namespace zv::data {
class DataSet;
class EditableDataSet;
class Query;
} // namespace zv::data

// The record and SQL helpers every record, list and search form uses to talk to
// the database the same way. Statements are built line by line; their text has
// CR LF between the lines.
namespace zv::app {

// Refusal kinds of YetkiKontrol.
enum YetkiRed : int { YetkiRedMetin = 0, YetkiRedEkle = 1, YetkiRedSil = 2, YetkiRedDuzenle = 3 };

// Condition kinds of KosulOlustur.
enum KosulTipi : int {
    KosulEsit = 0,
    KosulKucuk,
    KosulBuyuk,
    KosulFarkli,
    KosulKucukEsit,
    KosulBuyukEsit,
    KosulIleBaslar,
    KosulIleBaslamaz,
    KosulIcerir,
    KosulIcermez,
    KosulBos,
    KosulDoluMu
};

// The C++ type of a record key (the BLKODU columns and their kin).
using KayitKodu = qint64;

// A record key as it is written into SQL: a whole number.
QString anahtarMetni(KayitKodu key);

// A record key from a value as the database or a list hands it over: the key
// columns are floating-point, so the value is rounded to the whole key rather
// than cut (a stored 12.9999... is key 13). Anything that is not a number is 0.
KayitKodu kayitKodu(const QVariant& value);

// The next value of a generator ("SELECT GEN_ID(<name>, <increment>) FROM
// RDB$DATABASE") in the transaction, which is started for the call and committed
// again when it was not active (rolled back when the call failed). A failure is
// raised as the engine reported it, with its codes.
KayitKodu YeniKayitKodu(fb::Transaction& transaction, const QString& generator, int increment = 1);

// YeniKayitKodu as an int: a failure is raised as YeniKayitKodu raises it, and
// a value that does not fit an int raises a data::DataError.
int GenIdAl(fb::Transaction& transaction, int increment, const QString& generator);

// Reopens an editable data set or a query as "SELECT * FROM " + table, with
// "WHERE " + condition when given and "ORDER BY " + order when given; without an
// order an editable data set is ordered by its first field and a query is not
// ordered. Answers whether rows came back.
bool TabloAc(data::DataSet& dataSet, const QString& table, const QString& condition, const QString& order);

// Reopens the editable data set on the whole table ordered by its first field and
// moves to the row whose field equals value; runs its after-scroll handler once
// more. Answers whether the row was found.
bool TabloAcBul(data::EditableDataSet& dataSet, const QString& table, const QString& fieldName, const QVariant& value);

// Reopens the data set (opening it when closed) and moves back to the record it
// was on, found by its first field. Called from an after-scroll handler inside
// another KayitYenile or TabloAcBul, it only moves back and runs no handler.
void KayitYenile(data::DataSet& dataSet);

// True while KayitYenile or TabloAcBul is moving a data set back to its record.
bool yerDegistiriliyor();

// True while the data set is being edited or a record is being inserted.
bool DuzenlemedeMi(const data::DataSet& dataSet);

// The column of a grid whose field has that name (exact case), -1 when none.
int GridKolonNo(const QTableView& grid, const QString& fieldName);
// Shows or hides the grid column of that field; nothing when the grid has none.
void GridKolonGorunur(QTableView& grid, const QString& fieldName, bool visible);

// Audit columns are for the administrator: the tab sheet (when given) shows its
// tab only to SYSDBA, and for everyone else the grid hides KAYDEDEN, DEGISTIREN,
// DEGISTIRME_TARIHI and DEGISTIRME_SAATI.
void DenetimAlanlariGizle(QWidget* tabSheet, QTableView& grid);

// Turkish upper case for searches: "i" -> "İ", "ı" -> "I", ç ğ ö ü ş to their
// capitals, a-z to A-Z; every other sign stays.
QString TurkceBuyukHarf(const QString& text);

// The key filter of user-name boxes: Backspace, digits, A-Z and "_" pass, a-z
// become capitals, Turkish letters their plain capitals; anything else answers
// the sign 0 (swallow the key).
QChar AsciiBuyukHarf(QChar key);

// Empties the combo boxes, gives each the item " " and then adds the distinct
// values of table.column (optionally filtered and ordered) in that order.
void ComboDoldur(data::Query& query, const QString& table, const QString& column, const QString& condition,
                 const QList<QComboBox*>& combos, const QString& order = {});

// The text that follows a column expression in a search condition, by kind
// (KosulTipi), with the value in Turkish upper case under the login's collation.
// Quotes inside the value are doubled; "starts with" and "contains" (and their
// negations) find a "%" or "_" of the value as typed. Another kind leaves
// result unchanged.
void KosulOlustur(const QString& value, int kind, QString& result);

// True for SYSDBA, else when the user's rights hold the key (any case).
bool YetkiVarMi(const QString& key);

// True when the user has the right. Otherwise tells the user who is refused
// what (kind: YetkiRed; kind 0 shows the extra text) on the control, and
// answers false; raising the abort is the caller's.
bool YetkiKontrol(int kind, const QString& key, QWidget* control = nullptr, const QString& extra = {});

// Steps a record form to the previous record (when the trigger's name holds
// "Prior") or the next one: along the list data set when one is given, else by
// key order of the table through the data module's Genel_Q. Messages go to the
// navigator "BiDiDBNavigator1" of the triggering action's owner.
void KayitGez(QObject* trigger, data::DataSet* list, data::EditableDataSet& record, const QString& table,
              const QString& keyColumn);

} // namespace zv::app
